// The fault seam and the system calls it guards.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "dos/dosfault.h"
#include "dos/dosio.h"

namespace {

DosFaultOp fault_op = DOS_FAULT_NONE;
long fault_count = 0;
// Operations or bytes done since the fault was armed. Atomic: positional reads of
// one file may come from several threads at once.
std::atomic<long> fault_used = 0;
bool fault_lasting = false;  // dos_fault_set_lasting
bool fault_kills = false;    // dos_fault_kill_at

// For a counted operation: true when this call is the one that fails. The fault then
// disarms, so that cleanup after the failure works normally.
bool fault_fires(DosFaultOp op) {
  if (fault_op != op) return false;
  if (fault_used++ < fault_count) return false;
  if (fault_kills) raise(SIGKILL);
  if (!fault_lasting) fault_op = DOS_FAULT_NONE;
  return true;
}

// For a byte-counted operation: how many of n bytes may pass, taken from what is
// left; 0 means fail now. The caller gives back what the call did not use.
size_t fault_take(DosFaultOp op, size_t n) {
  if (fault_op != op) return n;
  long used = fault_used.load();
  for (;;) {
    long left = fault_count - used;
    if (left <= 0) return 0;
    long take = static_cast<size_t>(left) < n ? left : static_cast<long>(n);
    if (fault_used.compare_exchange_weak(used, used + take)) return static_cast<size_t>(take);
  }
}

void fault_give_back(DosFaultOp op, size_t taken, ssize_t done) {
  if (fault_op != op) return;
  size_t used = done > 0 ? static_cast<size_t>(done) : 0;
  if (used < taken) fault_used -= static_cast<long>(taken - used);
}

}  // namespace

void dos_fault_set(DosFaultOp op, long count) {
  fault_op = op;
  fault_count = count < 0 ? 0 : count;
  fault_used = 0;
  fault_lasting = false;
  fault_kills = false;
}

void dos_fault_set_lasting(DosFaultOp op, long count) {
  dos_fault_set(op, count);
  fault_lasting = true;
}

void dos_fault_kill_at(DosFaultOp op, long count) {
  dos_fault_set(op, count);
  fault_kills = true;
}

void dos_fault_clear() { dos_fault_set(DOS_FAULT_NONE, 0); }

int dos_io_open(const char* path, int flags, mode_t mode) {
  if (fault_fires(DOS_FAULT_OPEN)) {
    errno = (flags & O_ACCMODE) == O_RDONLY ? ENOENT : EACCES;
    return -1;
  }
  int fd;
  do fd = open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

namespace {

// One byte-counted transfer of n bytes through the seam: as many bytes as the fault
// allows, failing with fail_errno when it allows none; retried on EINTR.
template <class Transfer>
ssize_t guarded_transfer(DosFaultOp op, int fail_errno, size_t n, Transfer transfer) {
  size_t allowed = fault_take(op, n);
  if (allowed == 0 && n > 0) {
    errno = fail_errno;
    return -1;
  }
  ssize_t r;
  do r = transfer(allowed);
  while (r < 0 && errno == EINTR);
  fault_give_back(op, allowed, r);
  return r;
}

}  // namespace

ssize_t dos_io_read(int fd, void* buf, size_t n) {
  return guarded_transfer(DOS_FAULT_READ, EIO, n, [&](size_t k) { return read(fd, buf, k); });
}

ssize_t dos_io_pread(int fd, void* buf, size_t n, off_t offset) {
  return guarded_transfer(DOS_FAULT_READ, EIO, n, [&](size_t k) { return pread(fd, buf, k, offset); });
}

ssize_t dos_io_write(int fd, const void* buf, size_t n) {
  return guarded_transfer(DOS_FAULT_WRITE, ENOSPC, n, [&](size_t k) { return write(fd, buf, k); });
}

int dos_io_fsync(int fd) {
  if (fault_fires(DOS_FAULT_SYNC)) {
    errno = EIO;
    return -1;
  }
  return fsync(fd);
}

int dos_io_rename(const char* from, const char* to) {
  if (fault_fires(DOS_FAULT_RENAME)) {
    errno = EXDEV;
    return -1;
  }
  return rename(from, to);
}

int dos_io_unlink(const char* path) {
  if (fault_fires(DOS_FAULT_REMOVE)) {
    errno = EACCES;
    return -1;
  }
  return unlink(path);
}
