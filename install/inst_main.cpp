#include "install/inst_main.h"

#include <cstdio>
#include <cstdlib>

#include "install/cfg_console.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/inst_platform.h"
#include "install/inst_screens.h"
#include "phonedir/fonfile.h"

namespace {

// Stamps the line settings into every entry of the phone directory. 0, or 1 after the
// message has been printed.
int save_phone_directory() {
  FonLineSettings line = {settings.baud_hundreds, settings.parity, settings.data_bits,
                          settings.stop_bits,     settings.prefix, settings.protocol,
                          settings.port};
  if (fon_install(settings.phone_path, &line) == 0) return 0;
  char message[64 + 4096];
  std::snprintf(message, sizeof message, FON_MSG_CANNOT_CREATE, settings.phone_path);
  cfg_console_message(message);
  return 1;
}

}  // namespace

void inst_take_paths(int argc, char** argv) {
  cfg_defaults(&settings);
  if (argc > 1) settings.config_path = argv[1];
  if (argc > 2) settings.phone_path = argv[2];
  const char* env = std::getenv("QVCFG");
  if (env) settings.config_path = env;
}

int inst_save() {
  if (cfg_write(settings.config_path) != CFG_OK) return 1;
  return save_phone_directory();
}

int inst_main(int argc, char** argv) {
  inst_take_paths(argc, argv);
  if (inst_display_check() != 0) return 1;
  if (cfg_read(settings.config_path) != CFG_OK) return 1;
  if (inst_display_begin() != 0) return 1;
  inst_run_screens();
  if (settings.end_choice == END_SAVE && inst_save() != 0) {
    // A failed save ends here; its message follows the display's end (inst_platform.h).
    inst_display_end();
    return 1;
  }
  inst_end_screens();
  inst_display_end();
  return settings.end_choice == END_SAVE ? 0 : 1;
}
