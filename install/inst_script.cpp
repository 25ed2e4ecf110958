/*
 * Runs qvinstall's --get, --set and --dry-run. inst_script sorts the options, refuses combinations
 * that do not fit, then takes one of two paths through the global settings. For --get, the words
 * are split into keys and files, the paths set, the configuration read and the values printed. For
 * --set, both files are also held before the words are applied, and then either the save or the
 * dry run follows. inst_each_config_key is a separate walk over the configuration's lines, which
 * the --set code uses to learn which keys have one.
 */
#include "install/inst_script.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "dos/dosfile.h"
#include "dos/dospath.h"
#include "dos/dosstr.h"
#include "dos/dostext.h"

#include "install/cfg_console.h"
#include "install/cfg_file.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "install/inst_main.h"

// The row of null pointers ends the table. Only --set carries a function that lists the words it
// takes.
const AppOption INST_SCRIPT_OPTIONS[] = {
    {"--get", nullptr,
     "print KEY=VALUE for each setting line of CONFIG_FILE, in its\n"
     "                   order: the value in force, as a save writes it; words\n"
     "                   that are keys print only those, in their order\n"},
    {"--dry-run", nullptr,
     "with --set: print what the save would change (a unified\n"
     "                   diff of CONFIG_FILE, a line per field of the phone\n"
     "                   directory that would change) and write nothing\n"},
    {"--set", "KEY=VALUE",
     "change a setting to a value the menus offer (as the file\n"
     "                   holds it or as the menu labels it), as a line at\n"
     "                   the file's end would, then save as \"Save Setup\" does,\n"
     "                   without the screens; may be given again\n",
     inst_set_list_words},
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

// Works on its own Settings, so the global ones stay as they are. With two lines for one key,
// visit sees the default at the first and the first line's value at the second.
int inst_each_config_key(void (*visit)(const CfgPiece& piece, const Settings* before)) {
  DosFile* f = dos_fopen(settings.config_path, "r");
  if (!f) {
    fail_open();
    return 1;
  }
  dos_text_begin(f);  // past a byte-order mark, as the reader; UTF-16 was refused there
  CfgScan scan;
  cfg_scan_begin(&scan, f);
  Settings running;
  cfg_defaults(&running);
  while (cfg_scan_next(&scan)) {
    if (scan.piece.write_code != 0) visit(scan.piece, &running);
    // Applied after visit, so that before excludes the line itself. Text settings are visited but
    // not applied, so before does not follow them.
    if (scan.piece.write_code != 0 && !cfg_is_text_code(scan.piece.write_code)) {
      cfg_read_piece_into(&running, scan.piece);
    }
  }
  // The error flag has to be read while f is still open. visit may already have run for earlier
  // lines, so a caller must discard what it gathered when the result is 1.
  bool failed = dos_ferror(f) != 0;
  dos_fclose(f);
  if (failed) fail_open();
  return failed ? 1 : 0;
}

namespace {

constexpr int GET_WORDS_MAX = 64;

// The words after --get: keys of the table, and the file arguments, in order, in
// files (argv[0] kept). 0, or 1 after the message for a word that is neither.
int sort_get_words(int argc, char** argv, const char** keys, int* key_count, char** files,
                   int* file_count) {
  *key_count = 0;
  files[0] = argv[0];
  *file_count = 1;
  // argc counts the program name, so 64 still passes with 63 words. Each word lands in one of the
  // two arrays, and files also holds argv[0], so neither outgrows GET_WORDS_MAX.
  if (argc > GET_WORDS_MAX) {
    app_error(stdout, stderr, "qvinstall: --get takes at most %d words", GET_WORDS_MAX - 1);
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    char folded[CFG_TOKEN_SIZE];
    std::snprintf(folded, sizeof folded, "%s", argv[i]);
    // The length test rejects a word that snprintf cut short, whose beginning alone might match a
    // key. Keys are tried before files, so a file spelled like a key is taken as the key.
    if (std::strlen(argv[i]) < sizeof folded && cfg_key_code(dos_strlwr(folded)) != 0) {
      keys[(*key_count)++] = argv[i];
      continue;
    }
    // A file argument must already exist, so that a mistyped key is reported instead of being
    // taken as a path.
    char found[4096];
    struct stat st;
    if (dos_resolve(argv[i], found, sizeof found, 1) != 0 || stat(found, &st) != 0) {
      app_error(stdout, stderr, "qvinstall: --get %s: no setting of qv.cfg and no file of that name",
                argv[i]);
      return 1;
    }
    files[(*file_count)++] = argv[i];
  }
  return 0;
}

// Keys and files may be mixed: "baud qv.cfg" and "qv.cfg baud" give inst_take_paths the same list.
// The path notes go to standard error, apart from the KEY=VALUE lines, and before the read, so
// they appear even if it fails.
int run_get(int argc, char** argv) {
  const char* keys[GET_WORDS_MAX];
  char* files[GET_WORDS_MAX];
  int key_count = 0, file_count = 0;
  if (sort_get_words(argc, argv, keys, &key_count, files, &file_count) != 0) return 1;
  inst_take_paths(file_count, files);
  inst_path_notes(stderr);
  if (cfg_read(settings.config_path) != CFG_OK) return 1;
  return inst_get(keys, key_count);
}

}  // namespace

int inst_script(const AppOptionUses* uses, int argc, char** argv) {
  const char* words[APP_OPTION_USES_MAX];
  int sets = 0;
  bool get = false, dry_run = false;
  for (int i = 0; i < uses->count; ++i) {
    if (is(uses->use[i], "--get")) get = true;
    if (is(uses->use[i], "--dry-run")) dry_run = true;
    // Command-line order is kept, so when two words set the same key the later one wins.
    if (is(uses->use[i], "--set")) words[sets++] = uses->use[i].value;
  }
  if (get && sets > 0) {
    app_error(stdout, stderr, "qvinstall: --get and --set cannot be given together");
    return 1;
  }
  if (dry_run && sets == 0) {
    app_error(stdout, stderr, "qvinstall: --dry-run goes with --set");
    return 1;
  }
  cfg_console_script();
  if (get) return run_get(argc, argv);
  inst_take_paths(argc, argv);
  // The order matters: the path must be set before the configuration is held, and the
  // configuration read before the directory is held, because its dirquorvane line can decide which
  // directory that is.
  if (inst_hold_config(false) != 0) return 1;
  if (cfg_read(settings.config_path) != CFG_OK) return 1;
  if (inst_hold_directory(false) != 0) return 1;
  // Applies the words without saving; a refused word gives status 1 and no diff.
  if (dry_run) return inst_set_apply(words, sets) != 0 ? 1 : inst_dry_run(stdout);
  int status = inst_set(words, sets);
  // argv[2] is the PHONE_DIRECTORY argument, passed on so the report can tell when it was not
  // used.
  if (status == 0) inst_save_report(stderr, argc > 2 ? argv[2] : nullptr);
  return status;
}
