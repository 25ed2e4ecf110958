#pragma once
// DOS paths on Linux.
//
// Both '\' and '/' separate components. A drive prefix "X:" maps to the folder named
// by the environment variable QV_DRIVE_X (QV_DRIVE_C=/home/me/dos); a path with an
// unmapped drive cannot be resolved, and is never taken as a file name with a colon in
// it. When a component of an existing path has no exact match, a case-insensitive
// match in that folder is taken (files copied from DOS are often upper case); a new
// file is created with its name spelled as given.
#include <cstddef>

// Limits of a DOS path and of its parts, terminator included.
constexpr int DOS_MAXPATH = 80;
constexpr int DOS_MAXDRIVE = 3;
constexpr int DOS_MAXDIR = 66;
constexpr int DOS_MAXFILE = 9;
constexpr int DOS_MAXEXT = 5;

// Flags returned by dos_path_split: which parts the path has.
constexpr int DOS_PATH_EXTENSION = 0x01;
constexpr int DOS_PATH_FILENAME = 0x02;
constexpr int DOS_PATH_DIRECTORY = 0x04;
constexpr int DOS_PATH_DRIVE = 0x08;
constexpr int DOS_PATH_WILDCARDS = 0x10;
// Set besides the DOS flags when a part was longer than its limit and was cut: the
// merged parts then name another file (or folder) than the path did.
constexpr int DOS_PATH_CUT = 0x20;

// Splits a path into drive ("C:"), directory (with its final separator), base name
// and extension (with its last dot), each cut to its DOS limit. Any output may be null.
// "." and ".." are base names without an extension.
int dos_path_split(const char* path, char* drive, char* dir, char* name, char* ext);

// Joins the parts (any may be null or empty) into path, at most DOS_MAXPATH - 1
// characters; path must hold DOS_MAXPATH bytes. Of the drive only its letter is used,
// followed by ':'; a directory without a final separator gets a '\'; an extension
// without a leading dot gets one.
void dos_path_merge(char* path, const char* drive, const char* dir, const char* name,
                    const char* ext);

// Turns a DOS path into the Linux path to use. must_exist = 1 looks each component up
// case-insensitively when it has no exact match (for opening existing files); 0 does
// so for the folders only (for creating a file). 0 on success, -1 when the drive is
// unmapped or the result does not fit out_size.
int dos_resolve(const char* dos_path, char* out, size_t out_size, int must_exist);

// Delete and rename, on DOS paths. 0 or -1 (errno set). A rename replaces an
// existing file of the new name in one step (the new name found whatever its case).
// The Linux folder that QV_DRIVE_X (set and not empty) gives the drive letter, in
// either case; null when the drive is not mapped.
const char* dos_drive_folder(char letter);

int dos_remove(const char* dos_path);
int dos_rename(const char* from, const char* to);
