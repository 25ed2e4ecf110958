#pragma once
// Replacing a file without ever losing it.
//
// dos_save_begin first checks that the target may be replaced (dos_save_check), then
// creates a temporary file beside it, in the same folder and so on the same file
// system (exclusively: an existing file or a symbolic link of that name is never
// followed or replaced; another name is taken). The caller writes it through
// save->file. dos_save_commit flushes it, syncs it to the disk, closes it and renames
// it over the target in one step. On any failure, and on dos_save_abort, the temporary
// file is removed and the target keeps its bytes.
//
// Two files that must change together are written each to the point of its rename
// first (dos_save_ready), so that every write, flush and sync is done before either
// target changes; then each dos_save_commit is the rename alone.
//
// The new file keeps the permissions of the one it replaces, and its owner and group
// where the program may set them (root may; another user may keep a group it is in).
// A target that is a symbolic link stays a link: the file it points to is replaced.
#include <cstddef>

#include "dos/dosfile.h"

constexpr int DOS_SAVE_PATH_MAX = 4096;
constexpr int DOS_SAVE_NAME_MAX = 256;

// Which step of a save failed.
enum DosSaveStep {
  DOS_SAVE_DONE = 0,    // nothing failed
  DOS_SAVE_TARGET = 1,  // the target may not be replaced: an unmapped drive, a folder
                        // in its place, a read-only file (see dos_save_check)
  DOS_SAVE_TEMP = 2,    // the temporary file could not be created in `folder` (missing,
                        // not a folder, not writable, or the creation itself failed)
  DOS_SAVE_WRITE = 3,   // writing, syncing or renaming the temporary file failed
};

struct DosSave {
  DosFile* file;                      // the temporary file, open for writing; null once ready
  char temp_path[DOS_SAVE_PATH_MAX];  // its Linux path
  char target[DOS_SAVE_PATH_MAX];     // the Linux path it replaces
  char folder[DOS_SAVE_PATH_MAX];     // the Linux folder of both ("." for the current one)
  char temp_name[DOS_SAVE_NAME_MAX];  // the temporary file's name in it, the last one
                                      // tried; kept after the file is gone, for messages
  DosSaveStep failed;                 // after a -1: the step that failed (errno says why)
  int lock_fd;                        // the temporary file, locked while it lives
  bool holding;                       // the ending signals are held for it (dossignal.h)
};

// The Linux path a save of dos_path replaces: symbolic links followed one by one to the
// file they end at, which need not exist (a link to a file on a share not mounted);
// *hops says how many were followed. 0, or -1 (errno) for an unmapped drive, a path
// that does not fit out_size or too many links.
int dos_save_target(const char* dos_path, char* out, size_t size, int* hops);

// Whether the file at dos_path is one a save may replace: a regular file, or nothing
// (through links: the file they end at). 0, or -1 and errno: DOS_ENOTREG for a device,
// FIFO, socket or folder, DOS_ELINKFOLDER for a link to a file whose folder does not
// exist (dos_strerror then names the link's target). Nothing is opened, so a FIFO
// never blocks; a program checks each file it will save with it before reading any.
int dos_save_target_check(const char* dos_path);
// After DOS_ELINKFOLDER: the path the link points to, as the link gives it.
const char* dos_save_link_target();

// 0 when a save could replace (or create) the file at the DOS path now, without
// writing anything; else -1 and errno: ENOENT for an unmapped drive or a folder that
// does not exist, ENOTDIR when a part of the folder is no folder, EACCES or EROFS when
// the folder cannot be written, DOS_ENOTREG and DOS_ELINKFOLDER as for
// dos_save_target_check, and
// DOS_EREADONLY (dosfail.h) when the file exists and the user running the program may
// not write it (access(W_OK): the file's own permissions, so root still may).
int dos_save_check(const char* target_dos_path);

// mode: "w" (text) or "wb" (binary). 0, or -1 (nothing is left behind; save->failed
// and errno say why). The temporary file is named "<target>.<6 hex digits>.tmp".
int dos_save_begin(DosSave* save, const char* target_dos_path, const char* mode);

// The same, with the temporary file named temp_name (a plain name, no folder) in the
// target's folder; when a file of that name is there, "<temp_name>.<6 hex digits>".
int dos_save_begin_named(DosSave* save, const char* target_dos_path, const char* mode,
                         const char* temp_name);

// Flushes, syncs and closes the temporary file, leaving only the rename to
// dos_save_commit. 0, or -1 (the temporary file removed, the target untouched).
int dos_save_ready(DosSave* save);
// 0 when the target now holds the new bytes; -1 when it still holds the old ones.
// A save that is not yet ready is made ready first. Within a save group
// (dosjournal.h) the rename waits for the group's end.
int dos_save_commit(DosSave* save);
// The rename alone, of a save that is ready: 0, or -1 (the temporary file removed).
int dos_save_rename(DosSave* save);
void dos_save_abort(DosSave* save);

// The reason to give for a save that failed with errno `err`: when the last save
// failed because no file could be created in the target's folder (a read-only or
// missing folder), "cannot create a file in <folder>: <reason>", the folder as an
// absolute path where it exists, so that the message names the folder as the cause;
// else the reason alone (dos_strerror). Always terminated.
void dos_save_reason(int err, char* out, size_t size);

// Removes the temporary files that interrupted saves of the file at dos_path left in
// its folder (links followed): "<name>.<6 hex digits>.tmp", and temp_name and
// "<temp_name>.<6 hex digits>" when temp_name is given, each a regular file that no
// live save holds. note (when given) is told each name removed. The count removed.
// Run it under the file's lock (doslock.h), after any journal was recovered
// (dosjournal.h), whose temporary files it would otherwise take.
typedef void (*DosStaleNote)(const char* name, void* context);
int dos_save_clear_stale(const char* dos_path, const char* temp_name, DosStaleNote note, void* context);
