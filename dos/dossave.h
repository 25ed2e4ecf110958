#pragma once
// Replacing a file without ever losing it.
//
// dos_save_begin creates a temporary file beside the target (exclusively: an existing
// file or a symbolic link of that name is never followed). The caller writes it through
// save->file. dos_save_commit flushes it, syncs it to the disk, closes it and renames it
// over the target in one step. On any failure, and on dos_save_abort, the temporary
// file is removed and the target keeps its bytes.
//
// Two files that must change together are written each to the point of its rename
// first (dos_save_ready), so that every write, flush and sync is done before either
// target changes; then each dos_save_commit is the rename alone.
#include "dos/dosfile.h"

constexpr int DOS_SAVE_PATH_MAX = 4096;

struct DosSave {
  DosFile* file;                      // the temporary file, open for writing; null once ready
  char temp_path[DOS_SAVE_PATH_MAX];  // its Linux path
  char target[DOS_SAVE_PATH_MAX];     // the Linux path it replaces
};

// mode: "w" (text) or "wb" (binary). 0, or -1 (nothing is left behind).
int dos_save_begin(DosSave* save, const char* target_dos_path, const char* mode);
// Flushes, syncs and closes the temporary file, leaving only the rename to
// dos_save_commit. 0, or -1 (the temporary file removed, the target untouched).
int dos_save_ready(DosSave* save);
// 0 when the target now holds the new bytes; -1 when it still holds the old ones.
// A save that is not yet ready is made ready first.
int dos_save_commit(DosSave* save);
void dos_save_abort(DosSave* save);
