#pragma once
// Advisory locks on the files a program will save, so that two programs never both
// read a file, change it and save it, the second over the first's change.
//
// A lock is flock(2) on the file itself (through symbolic links: the file they name),
// taken before the program reads the file and held until it ends (also when it is
// killed: the system drops the locks of a process that is gone). No lock file is left
// anywhere. A save replaces its file by a rename, so the lock moves with the bytes: the
// save locks its temporary file as it creates it, and once the rename is done that
// lock is the file's (dos_lock_adopt). A program that was waiting on the old file finds
// that the path names another one now and waits on that. A file that does not exist
// yet counts as held: there is nothing to lock until the save that creates it.
#include <cstddef>

// How long a program that cannot ask waits for a file another program holds.
constexpr int DOS_LOCK_WAIT_MS = 10000;
constexpr int DOS_LOCK_MAX = 4;

// True when this process now holds the lock on the file at dos_path (or the file is
// not there, or cannot be locked by this system: then no other program of ours can
// either); false when another process holds it. Waits up to wait_ms (0: one try).
bool dos_lock_take(const char* dos_path, int wait_ms);
// Gives back every lock this process holds.
void dos_lock_release_all();

// For saves: whether the Linux path (links followed) is a file this process holds,
// and the lock moved to fd, a descriptor of the file that now stands at that path
// (the old descriptor is closed). fd is the caller's no more.
bool dos_lock_holds(const char* linux_target);
void dos_lock_adopt(const char* linux_target, int fd);
