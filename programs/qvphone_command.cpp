// Which form of qvphone the command line asks for.
#include <cstring>

#include "app/app_message.h"
#include "app/app_options.h"
#include "programs/qvphone.h"
#include "term/termsize.h"

namespace {

// Checks which of qvphone's own options may stand together, and starts the form they ask for.
// qvphone_check_forms has to run first: qvphone_command does no checking and counts on exactly one
// form being there.
constexpr int LIST_WIDTH = 80;

// Standard output's width when it is a terminal narrower than 80 columns, else 80.
int list_width() {
  int cols = 0, rows = 0;
  // A terminal of 60 columns gives 60, one of 132 gives 80, and output into a file or pipe gives
  // 80.
  if (term_size(1, &cols, &rows) && cols > 0 && cols < LIST_WIDTH) return cols;
  return LIST_WIDTH;
}

}  // namespace

int qvphone_check_forms(const AppProgram* program, const AppOptionUses* uses) {
  const char* form = nullptr;
  bool all = false;
  for (int i = 0; i < uses->count; i++) {
    const char* name = uses->use[i].option->name;
    if (std::strcmp(name, "--all") == 0) {
      all = true;
    } else if (std::strcmp(name, "--edit") != 0) {
      // Different names are tested first, so "--list --export" names both and "--list --list"
      // falls to the next line.
      if (form && std::strcmp(form, name) != 0)
        return app_refuse(program, "%s and %s do not go together", form, name);
      if (form) return app_refuse(program, "%s given twice", name);
      form = name;
    }
  }
  if (all && !form) return app_refuse(program, "--all goes with --export");
  // form is not null here, as the line above has returned for --all alone.
  if (all && std::strcmp(form, "--export") != 0) return app_refuse(program, "--all goes with --export only");
  return QVPHONE_EXIT_OK;
}

int qvphone_command(const AppOptionUses* uses, const char* path) {
  const char* form = nullptr;
  const char* csv_path = nullptr;
  bool all = false;
  for (int i = 0; i < uses->count; i++) {
    if (std::strcmp(uses->use[i].option->name, "--all") == 0) {
      all = true;
      continue;
    }
    form = uses->use[i].option->name;
    csv_path = uses->use[i].value;
  }
  // Neither --list nor --export leaves --import, the one form that uses csv_path.
  if (std::strcmp(form, "--list") == 0) return qvphone_list(path, list_width());
  if (std::strcmp(form, "--export") == 0) return qvphone_export(path, all);
  return qvphone_import(csv_path, path);
}
