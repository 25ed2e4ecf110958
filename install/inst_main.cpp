#include "install/inst_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_fullscreen.h"
#include "app/app_guard.h"
#include "app/app_message.h"
#include "dos/dosfail.h"
#include "dos/dospath.h"
#include "dos/dosjournal.h"
#include "dos/dossave.h"
#include "install/cfg_change.h"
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
  if (err == DOS_EREADONLY || err == DOS_ENOTREG || err == DOS_ELINKFOLDER || err == ENAMETOOLONG) {
    std::snprintf(reason, static_cast<size_t>(size), "%s", dos_strerror(err));
    return true;
  }
  char folder[DOS_SAVE_PATH_MAX];
  linux_folder(path, folder, sizeof folder);
  cfg_temp_reason(reason, size, "create", temp_name, folder, err);
  return true;
}

// A phone directory read with LF line ends and written back with CR LF, or with fewer
// records than a whole one: said after the save.
bool phone_lf_note = false;
int32_t phone_records = FON_RECORDS;

// The phone directory's format (foncheck.h): a file that is not a phone directory
// stops the save. True when it may be stamped.
bool phone_directory_is_one() {
  FonCheck check;
  if (fon_install_check(settings.phone_path, &check) == FON_INSTALL_REFUSED) {
    cfg_message_cannot_save(settings.phone_path, check.message);
    return false;
  }
  phone_lf_note = check.format == FON_FORMAT_LF;
  phone_records = check.records;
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

// The line settings, each with its column group of the directory.
struct LineSetting {
  int16_t code;
  unsigned field;
};
constexpr LineSetting LINE_SETTINGS[] = {
    {CFG_BAUD, FON_STAMP_BAUD},     {CFG_PARITY, FON_STAMP_PARITY},
    {CFG_DATA, FON_STAMP_DATA_BITS}, {CFG_STOP, FON_STAMP_STOP_BITS},
    {CFG_PREFIX, FON_STAMP_PREFIX}, {CFG_PROTOCOL, FON_STAMP_PROTOCOL},
    {CFG_PORT, FON_STAMP_PORT},
};

// The line settings this save changes: those whose value differs from the file as
// read, and those whose line it rewrites (a --set that spells out the value in force
// over a line the reader could not take).
unsigned changed_line_settings(const CfgChanges& changes) {
  unsigned fields = 0;
  for (const LineSetting& l : LINE_SETTINGS) {
    if (cfg_change_differs(l.code) || changes.rewritten[l.code]) fields |= l.field;
  }
  return fields;
}

// What the last save wrote, for its report.
InstSaveDone done;

// What became of the configuration when the directory failed.
enum ConfigThen { CONFIG_UNCHANGED, CONFIG_NOT_SAVED, CONFIG_SAVED };

// "Cannot create phone directory: <path>: <reason>", the drive's hint, and what became
// of the configuration.
void phone_failed(int err, ConfigThen config = CONFIG_UNCHANGED) {
  char message[MESSAGE_SIZE];
  app_save_fail_text(message, sizeof message, "Cannot create phone directory: ", settings.phone_path, err);
  cfg_console_message(message);
  if (dos_drive_hint(settings.phone_path, message, sizeof message)) cfg_console_message(message);
  if (config == CONFIG_UNCHANGED) return;
  if (config == CONFIG_SAVED) {
    std::snprintf(message, sizeof message, "qvinstall: %s was saved; the phone directory %s was not",
                  settings.config_path, settings.phone_path);
  } else {
    std::snprintf(message, sizeof message, "qvinstall: %s was not saved either: the two are saved together",
                  settings.config_path);
  }
  cfg_console_message(message);
}

// The renames of what the save group holds (the configuration first, when it changes),
// under the journal beside the phone directory. 0, or 1 after the message naming what
// was and was not saved.
int rename_both(bool config) {
  char journal[DOS_SAVE_PATH_MAX];
  bool journaled = dos_journal_path(settings.phone_path, journal, sizeof journal) == 0;
  int failed = 0;
  if (dos_save_group_end(journaled ? journal : nullptr, &failed) == 0) return 0;
  int err = errno;
  if (config && failed == 0) {
    cfg_message_cannot_save(settings.config_path, dos_strerror(err));
  } else {
    phone_failed(err, config ? CONFIG_SAVED : CONFIG_UNCHANGED);
  }
  return 1;
}

// Stamps the changed line settings into the directory in memory. 0, or 1 after the
// message.
int stamp_phone_directory(unsigned fields, FonStampResult* stamp) {
  FonLineSettings line = {settings.baud_hundreds, settings.parity, settings.data_bits,
                          settings.stop_bits,     settings.prefix, settings.protocol,
                          settings.port};
  FonCheck check;
  if (fon_install_stamp(settings.phone_path, &line, fields, &check, stamp) == 0) {
    phone_lf_note = check.format == FON_FORMAT_LF;
    phone_records = check.records;
    return 0;
  }
  phone_failed(errno);
  return 1;
}

}  // namespace

int inst_target_check(const char* path) {
  if (dos_save_target_check(path) == 0) return 0;
  cfg_message_cannot_save(path, dos_strerror(errno));
  return 1;
}

int inst_save_plan(CfgChanges* changes, FonStampResult* stamp, CfgPieceVisit visit, void* ctx) {
  if (!both_can_be_saved()) return 1;
  if (cfg_write_plan(settings.config_path, changes, visit, ctx) != CFG_OK) return 1;
  return stamp_phone_directory(changed_line_settings(*changes), stamp);
}

int inst_save() {
  done = InstSaveDone{};
  phone_lf_note = false;
  CfgChanges changes;
  FonStampResult stamp;
  if (inst_save_plan(&changes, &stamp, nullptr, nullptr) != 0) return 1;
  // Both files are written and synced first; only then are they renamed, together.
  bool config = changes.pieces > 0;
  bool phone = stamp.created || stamp.entries_changed > 0;
  dos_save_group_begin();
  if (config && cfg_write(settings.config_path) != CFG_OK) {
    dos_save_group_abort();
    return 1;
  }
  if (phone && fon_install_write(settings.phone_path) != 0) {
    int err = errno;
    dos_save_group_abort();
    phone_failed(err, config ? CONFIG_NOT_SAVED : CONFIG_UNCHANGED);
    return 1;
  }
  if (rename_both(config) != 0) return 1;
  done.config = config;
  if (phone) {
    done.phone = true;
    done.created = stamp.created;
    done.entries = stamp.entries_changed;
  }
  done.lf_note = done.phone && phone_lf_note;
  done.records = done.phone ? static_cast<int>(phone_records) : FON_RECORDS;
  return 0;
}

const InstSaveDone* inst_save_done() { return &done; }

int inst_hold_config(bool may_ask) {
  if (inst_target_check(settings.config_path) != 0) return 1;
  return app_lock("qvinstall", settings.config_path, may_ask) == 0 ? 0 : 1;
}

int inst_hold_directory(bool may_ask) {
  if (app_lock("qvinstall", settings.phone_path, may_ask) != 0) return 1;
  if (app_recover("qvinstall", settings.phone_path) != 0) return 1;
  app_clear_stale("qvinstall", settings.config_path, CFG_TEMP_NAME);
  app_clear_stale("qvinstall", settings.phone_path, nullptr);
  return 0;
}

// The configuration named on the command line while QVCFG named another.
const char* unused_config_argument = nullptr;

void inst_take_paths(int argc, char** argv) {
  cfg_defaults(&settings);
  cfg_change_reset();
  unused_config_argument = nullptr;
  if (argc > 1) settings.config_path = argv[1];
  if (argc > 2) settings.phone_path = argv[2];
  const char* env = std::getenv("QVCFG");
  if (!env) return;
  if (argc > 1 && std::strcmp(argv[1], env) != 0) unused_config_argument = argv[1];
  settings.config_path = env;
}

const char* inst_unused_config_argument() { return unused_config_argument; }


int inst_main(int argc, char** argv) {
  inst_take_paths(argc, argv);
  if (app_fullscreen_check() != 0) return 1;
  if (inst_hold_config(app_may_ask()) != 0) return 1;
  if (cfg_read(settings.config_path) != CFG_OK) return 1;
  if (inst_hold_directory(app_may_ask()) != 0) return 1;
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
