// qvphone --list, --export and --import: the directory loaded, the module's work done,
// and what went wrong told.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "phonedir/foncsv.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonlist.h"
#include "programs/qvphone.h"

namespace {

// Runs the list, export and import forms, each in the same steps: qvphone_open loads the
// directory, the phonedir module does the work, a failure is told and turned into an exit status,
// and fon_free ends it. An open that fails returns its status at once. The message here is built
// from errno, so it has to be called straight after the failed write.
int output_failed() {
  app_error(stdout, stderr, "qvphone: standard output: %s", std::strerror(errno));
  return QVPHONE_EXIT_REFUSED;
}

// The message of an import that did not save, or the line of one that did; the exit
// status.
int tell_import(const FonImportReport& r, const char* csv_name, const char* path) {
  switch (r.outcome) {
    case FON_IMPORT_OK:
      std::printf("%s: %d %s imported%s\n", path, r.rows, r.rows == 1 ? "row" : "rows",
                  r.changed ? "" : ", nothing changed");
      return QVPHONE_EXIT_OK;
    case FON_IMPORT_REFUSED:
      // A refusal without a column concerns the line as a whole; with one, the message reads like
      // "qvphone: bbs.csv:7: baud: ...".
      if (r.column == nullptr)
        app_error(stdout, stderr, "qvphone: %s:%d: %s", csv_name, r.line, r.what);
      else
        app_error(stdout, stderr, "qvphone: %s:%d: %s: %s", csv_name, r.line, r.column, r.what);
      return QVPHONE_EXIT_REFUSED;
    case FON_IMPORT_UNREADABLE:
      app_fail(stdout, stderr, "qvphone: ", csv_name, r.err);
      return QVPHONE_EXIT_REFUSED;
    case FON_IMPORT_NO_HEADER:
      app_error(stdout, stderr, "qvphone: %s: no header row", csv_name);
      return QVPHONE_EXIT_REFUSED;
    case FON_IMPORT_DIRECTORY_FAILED:
      app_save_fail(stdout, stderr, "Cannot save phone directory: ", path, r.err);
      return QVPHONE_EXIT_SAVE_FAILED;
    // The outcomes left are those where the memo file failed; FON_IMPORT_SPLIT among them asks for
    // the second line about which file is new.
    default:
      qvphone_tell_memo_failed(path, r.err, r.outcome == FON_IMPORT_SPLIT);
      return QVPHONE_EXIT_SAVE_FAILED;
  }
}

}  // namespace

int qvphone_list(const char* path, int width) {
  int status = qvphone_open(path, QVPHONE_READ);
  if (status != QVPHONE_EXIT_OK) return status;
  // The failure is told before fon_free, which could change errno.
  if (fon_list_put(stdout, width) != 0) status = output_failed();
  fon_free();
  return status;
}

int qvphone_export(const char* path, bool all) {
  int status = qvphone_open(path, QVPHONE_READ);
  if (status != QVPHONE_EXIT_OK) return status;
  if (fon_csv_export(stdout, all) != 0) status = output_failed();
  fon_free();
  return status;
}

int qvphone_import(const char* csv_path, const char* path) {
  int status = qvphone_open(path, QVPHONE_SAVE);
  if (status != QVPHONE_EXIT_OK) return status;
  // Just the name in messages changes; fon_csv_import still gets the "-" itself.
  const char* csv_name = std::strcmp(csv_path, "-") == 0 ? "standard input" : csv_path;
  FonImportReport report;
  fon_csv_import(csv_path, path, &report);
  status = tell_import(report, csv_name, path);
  fon_free();
  return status;
}
