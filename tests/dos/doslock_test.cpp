// The locks on files a program will save: held against other processes across the
// save that replaces the file, and released when the holder ends.
#include "dos/doslock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "dos/dossave.h"
#include "scratch.h"

namespace {

// A child that takes the lock, tells the parent, saves the file (which replaces it by
// a rename) when the parent says so, and ends when told again.
struct Holder {
  pid_t pid;
  int to_child, from_child;
};

Holder hold(const std::string& path) {
  int down[2], up[2];
  EXPECT_EQ(pipe(down), 0);
  EXPECT_EQ(pipe(up), 0);
  pid_t pid = fork();
  if (pid == 0) {
    char c;
    bool held = dos_lock_take(path.c_str(), 0);
    if (write(up[1], held ? "h" : "n", 1) != 1 || read(down[0], &c, 1) != 1) _exit(1);
    DosSave save;
    if (dos_save_begin(&save, path.c_str(), "wb") != 0 || dos_fputs("saved", save.file) < 0 || dos_save_commit(&save) != 0)
      _exit(2);
    if (write(up[1], "s", 1) != 1 || read(down[0], &c, 1) != 1) _exit(3);
    _exit(0);
  }
  close(down[0]);
  close(up[1]);
  return {pid, down[1], up[0]};
}

char next_word(const Holder& h) {
  char c = 0;
  EXPECT_EQ(read(h.from_child, &c, 1), 1);
  return c;
}

TEST(DosLock, HeldAcrossTheSaveThatReplacesTheFile) {
  Scratch s;
  write_file(s.path("qv.fon"), "old");
  Holder h = hold(s.path("qv.fon"));
  ASSERT_EQ(next_word(h), 'h');
  // Each check runs in a child of its own: a process's own locks never stand in its way.
  auto other_gets_it = [&] {
    pid_t pid = fork();
    if (pid == 0) _exit(dos_lock_take(s.path("qv.fon").c_str(), 0) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_FALSE(other_gets_it());
  ASSERT_EQ(write(h.to_child, "g", 1), 1);
  ASSERT_EQ(next_word(h), 's');
  EXPECT_EQ(read_file(s.path("qv.fon")), "saved");
  EXPECT_FALSE(other_gets_it()) << "the new file is not held";
  ASSERT_EQ(write(h.to_child, "e", 1), 1);
  int status = 0;
  waitpid(h.pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(other_gets_it()) << "the lock outlived its holder";
  EXPECT_EQ(list_dir(s.dir), "qv.fon ");
}

// A file that is not there yet is nothing to wait for.
TEST(DosLock, MissingFileIsHeldAtOnce) {
  Scratch s;
  EXPECT_TRUE(dos_lock_take(s.path("new.fon").c_str(), 0));
  EXPECT_EQ(list_dir(s.dir), "");
}

}  // namespace
