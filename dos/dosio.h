#pragma once
// The system calls of this layer, each behind the fault seam of dosfault.h, and the
// stream constructor that dossave uses. Internal to dos/.
#include <cstddef>
#include <sys/types.h>

#include "dos/dosfile.h"

int dos_io_open(const char* path, int flags, mode_t mode);
ssize_t dos_io_read(int fd, void* buf, size_t n);
// A read at an offset, leaving the descriptor's position alone; safe on several threads.
ssize_t dos_io_pread(int fd, void* buf, size_t n, off_t offset);
ssize_t dos_io_write(int fd, const void* buf, size_t n);
int dos_io_fsync(int fd);
int dos_io_rename(const char* from, const char* to);
int dos_io_unlink(const char* path);

// A stream on an open descriptor, taken over by the stream; mode as for dos_fopen.
// Null (and the descriptor closed) when out of memory or the mode is not valid.
DosFile* dos_file_wrap(int fd, const char* mode);
