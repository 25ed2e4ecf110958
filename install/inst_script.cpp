#include "install/inst_script.h"

#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "dos/dosfile.h"
#include "dos/dostext.h"

#include "install/cfg_console.h"
#include "install/cfg_file.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "install/inst_main.h"

const AppOption INST_SCRIPT_OPTIONS[] = {
    {"--get", nullptr,
     "print KEY=VALUE for each setting line of CONFIG_FILE, in its\n"
     "                   order: the value in force, as a save writes it\n"},
    {"--set", "KEY=VALUE",
     "change a setting to a value the menus offer, as a line at\n"
     "                   the file's end would, then save as \"Save Setup\" does,\n"
     "                   without the screens; may be given again\n"},
    {nullptr, nullptr, nullptr},
};

namespace {

void fail_open() {
  char message[64 + 4096];
  std::snprintf(message, sizeof message, "Cannot open configuration file: %s", settings.config_path);
  cfg_console_message(message);
}

bool is(const AppOptionUse& use, const char* name) { return std::strcmp(use.option->name, name) == 0; }

}  // namespace

int inst_each_config_key(void (*visit)(const char* key, int16_t code)) {
  DosFile* f = dos_fopen(settings.config_path, "r");
  if (!f) {
    fail_open();
    return 1;
  }
  dos_text_begin(f);  // past a byte-order mark, as the reader; UTF-16 was refused there
  CfgScan scan;
  cfg_scan_begin(&scan, f);
  while (cfg_scan_next(&scan)) {
    if (scan.piece.write_code != 0) visit(scan.piece.spelled, scan.piece.write_code);
  }
  bool failed = dos_ferror(f) != 0;
  dos_fclose(f);
  if (failed) fail_open();
  return failed ? 1 : 0;
}

int inst_script(const AppOptionUses* uses, int argc, char** argv) {
  const char* words[APP_OPTION_USES_MAX];
  int sets = 0;
  bool get = false;
  for (int i = 0; i < uses->count; ++i) {
    if (is(uses->use[i], "--get")) get = true;
    if (is(uses->use[i], "--set")) words[sets++] = uses->use[i].value;
  }
  if (get && sets > 0) {
    app_error(stdout, stderr, "qvinstall: --get and --set cannot be given together");
    return 1;
  }
  cfg_console_script();
  inst_take_paths(argc, argv);
  if (!get && inst_hold_config(false) != 0) return 1;
  if (cfg_read(settings.config_path) != CFG_OK) return 1;
  if (get) return inst_get();
  if (inst_hold_directory(false) != 0) return 1;
  int status = inst_set(words, sets);
  if (status == 0) inst_save_report(stderr, argc > 2 ? argv[2] : nullptr);
  return status;
}
