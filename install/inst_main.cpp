#include "install/inst_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_fullscreen.h"
#include "app/app_message.h"
#include "dos/dosfail.h"
#include "dos/dospath.h"
#include "dos/dossave.h"
#include "install/cfg_console.h"
#include "install/cfg_file.h"
#include "install/cfg_messages.h"
#include "install/cfg_settings.h"
#include "install/inst_screens.h"
#include "phonedir/fonfile.h"

namespace {

constexpr int REASON_SIZE = 2 * DOS_SAVE_PATH_MAX;
constexpr int MESSAGE_SIZE = 64 + 2 * DOS_SAVE_PATH_MAX;

// The Linux folder a DOS path's file lies in, for messages.
void linux_folder(const char* dos_path, char* out, size_t size) {
  if (dos_resolve(dos_path, out, size, 1) != 0) {
    std::snprintf(out, size, ".");
    return;
  }
  char* slash = std::strrchr(out, '/');
  if (!slash) {
    std::snprintf(out, size, ".");
  } else {
    slash[slash == out ? 1 : 0] = '\0';
  }
}

// Why a file cannot be saved where it will go, or false when it can.
// `temp_name` is the file the save would create in the folder.
bool save_obstacle(const char* path, const char* temp_name, char* reason, int size) {
  errno = 0;
  if (dos_save_check(path) == 0) return false;
  int err = errno;
  if (dos_drive_hint(path, reason, static_cast<size_t>(size))) return true;
  if (err == DOS_EREADONLY || err == EISDIR || err == ENAMETOOLONG) {
    std::snprintf(reason, static_cast<size_t>(size), "%s", dos_strerror(err));
    return true;
  }
  char folder[DOS_SAVE_PATH_MAX];
  linux_folder(path, folder, sizeof folder);
  cfg_temp_reason(reason, size, "create", temp_name, folder, err);
  return true;
}

// A phone directory read with LF line ends and written back with CR LF: said after
// the save.
bool phone_lf_note = false;

// The phone directory's format (foncheck.h): a file that is not a phone directory
// stops the save. True when it may be stamped.
bool phone_directory_is_one() {
  FonCheck check;
  if (fon_install_check(settings.phone_path, &check) == FON_INSTALL_REFUSED) {
    cfg_message_cannot_save(settings.phone_path, check.message);
    return false;
  }
  phone_lf_note = check.format == FON_FORMAT_LF;
  return true;
}

// Both files checked before either is written.
bool both_can_be_saved() {
  char reason[REASON_SIZE];
  if (save_obstacle(settings.config_path, CFG_TEMP_NAME, reason, sizeof reason)) {
    cfg_message_cannot_save(settings.config_path, reason);
    return false;
  }
  if (save_obstacle(settings.phone_path, "a file", reason, sizeof reason)) {
    cfg_message_cannot_save(settings.phone_path, reason);
    return false;
  }
  return phone_directory_is_one();
}

// Stamps the line settings into every entry of the phone directory. 0, or 1 after the
// message, which says that the configuration was saved all the same.
int save_phone_directory() {
  FonLineSettings line = {settings.baud_hundreds, settings.parity, settings.data_bits,
                          settings.stop_bits,     settings.prefix, settings.protocol,
                          settings.port};
  if (fon_install(settings.phone_path, &line) == 0) return 0;
  int err = errno;
  char message[MESSAGE_SIZE];
  app_save_fail_text(message, sizeof message, "Cannot create phone directory: ", settings.phone_path, err);
  cfg_console_message(message);
  if (dos_drive_hint(settings.phone_path, message, sizeof message)) cfg_console_message(message);
  std::snprintf(message, sizeof message, "qvinstall: %s was saved; the phone directory %s was not",
                settings.config_path, settings.phone_path);
  cfg_console_message(message);
  return 1;
}

// " (<linux path>)" when the file is found under a path spelled otherwise, else "".
void linux_name(const char* path, char* out, size_t size) {
  char linux_path[DOS_SAVE_PATH_MAX];
  out[0] = '\0';
  if (dos_resolve(path, linux_path, sizeof linux_path, 1) != 0) return;
  if (std::strcmp(linux_path, path) != 0) std::snprintf(out, size, " (%s)", linux_path);
}

}  // namespace

int inst_save() {
  if (!both_can_be_saved()) return 1;
  if (cfg_write(settings.config_path) != CFG_OK) return 1;
  return save_phone_directory();
}

void inst_save_report(FILE* err, const char* phone_argument) {
  if (phone_lf_note) std::fprintf(err, "qvinstall: %s: %s\n", settings.phone_path, FON_CHECK_LF_NOTE);
  if (int line = cfg_write_kept_tail_line()) {
    std::fprintf(err, "qvinstall: %s: text after a Ctrl-Z at line %d kept as it was, not read\n",
                 settings.config_path, line);
  }
  if (phone_argument && std::strcmp(settings.phone_path, phone_argument) != 0) {
    std::fprintf(err, "qvinstall: %s names the phone directory (dirquorvane): %s was not used\n",
                 settings.config_path, phone_argument);
  }
  char config_linux[DOS_SAVE_PATH_MAX + 4];
  char phone_linux[DOS_SAVE_PATH_MAX + 4];
  linux_name(settings.config_path, config_linux, sizeof config_linux);
  linux_name(settings.phone_path, phone_linux, sizeof phone_linux);
  std::fprintf(err, "qvinstall: saved %s%s and %s%s\n", settings.config_path, config_linux,
               settings.phone_path, phone_linux);
  std::fflush(err);
}

void inst_take_paths(int argc, char** argv) {
  cfg_defaults(&settings);
  if (argc > 1) settings.config_path = argv[1];
  if (argc > 2) settings.phone_path = argv[2];
  const char* env = std::getenv("QVCFG");
  if (env) settings.config_path = env;
}


int inst_main(int argc, char** argv) {
  inst_take_paths(argc, argv);
  if (app_fullscreen_check() != 0) return 1;
  if (cfg_read(settings.config_path) != CFG_OK) return 1;
  if (app_fullscreen_begin() != 0) return 1;
  inst_run_screens();
  if (settings.end_choice == END_SAVE && inst_save() != 0) {
    // A failed save ends here; its message follows the display's end (app/app_fullscreen.h).
    app_fullscreen_end();
    return 1;
  }
  inst_end_screens();
  app_fullscreen_end();
  if (settings.end_choice != END_SAVE) return 1;
  inst_save_report(stderr, argc > 2 ? argv[2] : nullptr);
  return 0;
}
