#pragma once
// qvinstall driven from a script, without its screens or a terminal: --get prints the
// settings in force, --set changes some as the menus could and saves as "Save Setup".
#include <cstdint>
#include <cstdio>

#include "app/app_options.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"

// The options of the script mode, for the program's table of options.
extern const AppOption INST_SCRIPT_OPTIONS[];

// Runs the options found on the command line (at least one of INST_SCRIPT_OPTIONS)
// with the arguments argv[1 .. argc - 1] (CONFIG_FILE, PHONE_DIRECTORY). Failure
// messages go to standard error. Returns the exit status.
int inst_script(const AppOptionUses* uses, int argc, char** argv);

// Prints KEY=VALUE for every line of the configuration that sets a key of the table,
// in file order: the key as the file spells it and the value in force, in the form a
// save writes (the dial prefixes and dirquorvane as read, quoted where needed). With
// keys (count > 0), only those, in the order given, each under the spelling of its
// first line; a key without a line in the file is told on standard error. A line whose
// value the reader does not take as written gets a note on standard error:
//   qv.cfg:3: Baud = 14400 is not a speed qvinstall offers: read as 1200
// The settings have been read. 0, or 1 when a key has no line, the file cannot be read
// or standard output not written.
int inst_get(const char* const* keys, int count);

// Applies each word KEY=VALUE in turn as a line at the end of the configuration would
// be read, then saves as "Save Setup" does. A word that the reader or the menus could
// not take as it is refuses the whole call: one line on standard error naming the word
// and why, status 1, and neither file touched. The settings have been read.
int inst_set(const char* const* words, int count);
// The words --set takes, one a line, for the shell completions: KEY=VALUE for each
// value a setting's menu offers (in the form the file holds it), and KEY= alone for a
// setting whose values are not listed (a colour list). Dial prefixes and dirquorvane,
// which --set refuses, are left out.
void inst_set_list_words();
// The words of inst_set taken into the settings, without the save. 0, or 1 after the
// refusal.
int inst_set_apply(const char* const* words, int count);

// What a save would change, and nothing written: a unified diff of the configuration
// as read in text mode ("--- qv.cfg", "+++ qv.cfg", hunks with three lines of
// context) and a line for each field of the phone directory that would change, by its
// old value ("qv.fon: baud 19200 -> 9600 in 97 entries"; "qv.fon: would be created: 100
// empty entries"), on `out`; "qvinstall: nothing would change" on standard error when
// nothing would. The settings have been read and changed. 0, or 1 after the message of
// a save that could not be made.
int inst_dry_run(FILE* out);

// Calls visit with every line piece of the configuration that a save rewrites or copies
// as a line of a setting (CfgPiece::write_code), in file order, and the settings as the
// file reads up to it (from the defaults). 0, or 1 after the message when the file
// cannot be read.
int inst_each_config_key(void (*visit)(const CfgPiece& piece, const Settings* before));
