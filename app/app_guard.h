#pragma once
// Before a program reads the files it will save: their locks taken (dos/doslock.h), a
// change of two files that an earlier program left cut short finished or undone
// (dos/dosjournal.h), and temporary files that interrupted saves left removed, each
// said on standard error in the program's name:
//
//   qvinstall: qv.cfg is in use by another program: waiting up to 10 s
//   qvphone: qv.fon: a save cut short was finished: /home/u/qv.fon and /home/u/qv.mem are new
//   qvphone: qv.fon.3fa2c1.tmp: removed, left by an interrupted save
#include <cstddef>

// Takes the lock on the file at path. When another program holds it, a program that
// may ask (its keys come from a terminal) says so and asks "W waits, Q leaves"; one
// that may not waits up to DOS_LOCK_WAIT_MS with a note. 0 when held; -1 after
// "<program>: <path> is in use by another program" (the program then ends with the
// status of a failed save).
int app_lock(const char* program, const char* path, bool may_ask);

// Under the lock of the phone directory at path: finishes or undoes a change that a
// journal beside it records, with a note. 0, or -1 after the message when the change
// could not be finished (it names which file is new and which old).
int app_recover(const char* program, const char* path);

// Removes the temporary files that interrupted saves of the file at path left beside
// it (temp_name: the file's own temporary name, or null), with a note each.
void app_clear_stale(const char* program, const char* path, const char* temp_name);

// Whether a journal of a change cut short lies beside the directory at path.
bool app_journal_there(const char* path);

// Whether the program's keys come from a terminal, so that it may ask.
bool app_may_ask();
