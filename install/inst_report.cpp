// What a save tells once it is done: the files it wrote and which files it used.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/dospath.h"
#include "dos/dossave.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/inst_main.h"
#include "phonedir/fonfile.h"

namespace {

// One byte more than linux_name can need: a path of at most DOS_SAVE_PATH_MAX - 1 characters, the
// three of " (" and ")", and the terminator.
constexpr int NAME_SIZE = DOS_SAVE_PATH_MAX + 4;

// " (<linux path>)" when the file is found under a path spelled otherwise, else "".
void linux_name(const char* path, char* out, size_t size) {
  char linux_path[DOS_SAVE_PATH_MAX];
  out[0] = '\0';
  if (dos_resolve(path, linux_path, sizeof linux_path, 1) != 0) return;
  if (std::strcmp(linux_path, path) != 0) std::snprintf(out, size, " (%s)", linux_path);
}

// The file's own path with every link and "..", or "" when it is not there.
void real_path(const char* dos_path, char* out) {
  char linux_path[DOS_SAVE_PATH_MAX];
  out[0] = '\0';
  if (dos_resolve(dos_path, linux_path, sizeof linux_path, 1) != 0) return;
  // realpath may write up to PATH_MAX bytes, so out must be at least that large. After a failure
  // its contents are unspecified, hence the reset to "".
  if (!realpath(linux_path, out)) out[0] = '\0';
}

// "qv.fon" in the configuration's folder, spelled as the configuration's path is.
void phone_beside_config(char* out, size_t size) {
  // The last separator of any of the three kinds ends the folder part: "C:\QV\qv.cfg" gives folder
  // 6 and "C:\QV\qv.fon", "C:qv.cfg" gives "C:qv.fon", and a bare "qv.cfg" gives folder 0 and
  // "qv.fon".
  const char* path = settings.config_path;
  size_t folder = 0;
  for (size_t i = 0; path[i]; ++i) {
    if (path[i] == '/' || path[i] == '\\' || path[i] == ':') folder = i + 1;
  }
  std::snprintf(out, size, "%.*sqv.fon", static_cast<int>(folder), path);
}

// Compares resolved paths, not spellings, so a link or another way of writing the same file raises
// no note. When the directory in use does not exist, used_real is "" and differs from beside_real,
// so the note still appears.
void note_phone_beside_config(FILE* err) {
  char beside[DOS_SAVE_PATH_MAX];
  phone_beside_config(beside, sizeof beside);
  char beside_real[PATH_MAX], used_real[PATH_MAX];
  real_path(beside, beside_real);
  if (!beside_real[0]) return;
  real_path(settings.phone_path, used_real);
  if (std::strcmp(beside_real, used_real) == 0) return;
  // The hint depends on what decided the folder: while a dirquorvane line names it, advice to pass
  // a second argument would not help.
  const char* how = cfg_phone_folder()
                        ? "the configuration's dirquorvane line names the folder used"
                        : "give it as the second argument to use it";
  std::fprintf(err, "qvinstall: the phone directory used is %s; %s beside the configuration is not (%s)\n",
               settings.phone_path, beside, how);
}

// Builds one line from pieces, such as "qvinstall: saved qv.cfg and qv.fon: 1 entry changed". The
// " and " and the "nothing changed" test look at done.phone and not at done.created, so a created
// directory is expected to have done.phone set as well.
void tell_written(FILE* err, const InstSaveDone& done) {
  char config_linux[NAME_SIZE], phone_linux[NAME_SIZE];
  linux_name(settings.config_path, config_linux, sizeof config_linux);
  linux_name(settings.phone_path, phone_linux, sizeof phone_linux);
  std::fputs("qvinstall: ", err);
  if (done.config) std::fprintf(err, "saved %s%s", settings.config_path, config_linux);
  if (done.config && done.phone) std::fputs(" and ", err);
  if (done.created) {
    std::fprintf(err, "created %s%s: %d empty entries", settings.phone_path, phone_linux, FON_RECORDS);
  } else if (done.phone) {
    // The word "saved " is printed here only when the configuration part has not already supplied
    // it.
    std::fprintf(err, "%s%s%s: %d %s changed", done.config ? "" : "saved ", settings.phone_path,
                 phone_linux, done.entries, done.entries == 1 ? "entry" : "entries");
  }
  if (!done.config && !done.phone) std::fputs("nothing changed", err);
  std::fputc('\n', err);
}

}  // namespace

// Reads both paths from settings, so inst_take_paths must have run. The --get run uses it too,
// without any save.
void inst_path_notes(FILE* err) {
  if (const char* unused = inst_unused_config_argument()) {
    std::fprintf(err, "qvinstall: QVCFG names the configuration, %s: %s was not used\n",
                 settings.config_path, unused);
  }
  note_phone_beside_config(err);
}

// Called after a successful save, when inst_save_done describes it. The notes come first and the
// summary of what was written last. phone_argument is null when no second argument was given,
// which skips its note.
void inst_save_report(FILE* err, const char* phone_argument) {
  const InstSaveDone& done = *inst_save_done();
  if (done.lf_note) std::fprintf(err, "qvinstall: %s: %s\n", settings.phone_path, FON_CHECK_LF_NOTE);
  if (done.records < FON_RECORDS) {
    std::fprintf(err, "qvinstall: %s: ", settings.phone_path);
    // FON_CHECK_SHORT_NOTE is itself a format that takes the record count, so it needs its own
    // call between the prefix and the line end.
    std::fprintf(err, FON_CHECK_SHORT_NOTE, done.records);
    std::fputc('\n', err);
  }
  if (int line = cfg_write_kept_tail_line()) {
    std::fprintf(err, "qvinstall: %s: text after a Ctrl-Z at line %d kept as it was, not read\n",
                 settings.config_path, line);
  }
  if (phone_argument && std::strcmp(settings.phone_path, phone_argument) != 0) {
    std::fprintf(err, "qvinstall: %s names the phone directory (dirquorvane): %s was not used\n",
                 settings.config_path, phone_argument);
  }
  inst_path_notes(err);
  tell_written(err, done);
  std::fflush(err);
}
