#pragma once
// The installation program from its start to its exit status.
#include <cstdio>

#include "install/cfg_file.h"
#include "phonedir/fonfile.h"

// The program's version: the title screen's and --version's.
#define INST_VERSION "1.10"

// Takes the configuration path (QVCFG, else argument 1, else "qv.cfg") and the phone
// directory path (argument 2, else "qv.fon"; a dirquorvane line wins), reads the
// configuration, runs the screens and, after "Save Setup", rewrites the configuration
// and stamps the line settings into the phone directory. Returns the exit status: 0
// after a save, 1 after "Abort", at the end of keyboard input and on any file failure.
int inst_main(int argc, char** argv);

// The start of every run: the settings' defaults, then the configuration path (QVCFG,
// else argument 1, else "qv.cfg") and the phone directory path (argument 2, else
// "qv.fon") into them.
void inst_take_paths(int argc, char** argv);


// Saving after "Save Setup": the configuration file, then the phone directory.
//
// The save is all or nothing: before either file is written, both are checked (folder
// there and writable, drive mapped, file not read-only), and a file that stands in the
// way stops the save with a message naming it, its place and the reason, both files
// unchanged. Then both new files are written and synced beside their targets, and only
// then renamed, one after the other under a journal (dos/dosjournal.h) with the ending
// signals held; a failure before the renames leaves both old. Only a failure of the
// second rename itself leaves the configuration saved and the directory not; the
// message then says so.
//
// Only what changed is written (cfg_change.h): the configuration's lines of the
// settings that changed, and, into every entry of the phone directory, the line
// settings that changed; a file that would not change is not written, and a missing
// directory is created.
//
// Checks both files, writes the configuration, then the phone directory. 0 when every
// file that changes was written (also when none does); 1 after the failure's message
// (through cfg_console.h: on the last screen while it is shown, else standard output).
int inst_save();

// Before the configuration is read: it must be a regular file (through links: the file
// they end at; dos_save_target_check), so that a device or a FIFO is never read,
// waited on or replaced. 0, or 1 after "qvinstall: cannot save <path>: not a regular
// file" (or the dangling link's reason). The phone directory is checked the same way
// by the save, before it is read.
int inst_target_check(const char* path);

// Before the configuration is read: its check (inst_target_check) and its lock
// (app/app_guard.h); may_ask: a terminal may be asked whether to wait for another
// program. After it is read, the phone directory's lock, a change of the two cut short
// finished or undone, and stale temporary files beside both removed. 0, or 1 after
// the message.
int inst_hold_config(bool may_ask);
int inst_hold_directory(bool may_ask);

// Works out what inst_save would write, writing nothing: the checks of inst_save, then
// the configuration's changes (each piece told to visit when given, cfg_write_plan)
// and the phone directory stamped in memory (fon_install_stamp; its bytes as read in
// fon_install_old). 0, or 1 after the message.
int inst_save_plan(CfgChanges* changes, FonStampResult* stamp, CfgPieceVisit visit, void* ctx);

// What the last inst_save wrote.
struct InstSaveDone {
  bool config;   // the configuration
  bool phone;    // the phone directory
  bool created;  // ... which was new: 100 empty entries
  int entries;   // the entries of the directory whose bytes changed
  bool lf_note;  // the directory was read with LF line ends and written with CR LF
  int records;   // the records it held when it was read and written (100 but for a short one)
};
const InstSaveDone* inst_save_done();

// The first argument when QVCFG named the configuration in its place (null when
// QVCFG is not set, no argument was given or it names the same path).
const char* inst_unused_config_argument();

// What the save did, told once the screens are closed, one line each on `err`: a
// phone directory read with LF line ends and written back with CR LF or with fewer
// records than 100 (the rest read as empty entries), text after a
// Ctrl-Z in the configuration kept unread, a dirquorvane line that took the place of
// the phone directory named on the command line (phone_argument, null when none was),
// the notes of inst_path_notes, and the files written, each also under its Linux path
// when that is spelled otherwise, with what became of the directory:
//   qvinstall: saved qv.cfg and C:\QV\qv.fon (/home/u/dos/QV/QV.FON): 100 entries changed
//   qvinstall: saved qv.cfg and created qv.fon: 100 empty entries
//   qvinstall: nothing changed
void inst_save_report(FILE* err, const char* phone_argument);

// Notes on which files are used, one line each on `err`: QVCFG naming the
// configuration while the first argument named another (which is not used), and a
// qv.fon beside the configuration that is not the phone directory used.
void inst_path_notes(FILE* err);
