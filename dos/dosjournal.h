#pragma once
// Several files replaced as one change, whatever interrupts it.
//
// Each file of the change is written and synced beside its target first (dos_save_ready).
// Then a small journal naming each target and its temporary file is written and synced
// with its folder, and only then are the temporary files renamed over their targets, in order; once the
// last rename is done the journal is removed. The signals that end a program are held
// over the renames (dossignal.h), so only SIGKILL or a power loss can cut them short;
// the journal then tells the next program what to do (dos_journal_recover): when the
// first temporary file is still there nothing was renamed, and the temporary files are
// removed (every file old); else the rest are renamed in order (every file new).
#include "dos/dossave.h"

constexpr int DOS_JOURNAL_FILES = 2;

// The journal's Linux path for a change whose files include the one at dos_path:
// that file's path (links followed) with ".journal". 0, or -1 when it does not fit.
int dos_journal_path(const char* dos_path, char* out, size_t size);

// Renames the ready saves in order under the journal. 0 when every target holds its new
// bytes; -1 when the save at *failed could not be renamed (errno says why): the ones
// before it are new, it and the ones after it old (their temporary files removed).
int dos_save_commit_all(DosSave* const* saves, int n, const char* journal, int* failed);

enum DosJournalOutcome {
  DOS_JOURNAL_NONE = 0,      // no journal: no change was cut short
  DOS_JOURNAL_ROLLED_BACK,   // nothing had been renamed: every file is old again
  DOS_JOURNAL_FINISHED,      // the renames left were done: every file is new
  DOS_JOURNAL_FAILED,        // a rename left could not be done (errno): see `renamed`
};

struct DosJournalReport {
  DosJournalOutcome outcome;
  int files;                                  // files the change named
  char targets[DOS_JOURNAL_FILES][DOS_SAVE_PATH_MAX];  // their Linux paths, in order
  int renamed;                                // DOS_JOURNAL_FAILED: those before this are new
};

// Finishes or undoes the change a journal at `journal` records, then removes it.
DosJournalReport dos_journal_recover(const char* journal);

// A save group: between dos_save_group_begin and dos_save_group_end every
// dos_save_commit only makes its save ready and keeps it; the end renames them all
// under the journal (dos_save_commit_all), dos_save_group_abort removes them. For a
// program whose two files are written by modules that each commit their own save.
void dos_save_group_begin();
int dos_save_group_end(const char* journal, int* failed);
void dos_save_group_abort();
// For dos_save_commit: whether a group is open, and keeping a ready save in it. 0, or
// -1 when the group is full (the save is then removed).
bool dos_save_deferring();
int dos_save_defer(DosSave* save);
