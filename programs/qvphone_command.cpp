// Which form of qvphone the command line asks for.
#include <cstring>

#include "app/app_message.h"
#include "app/app_options.h"
#include "programs/qvphone.h"
#include "term/termsize.h"

namespace {

constexpr int LIST_WIDTH = 80;

int refuse(const char* why) {
  app_error(stdout, stderr, "qvphone: %s\nTry 'qvphone --help' for more information.", why);
  return QVPHONE_EXIT_USAGE;
}

// Standard output's width when it is a terminal narrower than 80 columns, else 80.
int list_width() {
  int cols = 0, rows = 0;
  if (term_size(1, &cols, &rows) && cols > 0 && cols < LIST_WIDTH) return cols;
  return LIST_WIDTH;
}

}  // namespace

int qvphone_command(const AppOptionUses* uses, int argc, char** argv) {
  const char* form = nullptr;
  const char* csv_path = nullptr;
  bool all = false;
  for (int i = 0; i < uses->count; i++) {
    const char* name = uses->use[i].option->name;
    if (std::strcmp(name, "--all") == 0) {
      all = true;
      continue;
    }
    if (form) return refuse("--list, --export and --import go one at a time");
    form = name;
    csv_path = uses->use[i].value;
  }
  if (!form) return refuse("--all goes with --export");
  if (all && std::strcmp(form, "--export") != 0) return refuse("--all goes with --export only");
  if (argc != 2) return refuse("name one phone directory");
  if (std::strcmp(form, "--list") == 0) return qvphone_list(argv[1], list_width());
  if (std::strcmp(form, "--export") == 0) return qvphone_export(argv[1], all);
  return qvphone_import(csv_path, argv[1]);
}
