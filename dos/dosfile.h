#pragma once
// DOS file streams on Linux.
//
// Text mode (a mode without 'b': "r", "w", "a", "r+", "w+"): reading turns each CR LF
// pair into LF and stops at the first Ctrl-Z (0x1A) as at end of file; writing turns
// each LF into CR LF. Binary mode (a mode with 'b'): bytes pass unchanged.
//
// Paths are DOS paths (see dospath.h): '\' and '/' both separate components, a drive
// prefix maps through QV_DRIVE_<letter>, and an existing file is found whatever the
// case of its name.
//
// Streams are buffered by this layer itself; line reads are cheap (no system call or
// lock per character), since the usage reporter reads gigabyte logs through them.
#include <cstddef>
#include <cstdint>

struct DosFile;  // opaque stream

constexpr int DOS_EOF = -1;

// Opens a file; null on failure (errno says why). "w" modes create the file with
// read and write permission (0666 less the umask), replacing what was there. A file
// that exists under another case of its name is the one opened (or replaced); a new
// file takes the name as spelled. A folder cannot be opened (EISDIR). An 'x' in a
// "w" mode ("wx", "wbx") creates a new file only: when the name exists, even as a
// symbolic link, the open fails (EEXIST) and nothing is followed or replaced.
DosFile* dos_fopen(const char* dos_path, const char* mode);

// A stream on a descriptor that is already open (standard input, a pipe), mode as for
// dos_fopen. The stream works on a duplicate of the descriptor, so dos_fclose leaves
// `fd` itself open. Null when `fd` is not open (EBADF), the mode is not valid or
// memory is short.
DosFile* dos_fdopen(int fd, const char* mode);

// Flushes and closes. 0, or -1 when buffered data could not be written.
int dos_fclose(DosFile* f);

// The standard fgets contract: reads at most n - 1 characters, stopping after a line
// feed, and terminates the text. Null at end of file (or on an error) with nothing read.
char* dos_fgets(char* buf, int n, DosFile* f);

// Next character (0..255) or DOS_EOF.
int dos_getc(DosFile* f);

size_t dos_fread(void* buf, size_t size, size_t count, DosFile* f);

// Copies up to n of the next bytes of a stream open for reading into buf, as stored
// (no CR LF conversion; in text mode not past a Ctrl-Z), without consuming them, so
// that the next read still returns them; a pipe works too. It looks no further than
// one buffer fill: at a stream's start, its first bytes (fewer when the file, or what
// a pipe has brought so far, is shorter). The count copied; 0 at the end or on an error.
size_t dos_fpeek(DosFile* f, void* buf, size_t n);

// The size in bytes of the regular file a stream is open on; -1 for anything else (a
// pipe, a terminal, a device), which can only be read in order.
int64_t dos_fsize(DosFile* f);
// Reads up to n bytes of a regular file from a byte offset (counted as stored, as in
// dos_ftell), as they are stored (no text conversion), without moving the stream or
// using its buffer. Several threads may read one stream this way at once. The bytes
// read (fewer only at the end of the file), or -1 on an error, which dos_ferror then
// reports.
int64_t dos_fpread(DosFile* f, void* buf, size_t n, int64_t offset);
// Returns the number of whole items written; fewer means an error (disk full...).
size_t dos_fwrite(const void* buf, size_t size, size_t count, DosFile* f);

// Writes n bytes as they are, in text mode too (no LF becomes CR LF): for bytes that
// a rewritten text file carries over unread, such as what follows a Ctrl-Z. Returns
// the count written; fewer means an error.
size_t dos_fwrite_raw(const void* buf, size_t n, DosFile* f);

// Non-negative on success, DOS_EOF on a write error.
int dos_fputs(const char* s, DosFile* f);
// Characters written, or a negative value on a write error.
int dos_fprintf(DosFile* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Positioning. Offsets count the bytes of the file as stored, in text mode too (a
// CR LF is two), so a dos_ftell result can be given back to dos_fseek. A seek clears
// the end-of-file state; reading and writing on a "+" stream may follow each other
// without one.
int dos_fseek(DosFile* f, long offset, int whence);
long dos_ftell(DosFile* f);

// 0, or -1 when buffered data could not be written.
int dos_fflush(DosFile* f);
// Flushes and asks the system to put the data on the disk. 0 or -1.
int dos_fsync(DosFile* f);
// Nonzero once a read or write on the stream has failed.
int dos_ferror(DosFile* f);
