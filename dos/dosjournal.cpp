// The journal of a change of several files: written before the first rename, removed
// after the last, and read by the next program when a change was cut short.
#include "dos/dosjournal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dosio.h"
#include "dos/dossignal.h"

namespace {

constexpr char HEADER[] = "qvtools journal 1\n";
constexpr char TRAILER[] = "end\n";
constexpr size_t JOURNAL_MAX = sizeof HEADER + DOS_JOURNAL_FILES * 2 * DOS_SAVE_PATH_MAX + sizeof TRAILER;

void sync_folder_of(const char* path) {
  char folder[DOS_SAVE_PATH_MAX];
  const char* slash = std::strrchr(path, '/');
  if (!slash) {
    std::snprintf(folder, sizeof folder, ".");
  } else {
    std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash == path ? 1 : slash - path), path);
  }
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Target and temporary file of each save, each path ended by a NUL, between a header
// line and a trailer line: a journal cut short by a power loss lacks the trailer. It is
// readable by all, so that a program run by another user than the one cut short (a
// save under sudo) can still finish the change rather than take it for a torn one.
bool write_journal(DosSave* const* saves, int n, const char* journal) {
  static char text[JOURNAL_MAX];
  size_t len = 0;
  auto add = [&](const char* s, size_t k) {
    std::memcpy(text + len, s, k);
    len += k;
  };
  add(HEADER, sizeof HEADER - 1);
  for (int i = 0; i < n; i++) {
    add(saves[i]->target, std::strlen(saves[i]->target) + 1);
    add(saves[i]->temp_path, std::strlen(saves[i]->temp_path) + 1);
  }
  add(TRAILER, sizeof TRAILER - 1);
  int fd = open(journal, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, text, len) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(journal);
    return false;
  }
  sync_folder_of(journal);
  return true;
}

void remove_journal(const char* journal) {
  int saved = errno;
  unlink(journal);
  sync_folder_of(journal);
  errno = saved;
}

}  // namespace

int dos_journal_path(const char* dos_path, char* out, size_t size) {
  int hops = 0;
  if (dos_save_target(dos_path, out, size, &hops) != 0) return -1;
  size_t len = std::strlen(out);
  if (len + sizeof ".journal" > size) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(out + len, ".journal", sizeof ".journal");
  return 0;
}

int dos_save_commit_all(DosSave* const* saves, int n, const char* journal, int* failed) {
  dos_signals_hold();
  auto give_up = [&](int from) {
    int saved = errno;
    for (int i = from; i < n; i++) dos_save_abort(saves[i]);
    errno = saved;
  };
  *failed = 0;
  for (int i = 0; i < n; i++) {
    if (saves[i]->file && dos_save_ready(saves[i]) != 0) {
      *failed = i;
      give_up(0);
      dos_signals_release();
      return -1;
    }
  }
  bool journaled = journal && n > 1;
  if (journaled && !write_journal(saves, n, journal)) {
    give_up(0);
    dos_signals_release();
    return -1;
  }
  int result = 0;
  for (int i = 0; i < n && result == 0; i++) {
    if (dos_save_rename(saves[i]) != 0) {
      *failed = i;
      give_up(i + 1);
      result = -1;
    }
  }
  if (journaled) remove_journal(journal);
  dos_signals_release();
  return result;
}

namespace {

struct Entry {
  char target[DOS_SAVE_PATH_MAX];
  char temp[DOS_SAVE_PATH_MAX];
};

// The journal's entries; false for a journal that is not whole (cut short before any
// rename began: the renames wait for it to be synced).
bool read_journal(const char* journal, Entry* entries, int* count) {
  static char text[JOURNAL_MAX];
  int fd = open(journal, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t len = read(fd, text, sizeof text);
  close(fd);
  size_t h = sizeof HEADER - 1, t = sizeof TRAILER - 1;
  if (len < static_cast<ssize_t>(h + t)) return false;
  size_t n = static_cast<size_t>(len);
  if (std::memcmp(text, HEADER, h) != 0 || std::memcmp(text + n - t, TRAILER, t) != 0) return false;
  *count = 0;
  size_t at = h;
  while (at < n - t && *count < DOS_JOURNAL_FILES) {
    char* field[2] = {entries[*count].target, entries[*count].temp};
    for (char* out : field) {
      const char* end = static_cast<const char*>(std::memchr(text + at, '\0', n - t - at));
      if (!end || static_cast<size_t>(end - (text + at)) >= DOS_SAVE_PATH_MAX) return false;
      std::memcpy(out, text + at, static_cast<size_t>(end - (text + at)) + 1);
      at = static_cast<size_t>(end - text) + 1;
    }
    ++*count;
  }
  return at == n - t && *count > 0;
}

bool there(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

DosJournalReport dos_journal_recover(const char* journal) {
  DosJournalReport r{};
  struct stat st;
  if (lstat(journal, &st) != 0) return r;
  Entry entries[DOS_JOURNAL_FILES];
  int count = 0;
  if (!read_journal(journal, entries, &count)) {
    remove_journal(journal);
    return r;
  }
  r.files = count;
  for (int i = 0; i < count; i++) std::memcpy(r.targets[i], entries[i].target, DOS_SAVE_PATH_MAX);
  int first_left = 0;
  while (first_left < count && !there(entries[first_left].temp)) first_left++;
  if (first_left == 0) {
    for (int i = 0; i < count; i++) unlink(entries[i].temp);
    r.outcome = DOS_JOURNAL_ROLLED_BACK;
  } else {
    r.outcome = DOS_JOURNAL_FINISHED;
    for (int i = first_left; i < count; i++) {
      if (rename(entries[i].temp, entries[i].target) != 0) {
        int saved = errno;
        for (int j = i; j < count; j++) unlink(entries[j].temp);
        r.outcome = DOS_JOURNAL_FAILED;
        r.renamed = i;
        errno = saved;
        break;
      }
      sync_folder_of(entries[i].target);
    }
  }
  remove_journal(journal);
  return r;
}

namespace {

DosSave group[DOS_JOURNAL_FILES];
int group_count = 0;
bool group_open = false;

}  // namespace

void dos_save_group_begin() {
  group_open = true;
  group_count = 0;
}

bool dos_save_deferring() { return group_open; }

int dos_save_defer(DosSave* save) {
  if (group_count == DOS_JOURNAL_FILES) {
    dos_save_abort(save);
    errno = EINVAL;
    return -1;
  }
  group[group_count++] = *save;
  // The group owns the temporary file now; the caller's record keeps only the names.
  save->temp_path[0] = '\0';
  save->lock_fd = -1;
  save->holding = false;
  return 0;
}

int dos_save_group_end(const char* journal, int* failed) {
  group_open = false;
  DosSave* saves[DOS_JOURNAL_FILES];
  for (int i = 0; i < group_count; i++) saves[i] = &group[i];
  int n = group_count;
  group_count = 0;
  return dos_save_commit_all(saves, n, journal, failed);
}

void dos_save_group_abort() {
  group_open = false;
  for (int i = 0; i < group_count; i++) dos_save_abort(&group[i]);
  group_count = 0;
}
