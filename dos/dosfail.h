#pragma once
// Why a file operation failed, in the terms of this layer: the system's reason for an
// errno value (and for the one errno value of its own), and whether a path's drive
// letter is one that no QV_DRIVE_X maps. The programs' messages are made of these
// (app/app_message.h).
#include <cstddef>

// An errno value of this layer besides the system's: the file exists and the user
// running the program may not write it (dos_save_begin and dos_save_check give it).
// dos_strerror names it; strerror does not know it.
constexpr int DOS_EREADONLY = 0x4000;
// The file is there but no regular file (a device, FIFO, socket or folder): a save
// would replace it, and reading it could block for ever. "not a regular file".
constexpr int DOS_ENOTREG = 0x4001;
// A symbolic link to a file that is not there, in a folder that is not there either (a
// share not mounted): "a symbolic link to <target>, whose folder does not exist".
constexpr int DOS_ELINKFOLDER = 0x4002;

// The text of the hint line's size, terminator included, at most.
constexpr size_t DOS_DRIVE_HINT_SIZE = 48;

// The system's reason for an errno value (as strerror gives it); DOS_EREADONLY gives
// "Permission denied (the file is read-only)", and the other two as said above.
const char* dos_strerror(int err);

// The drive letter ('C', upper case) when path begins with "X:" and no QV_DRIVE_X
// (set and not empty) maps it; 0 otherwise.
char dos_unmapped_drive(const char* path);

// "drive C: is not mapped (set QV_DRIVE_C)" into out when the path's drive is
// unmapped: returns 1. Otherwise out is empty and the result 0.
int dos_drive_hint(const char* path, char* out, size_t size);
