// Buffered DOS streams: one buffer per stream, used for reading or for writing.
#include "dos/dosfile.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dos/dosio.h"
#include "dos/dospath.h"

namespace {

constexpr size_t BUF_SIZE = 64 * 1024;
constexpr size_t PATH_BYTES = 4096;
constexpr unsigned char CTRL_Z = 0x1A;

enum BufState { BUF_IDLE, BUF_READING, BUF_WRITING };

struct OpenMode {
  int flags;
  bool text;
  bool readable;
  bool writable;
};

}  // namespace

struct DosFile {
  int fd;
  bool text;
  bool readable;
  bool writable;
  bool at_ctrl_z;    // text mode: a Ctrl-Z ends the data in the buffer
  bool read_error;    // also set by dos_fpread, possibly on several threads at once
  bool write_error;
  bool lone_cr;      // text mode: the buffer holds a CR that is not part of a CR LF
  BufState state;
  size_t pos;        // reading: next byte; writing: bytes waiting
  size_t len;        // reading: bytes of data (up to a Ctrl-Z)
  size_t raw_len;    // reading: bytes the last read brought in
  unsigned char buf[BUF_SIZE];
};

namespace {

bool parse_mode(const char* mode, OpenMode* m) {
  bool plus = false;
  bool binary = false;
  bool exclusive = false;
  for (const char* p = mode + 1; *p; p++) {
    if (*p == '+') plus = true;
    else if (*p == 'b') binary = true;
    else if (*p == 'x') exclusive = true;
    else if (*p != 't') return false;
  }
  if (exclusive && mode[0] != 'w') return false;
  switch (mode[0]) {
    case 'r': m->flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': m->flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': m->flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return false;
  }
  // A new file only: an existing file, or a link of that name, makes the open fail.
  if (exclusive) m->flags = (m->flags & ~O_TRUNC) | O_EXCL | O_NOFOLLOW;
  m->text = !binary;
  m->readable = mode[0] == 'r' || plus;
  m->writable = mode[0] != 'r' || plus;
  return true;
}

bool write_all(DosFile* f, const unsigned char* p, size_t n) {
  while (n > 0) {
    ssize_t w = dos_io_write(f->fd, p, n);
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Writes out what is waiting in the buffer. On failure the bytes are dropped.
bool flush_writes(DosFile* f) {
  if (f->state != BUF_WRITING) return true;
  bool ok = write_all(f, f->buf, f->pos);
  f->pos = 0;
  f->state = BUF_IDLE;
  if (!ok) f->write_error = true;
  return ok;
}

// Gives back to the file the bytes read ahead, so that the descriptor's offset is the
// stream's position again.
void drop_read_ahead(DosFile* f) {
  if (f->state == BUF_READING && f->raw_len > f->pos)
    lseek(f->fd, -static_cast<off_t>(f->raw_len - f->pos), SEEK_CUR);
  f->pos = f->len = f->raw_len = 0;
  f->state = BUF_IDLE;
}

// True when some CR of the n bytes is not followed by a LF within them. It runs over
// every byte of a text file once, so on x86-64 it looks at 16 bytes a step.
bool has_lone_cr(const unsigned char* b, size_t n) {
  if (n == 0) return false;
  if (b[n - 1] == '\r') return true;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 17 <= n; i += 16) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 1));
    int crs = _mm_movemask_epi8(_mm_cmpeq_epi8(here, cr));
    int lfs = _mm_movemask_epi8(_mm_cmpeq_epi8(next, lf));
    if (crs & ~lfs) return true;
  }
#endif
  for (; i + 1 < n; i++)
    if (b[i] == '\r' && b[i + 1] != '\n') return true;
  return false;
}

// Makes data available in the buffer; false at end of data or on an error.
bool fill(DosFile* f) {
  if (f->state == BUF_READING && f->pos < f->len) return true;
  if (!f->readable) {
    f->read_error = true;
    errno = EBADF;
    return false;
  }
  if (f->state == BUF_WRITING && !flush_writes(f)) return false;
  if (f->at_ctrl_z) return false;
  f->state = BUF_READING;
  f->pos = f->len = f->raw_len = 0;
  ssize_t r = dos_io_read(f->fd, f->buf, BUF_SIZE);
  if (r <= 0) {
    if (r < 0) f->read_error = true;
    return false;
  }
  f->raw_len = f->len = static_cast<size_t>(r);
  if (f->text) {
    void* z = memchr(f->buf, CTRL_Z, f->len);
    if (z) {
      f->len = static_cast<size_t>(static_cast<unsigned char*>(z) - f->buf);
      f->at_ctrl_z = true;
    }
    f->lone_cr = has_lone_cr(f->buf, f->len);
  }
  return f->len > 0;
}

// After a CR in text mode: a LF that follows joins it into one line feed.
int after_cr(DosFile* f) {
  if ((f->pos < f->len || fill(f)) && f->buf[f->pos] == '\n') {
    f->pos++;
    return '\n';
  }
  return '\r';
}

bool start_writing(DosFile* f) {
  if (!f->writable) {
    f->write_error = true;
    errno = EBADF;
    return false;
  }
  if (f->state == BUF_READING) drop_read_ahead(f);
  f->state = BUF_WRITING;
  return true;
}

// Copies bytes into the buffer, writing it out whenever it is full. Returns how many
// were taken before a failure (n when all were).
size_t put_raw(DosFile* f, const unsigned char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (f->pos == BUF_SIZE) {
      if (!flush_writes(f)) return done;
      f->state = BUF_WRITING;
    }
    size_t room = BUF_SIZE - f->pos;
    size_t take = n - done < room ? n - done : room;
    memcpy(f->buf + f->pos, p + done, take);
    f->pos += take;
    done += take;
  }
  return done;
}

// Puts user bytes, in text mode turning each LF into CR LF. Returns the number of
// user bytes taken.
size_t put_bytes(DosFile* f, const unsigned char* p, size_t n) {
  if (n == 0 || !start_writing(f)) return 0;
  if (!f->text) return put_raw(f, p, n);
  static const unsigned char CRLF[2] = {'\r', '\n'};
  size_t done = 0;
  while (done < n) {
    const void* nl = memchr(p + done, '\n', n - done);
    size_t seg = nl ? static_cast<size_t>(static_cast<const unsigned char*>(nl) - (p + done))
                    : n - done;
    size_t put = put_raw(f, p + done, seg);
    done += put;
    if (put < seg) return done;
    if (!nl) break;
    if (put_raw(f, CRLF, 2) < 2) return done;
    done++;
  }
  return done;
}

}  // namespace

DosFile* dos_file_wrap(int fd, const char* mode) {
  OpenMode m;
  bool valid = parse_mode(mode, &m);
  DosFile* f = valid ? new (std::nothrow) DosFile : nullptr;
  if (!f) {
    close(fd);
    errno = valid ? ENOMEM : EINVAL;
    return nullptr;
  }
  *f = DosFile{};
  f->fd = fd;
  f->text = m.text;
  f->readable = m.readable;
  f->writable = m.writable;
  f->state = BUF_IDLE;
  return f;
}

DosFile* dos_fopen(const char* dos_path, const char* mode) {
  OpenMode m;
  if (!dos_path || !mode || !parse_mode(mode, &m)) {
    errno = EINVAL;
    return nullptr;
  }
  char path[PATH_BYTES];
  if (dos_resolve(dos_path, path, sizeof path, 1) != 0) return nullptr;
  int fd = dos_io_open(path, m.flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return dos_file_wrap(fd, mode);
}

DosFile* dos_fdopen(int fd, const char* mode) {
  if (!mode) {
    errno = EINVAL;
    return nullptr;
  }
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  return dos_file_wrap(copy, mode);
}

int dos_fclose(DosFile* f) {
  if (!f) return -1;
  bool ok = flush_writes(f) && !f->write_error;
  if (close(f->fd) != 0) ok = false;
  delete f;
  return ok ? 0 : -1;
}

namespace {

// Copies bytes of s into out up to and including the first LF among the first n;
// returns how many it copied. Searching and copying go together, 16 bytes a step on
// x86-64; the step may also copy bytes after the LF, within the n that out can hold.
size_t copy_line(char* out, const unsigned char* s, size_t n) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf));
    if (hits) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits))) + 1;
  }
#endif
  for (; i < n; i++) {
    out[i] = static_cast<char>(s[i]);
    if (s[i] == '\n') return i + 1;
  }
  return n;
}

// The slow way through a text buffer that holds a lone CR: copies up to a LF or a CR;
// a CR is then read with what follows it. Returns true when the line ended.
bool copy_text_piece(char* buf, size_t* got, size_t* room, DosFile* f, size_t take) {
  unsigned char* s = f->buf + f->pos;
  unsigned char* nl = static_cast<unsigned char*>(memchr(s, '\n', take));
  size_t seg = nl ? static_cast<size_t>(nl - s) + 1 : take;
  unsigned char* cr = static_cast<unsigned char*>(memchr(s, '\r', seg));
  if (cr) seg = static_cast<size_t>(cr - s);
  memcpy(buf + *got, s, seg);
  *got += seg;
  *room -= seg;
  f->pos += seg;
  if (!cr) return nl != nullptr;
  f->pos++;
  int c = after_cr(f);
  buf[(*got)++] = static_cast<char>(c);
  (*room)--;
  return c == '\n';
}

}  // namespace

char* dos_fgets(char* buf, int n, DosFile* f) {
  if (n <= 0) return nullptr;
  size_t room = static_cast<size_t>(n - 1);
  size_t got = 0;
  while (room > 0 && fill(f)) {
    size_t take = f->len - f->pos < room ? f->len - f->pos : room;
    if (f->text && f->lone_cr) {
      if (copy_text_piece(buf, &got, &room, f, take)) break;
      continue;
    }
    size_t seg = copy_line(buf + got, f->buf + f->pos, take);
    f->pos += seg;
    char last = buf[got + seg - 1];
    got += seg;
    room -= seg;
    if (f->text && last == '\r') {
      // The line is full up to a CR. With no lone CR in the buffer, its LF is the
      // next byte: the pair is the line feed that ends the line.
      f->pos++;
      buf[got - 1] = '\n';
      break;
    }
    if (last != '\n') continue;
    // Without a lone CR in the buffer, a CR before this LF is its pair.
    if (f->text && seg >= 2 && buf[got - 2] == '\r') buf[--got - 1] = '\n';
    break;
  }
  if (got == 0 && n > 1) return nullptr;
  buf[got] = '\0';
  return buf;
}

int dos_getc(DosFile* f) {
  if (!fill(f)) return DOS_EOF;
  unsigned char c = f->buf[f->pos++];
  if (c == '\r' && f->text) return after_cr(f);
  return c;
}

namespace {

// A binary read of at least a buffer's worth with nothing left in the buffer goes
// straight into the caller's memory: copying it through the buffer costs as much
// again. Text reads and short ones go through the buffer.
bool reads_direct(const DosFile* f, size_t want) {
  return !f->text && f->readable && f->state == BUF_READING && f->pos == f->len && want >= BUF_SIZE;
}

}  // namespace

size_t dos_fread(void* buf, size_t size, size_t count, DosFile* f) {
  if (size == 0 || count == 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(buf);
  size_t want = size * count;
  size_t got = 0;
  while (got < want) {
    if (reads_direct(f, want - got)) {
      ssize_t r = dos_io_read(f->fd, out + got, want - got);
      if (r <= 0) {
        if (r < 0) f->read_error = true;
        break;
      }
      got += static_cast<size_t>(r);
      continue;
    }
    if (!fill(f)) break;
    if (f->text) {
      int c = dos_getc(f);
      if (c == DOS_EOF) break;
      out[got++] = static_cast<unsigned char>(c);
      continue;
    }
    size_t take = f->len - f->pos < want - got ? f->len - f->pos : want - got;
    memcpy(out + got, f->buf + f->pos, take);
    f->pos += take;
    got += take;
  }
  return got / size;
}

size_t dos_fpeek(DosFile* f, void* buf, size_t n) {
  if (n == 0 || !fill(f)) return 0;
  size_t have = f->len - f->pos;
  size_t take = have < n ? have : n;
  memcpy(buf, f->buf + f->pos, take);
  return take;
}

int64_t dos_fsize(DosFile* f) {
  struct stat st;
  if (fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t dos_fpread(DosFile* f, void* buf, size_t n, int64_t offset) {
  unsigned char* out = static_cast<unsigned char*>(buf);
  size_t got = 0;
  while (got < n) {
    ssize_t r = dos_io_pread(f->fd, out + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0) {
      std::atomic_ref<bool>(f->read_error).store(true, std::memory_order_relaxed);
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(got);
}

size_t dos_fwrite(const void* buf, size_t size, size_t count, DosFile* f) {
  if (size == 0 || count == 0) return 0;
  size_t done = put_bytes(f, static_cast<const unsigned char*>(buf), size * count);
  return done / size;
}

size_t dos_fwrite_raw(const void* buf, size_t n, DosFile* f) {
  if (n == 0 || !start_writing(f)) return 0;
  return put_raw(f, static_cast<const unsigned char*>(buf), n);
}

int dos_fputs(const char* s, DosFile* f) {
  size_t n = strlen(s);
  if (n == 0) return 0;
  return put_bytes(f, reinterpret_cast<const unsigned char*>(s), n) == n ? 0 : DOS_EOF;
}

int dos_fprintf(DosFile* f, const char* fmt, ...) {
  char small[512];
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return -1;
  char* text = small;
  if (static_cast<size_t>(n) >= sizeof small) {
    text = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (!text) return -1;
    va_start(ap, fmt);
    vsnprintf(text, static_cast<size_t>(n) + 1, fmt, ap);
    va_end(ap);
  }
  size_t done = put_bytes(f, reinterpret_cast<unsigned char*>(text), static_cast<size_t>(n));
  if (text != small) free(text);
  return done == static_cast<size_t>(n) ? n : -1;
}

int dos_fseek(DosFile* f, long offset, int whence) {
  if (!flush_writes(f)) return -1;
  if (whence == SEEK_CUR && f->state == BUF_READING)
    offset -= static_cast<long>(f->raw_len - f->pos);
  f->pos = f->len = f->raw_len = 0;
  f->state = BUF_IDLE;
  if (lseek(f->fd, offset, whence) < 0) return -1;
  f->at_ctrl_z = false;
  return 0;
}

long dos_ftell(DosFile* f) {
  if (!flush_writes(f)) return -1;
  off_t here = lseek(f->fd, 0, SEEK_CUR);
  if (here < 0) return -1;
  if (f->state == BUF_READING) here -= static_cast<off_t>(f->raw_len - f->pos);
  return static_cast<long>(here);
}

int dos_fflush(DosFile* f) { return flush_writes(f) ? 0 : -1; }

int dos_fsync(DosFile* f) {
  if (!flush_writes(f)) return -1;
  return dos_io_fsync(f->fd) == 0 ? 0 : -1;
}

int dos_ferror(DosFile* f) { return f->read_error || f->write_error; }
