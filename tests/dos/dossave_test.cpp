#include "dos/dossave.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "dos/dosfault.h"
#include "scratch.h"

namespace {

TEST(DosSave, CommitReplacesTheTargetInOneStep) {
  Scratch s;
  write_file(s.path("qv.cfg"), "old\r\n");
  chmod(s.path("qv.cfg").c_str(), 0640);
  DosSave save;
  ASSERT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "w"), 0);
  EXPECT_EQ(read_file(s.path("qv.cfg")), "old\r\n");  // untouched while writing
  dos_fputs("new\n", save.file);
  EXPECT_EQ(dos_save_commit(&save), 0);
  EXPECT_EQ(read_file(s.path("qv.cfg")), "new\r\n");
  EXPECT_EQ(list_dir(s.dir), "qv.cfg ");
  struct stat st;
  stat(s.path("qv.cfg").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the permissions stay

  ASSERT_EQ(dos_save_begin(&save, s.path("fresh.fon").c_str(), "wb"), 0);
  dos_fputs("a\n", save.file);
  EXPECT_EQ(dos_save_commit(&save), 0);
  EXPECT_EQ(read_file(s.path("fresh.fon")), "a\n");
}

TEST(DosSave, SavingThroughALinkKeepsTheLink) {
  Scratch s;
  std::filesystem::create_directory(s.path("real"));
  write_file(s.path("real/qv.cfg"), "old");
  ASSERT_EQ(symlink((s.dir + "/real/qv.cfg").c_str(), s.path("link.cfg").c_str()), 0);
  DosSave save;
  ASSERT_EQ(dos_save_begin(&save, s.path("link.cfg").c_str(), "wb"), 0);
  dos_fputs("new", save.file);
  ASSERT_EQ(dos_save_commit(&save), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(s.path("link.cfg")));
  EXPECT_EQ(read_file(s.path("real/qv.cfg")), "new");
}

// Every failure leaves the old bytes and no temporary file.
TEST(DosSave, FailuresKeepTheOldFile) {
  struct Case {
    const char* name;
    DosFaultOp op;
    long count;
    bool begin_fails;
  };
  const Case cases[] = {
      {"temp cannot be created", DOS_FAULT_OPEN, 0, true},
      {"disk full part way", DOS_FAULT_WRITE, 70000, false},
      {"disk full at once", DOS_FAULT_WRITE, 0, false},
      {"sync fails", DOS_FAULT_SYNC, 0, false},
      {"rename fails", DOS_FAULT_RENAME, 0, false},
  };
  std::string big(100000, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    write_file(s.path("qv.cfg"), "old bytes\r\n");
    dos_fault_set(c.op, c.count);
    DosSave save;
    if (c.begin_fails) {
      EXPECT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "w"), -1);
    } else {
      ASSERT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "w"), 0);
      dos_fputs(big.c_str(), save.file);
      EXPECT_EQ(dos_save_commit(&save), -1);
    }
    EXPECT_EQ(read_file(s.path("qv.cfg")), "old bytes\r\n");
    EXPECT_EQ(list_dir(s.dir), "qv.cfg ");
  }
}

// Ready saves have done every write and sync: the targets change only at the commits,
// each of which is one rename.
TEST(DosSave, ReadySavesLeaveOnlyTheRename) {
  Scratch s;
  write_file(s.path("a.fon"), "old a");
  write_file(s.path("a.mem"), "old m");
  DosSave a, m;
  ASSERT_EQ(dos_save_begin(&a, s.path("a.fon").c_str(), "wb"), 0);
  ASSERT_EQ(dos_save_begin(&m, s.path("a.mem").c_str(), "wb"), 0);
  dos_fputs("new a", a.file);
  dos_fputs("new m", m.file);
  ASSERT_EQ(dos_save_ready(&a), 0);
  ASSERT_EQ(dos_save_ready(&m), 0);
  EXPECT_EQ(a.file, nullptr);
  EXPECT_EQ(read_file(s.path("a.fon")), "old a");
  dos_fault_set(DOS_FAULT_RENAME, 1);  // the second rename fails
  EXPECT_EQ(dos_save_commit(&a), 0);
  EXPECT_EQ(dos_save_commit(&m), -1);
  dos_fault_clear();
  EXPECT_EQ(read_file(s.path("a.fon")), "new a");
  EXPECT_EQ(read_file(s.path("a.mem")), "old m");
  EXPECT_EQ(list_dir(s.dir), "a.fon a.mem ");

  dos_fault_set(DOS_FAULT_SYNC, 0);
  ASSERT_EQ(dos_save_begin(&a, s.path("a.fon").c_str(), "wb"), 0);
  dos_fputs("newer", a.file);
  EXPECT_EQ(dos_save_ready(&a), -1);
  dos_fault_clear();
  EXPECT_EQ(dos_save_commit(&a), -1);  // nothing left to rename
  EXPECT_EQ(read_file(s.path("a.fon")), "new a");
  EXPECT_EQ(list_dir(s.dir), "a.fon a.mem ");
}

TEST(DosSave, AbortAndBadRequests) {
  Scratch s;
  write_file(s.path("qv.cfg"), "old");
  DosSave save;
  ASSERT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "wb"), 0);
  dos_fputs("half", save.file);
  dos_save_abort(&save);
  EXPECT_EQ(read_file(s.path("qv.cfg")), "old");
  EXPECT_EQ(list_dir(s.dir), "qv.cfg ");

  EXPECT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "r"), -1);
  EXPECT_EQ(dos_save_begin(&save, (s.dir + "/none/qv.cfg").c_str(), "w"), -1);
  unsetenv("QV_DRIVE_Y");
  EXPECT_EQ(dos_save_begin(&save, "Y:\\qv.cfg", "w"), -1);
  EXPECT_EQ(list_dir(s.dir), "qv.cfg ");
}

}  // namespace
