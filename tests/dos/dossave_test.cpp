/*
 * Drives the save layer through its life: a begin opens a temporary file for a target, the test
 * writes to the save's stream, and commit renames the result over the target or abort drops it. An
 * optional ready step does the writes and the sync ahead of the rename, so that several saves can
 * be committed close together. Tests work in a Scratch folder and judge a save by the target's
 * bytes and by the folder's listing, where a leftover temporary file would show. Failures come
 * from faults armed in the dos layer, from file permissions, or from targets that are not regular
 * files.
 */
#include "dos/dossave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "dos/dosfail.h"
#include "dos/dosfault.h"
#include "plain_user.h"
#include "scratch.h"

namespace {

constexpr uid_t NOBODY = PLAIN_USER;

// A scratch folder that the plain user may write.
void open_to_all(const std::string& dir) { chmod(dir.c_str(), 0777); }

TEST(DosSave, CommitReplacesTheTargetInOneStep) {
  Scratch s;
  write_file(s.path("qv.cfg"), "old\r\n");
  // 0640 is neither the 0644 a new file usually gets nor the 0600 common for temporary files, so
  // the mode check below passes because the mode was carried over.
  chmod(s.path("qv.cfg").c_str(), 0640);
  DosSave save;
  ASSERT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "w"), 0);
  EXPECT_EQ(read_file(s.path("qv.cfg")), "old\r\n");  // untouched while writing
  // Mode "w" writes text the DOS way: the 4 bytes "new\n" reach the disk as the 5 bytes "new\r\n".
  // The "wb" save further down keeps "a\n" as it is.
  dos_fputs("new\n", save.file);
  EXPECT_EQ(dos_save_commit(&save), 0);
  EXPECT_EQ(read_file(s.path("qv.cfg")), "new\r\n");
  // list_dir puts a space after each name, so "qv.cfg " means exactly one file; a temporary file
  // left behind would add a second name.
  EXPECT_EQ(list_dir(s.dir), "qv.cfg ");
  struct stat st;
  stat(s.path("qv.cfg").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the permissions stay

  // The same DosSave may be begun again once its commit is done, and the target need not exist
  // yet.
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
  // A rename onto link.cfg itself would put a regular file in the link's place, so the save has to
  // find the file behind the link and replace that one.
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
    // Tells which call has to report the fault: begin when the temporary file cannot be opened,
    // otherwise commit.
    bool begin_fails;
  };
  const Case cases[] = {
      {"temp cannot be created", DOS_FAULT_OPEN, 0, true},
      {"disk full part way", DOS_FAULT_WRITE, 70000, false},
      {"disk full at once", DOS_FAULT_WRITE, 0, false},
      {"sync fails", DOS_FAULT_SYNC, 0, false},
      {"rename fails", DOS_FAULT_RENAME, 0, false},
  };
  // Large enough to pass the 70000-byte fault point with 30000 bytes to spare, and without a
  // newline, so that mode "w" adds no bytes.
  std::string big(100000, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    write_file(s.path("qv.cfg"), "old bytes\r\n");
    // Armed after the old file is written and before begin, so that the open fault strikes inside
    // begin. The Scratch destructor clears it at the end of each round.
    dos_fault_set(c.op, c.count);
    DosSave save;
    if (c.begin_fails) {
      EXPECT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "w"), -1);
    } else {
      ASSERT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "w"), 0);
      dos_fputs(big.c_str(), save.file);
      // The result of dos_fputs is not looked at: commit must report a write that failed earlier,
      // as well as a failed sync or rename.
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
  // Ready has closed the stream, so nothing more can be written to this save; commit or abort is
  // what remains.
  EXPECT_EQ(a.file, nullptr);
  EXPECT_EQ(read_file(s.path("a.fon")), "old a");
  // The count is the number of calls let through first: with 1, the rename of a succeeds and that
  // of m fails. The two targets then differ in age, since each commit stands alone.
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
  // The fault is already cleared, so this -1 comes from the save itself: a failed ready has
  // dropped the temporary file, and a later commit must not touch the target.
  EXPECT_EQ(dos_save_commit(&a), -1);  // nothing left to rename
  EXPECT_EQ(read_file(s.path("a.fon")), "new a");
  EXPECT_EQ(list_dir(s.dir), "a.fon a.mem ");
}

// A file the user may not write is not replaced, though the folder would allow it;
// dos_save_check says so without writing anything.
TEST(DosSave, ReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  Scratch s;
  // With the folder open to all, the plain user could create a temporary file and rename it, so a
  // refusal can come only from the file's own mode 0444.
  open_to_all(s.dir);
  write_file(s.path("qv.cfg"), "old");
  chmod(s.path("qv.cfg").c_str(), 0444);
  std::string path = s.path("qv.cfg");
  // Results 1 to 3 tell which step went wrong, since a forked child can hand back no more than its
  // exit status.
  int result = as_plain_user([&] {
    if (dos_save_check(path.c_str()) != -1 || errno != DOS_EREADONLY) return 1;
    DosSave save;
    if (dos_save_begin(&save, path.c_str(), "w") != -1) return 2;
    if (errno != DOS_EREADONLY || save.failed != DOS_SAVE_TARGET) return 3;
    return 0;
  });
  ASSERT_NE(result, PLAIN_USER_UNAVAILABLE) << "cannot run as a plain user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_file(s.path("qv.cfg")), "old");
  EXPECT_EQ(list_dir(s.dir), "qv.cfg ");
  if (geteuid() == 0) {  // root may write any file: the check lets it save
    EXPECT_EQ(dos_save_check(path.c_str()), 0);
  }
}

TEST(DosSave, CheckNamesWhatStandsInTheWay) {
  Scratch s;
  open_to_all(s.dir);
  std::filesystem::create_directory(s.path("locked"));
  chmod(s.path("locked").c_str(), 0555);
  std::filesystem::create_directory(s.path("dir"));
  write_file(s.path("file"), "x");
  write_file(s.path("ok.cfg"), "x");
  // Without this variable drive Q: leads nowhere, which the last case expects to see as ENOENT.
  unsetenv("QV_DRIVE_Q");
  struct Case {
    std::string path;
    int err;  // 0: a save may go ahead
  };
  const Case cases[] = {
      {s.path("ok.cfg"), 0},
      {s.path("new.cfg"), 0},
      {s.path("OK.CFG"), 0},
      {s.path("none/qv.cfg"), ENOENT},
      {s.path("file/qv.cfg"), ENOTDIR},
      {s.path("locked/qv.cfg"), EACCES},
      {"Q:\\qv.cfg", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The errno value itself is the result. Run as root, EACCES (13 on Linux) leaves the child as
    // exit status 113 and comes back as 13.
    int result = as_plain_user([&] {
      errno = 0;
      int r = dos_save_check(c.path.c_str());
      return r == 0 ? 0 : errno;
    });
    EXPECT_EQ(result, c.err);
  }
  // new.cfg is missing from the list although its check passed: checking creates nothing.
  EXPECT_EQ(list_dir(s.dir), "dir file locked ok.cfg ");
}

// The replaced file keeps its owner and group (root may set them).
TEST(DosSave, NewFileKeepsTheOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
  Scratch s;
  write_file(s.path("qv.fon"), "old");
  ASSERT_EQ(chown(s.path("qv.fon").c_str(), NOBODY, NOBODY), 0);
  chmod(s.path("qv.fon").c_str(), 0640);
  DosSave save;
  ASSERT_EQ(dos_save_begin(&save, s.path("qv.fon").c_str(), "wb"), 0);
  dos_fputs("new", save.file);
  ASSERT_EQ(dos_save_commit(&save), 0);
  struct stat st;
  ASSERT_EQ(stat(s.path("qv.fon").c_str(), &st), 0);
  // Root runs this test, so a new file would belong to uid 0 unless the save hands it over to the
  // old owner.
  EXPECT_EQ(st.st_uid, NOBODY);
  EXPECT_EQ(st.st_gid, NOBODY);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(read_file(s.path("qv.fon")), "new");
}

// A name of the caller's is taken beside the target; a file of that name is left alone.
TEST(DosSave, NamedTemporaryFileBesideTheTargetNeverOverAnother) {
  Scratch s;
  std::filesystem::create_directory(s.path("cfg"));
  write_file(s.path("cfg/qv.cfg"), "old");
  DosSave save;
  ASSERT_EQ(dos_save_begin_named(&save, s.path("cfg/qv.cfg").c_str(), "w", "qvcfg.$$$"), 0);
  // The temporary path and its folder are filled in by begin, so a caller can name them in a
  // message before anything is committed.
  EXPECT_EQ(std::string(save.temp_path), s.path("cfg/qvcfg.$$$"));
  EXPECT_EQ(std::string(save.folder), s.path("cfg"));
  dos_save_abort(&save);
  EXPECT_EQ(list_dir(s.path("cfg")), "qv.cfg ");

  write_file(s.path("cfg/qvcfg.$$$"), "the user's own");
  // A taken name does not make begin fail: it falls back to the wanted name followed by a dot and
  // a further ending.
  ASSERT_EQ(dos_save_begin_named(&save, s.path("cfg/qv.cfg").c_str(), "w", "qvcfg.$$$"), 0);
  // rfind with position 0 tests for a prefix; the ending after the dot is left open.
  EXPECT_EQ(std::string(save.temp_path).rfind(s.path("cfg/qvcfg.$$$."), 0), 0u) << save.temp_path;
  EXPECT_EQ(s.path("cfg/") + save.temp_name, save.temp_path);
  dos_fputs("new\n", save.file);
  ASSERT_EQ(dos_save_commit(&save), 0);
  EXPECT_EQ(read_file(s.path("cfg/qv.cfg")), "new\r\n");
  EXPECT_EQ(read_file(s.path("cfg/qvcfg.$$$")), "the user's own");
  EXPECT_EQ(list_dir(s.path("cfg")), "qv.cfg qvcfg.$$$ ");

  // The folder cannot take the temporary file: the step says so.
  dos_fault_set(DOS_FAULT_OPEN, 0);
  EXPECT_EQ(dos_save_begin_named(&save, s.path("cfg/qv.cfg").c_str(), "w", "qvcfg.$$$"), -1);
  // DOS_SAVE_TEMP sets this apart from a refusal of the target itself, which gives
  // DOS_SAVE_TARGET.
  EXPECT_EQ(save.failed, DOS_SAVE_TEMP);
  dos_fault_clear();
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

  // Three refusals: a mode that does not write, a folder that does not exist, and a drive with no
  // folder set for it. The listing after them shows that none left a file.
  EXPECT_EQ(dos_save_begin(&save, s.path("qv.cfg").c_str(), "r"), -1);
  EXPECT_EQ(dos_save_begin(&save, (s.dir + "/none/qv.cfg").c_str(), "w"), -1);
  unsetenv("QV_DRIVE_Y");
  EXPECT_EQ(dos_save_begin(&save, "Y:\\qv.cfg", "w"), -1);
  EXPECT_EQ(list_dir(s.dir), "qv.cfg ");
}

}  // namespace

// A socket bound at path (closed again: the name stays), for the table below.
bool make_socket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a short fixed array (108 bytes on Linux) and snprintf would cut a longer path; a
  // scratch path such as /tmp/qv-dos-XXXXXX/socket takes 25.
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  // It is bind that creates the name in the folder; the socket need not listen for the checks to
  // find it.
  bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

// Only a regular file, or nothing, is replaced; through links the file they end at
// counts. Nothing is opened to find out, so a FIFO never blocks the check.
TEST(DosSave, OnlyRegularFilesAreReplaced) {
  Scratch s;
  ASSERT_EQ(mkfifo(s.path("fifo").c_str(), 0644), 0);
  ASSERT_TRUE(make_socket(s.path("socket")));
  std::filesystem::create_directory(s.path("folder"));
  write_file(s.path("plain"), "old");
  // Each link is named after the last part of its target: "/dev/null" gives to-null, "gone/qv.fon"
  // gives to-qv.fon. Relative targets are resolved from the link's own folder, here the scratch
  // folder.
  for (const char* to : {"/dev/null", "fifo", "socket", "folder", "plain", "missing", "gone/qv.fon"})
    ASSERT_EQ(symlink(to, s.path(std::string("to-") + (std::strchr(to, '/') ? std::strrchr(to, '/') + 1 : to)).c_str()), 0);
  ASSERT_EQ(symlink("to-fifo", s.path("to-to-fifo").c_str()), 0);
  struct Case {
    std::string path;
    int err;  // 0: a save may go ahead
  };
  // Two dangling links differ: to-missing points into an existing folder, so a save can create the
  // file, while the folder gone of to-qv.fon does not exist.
  const Case cases[] = {
      {"/dev/null", DOS_ENOTREG},         {s.path("fifo"), DOS_ENOTREG},
      {s.path("socket"), DOS_ENOTREG},    {s.path("folder"), DOS_ENOTREG},
      {s.path("to-null"), DOS_ENOTREG},   {s.path("to-fifo"), DOS_ENOTREG},
      {s.path("to-socket"), DOS_ENOTREG}, {s.path("to-folder"), DOS_ENOTREG},
      {s.path("to-to-fifo"), DOS_ENOTREG}, {s.path("to-qv.fon"), DOS_ELINKFOLDER},
      {s.path("to-plain"), 0},            {s.path("to-missing"), 0},
      {s.path("plain"), 0},               {s.path("new"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    // Both checks and the begin below must agree on each path, so that a save approved beforehand
    // is not refused for its kind of target later.
    EXPECT_EQ(dos_save_target_check(c.path.c_str()) == 0 ? 0 : errno, c.err);
    EXPECT_EQ(dos_save_check(c.path.c_str()) == 0 ? 0 : errno, c.err);
    if (c.err == DOS_ELINKFOLDER) {
      // The text names the link's target, which the error number cannot carry, so it has to be
      // asked for right after the failing check.
      EXPECT_STREQ(dos_strerror(c.err), "a symbolic link to gone/qv.fon, whose folder does not exist");
    }
    DosSave save;
    errno = 0;
    int begun = dos_save_begin(&save, c.path.c_str(), "wb");
    EXPECT_EQ(begun == 0 ? 0 : errno, c.err);
    if (begun == 0) {
      dos_fputs("new", save.file);
      ASSERT_EQ(dos_save_commit(&save), 0);
    }
  }
  // The links stay links, the dangling one to a folder that exists now names a file.
  EXPECT_TRUE(std::filesystem::is_symlink(s.path("to-missing")));
  // The save through the dangling link created the file it names and left the link in place.
  EXPECT_EQ(read_file(s.path("missing")), "new");
  EXPECT_EQ(read_file(s.path("plain")), "new");
  EXPECT_TRUE(std::filesystem::is_fifo(s.path("fifo")));
  EXPECT_TRUE(std::filesystem::is_socket(s.path("socket")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // The complete listing shows that no temporary file remains, that refused targets are still
  // there, and that the folder gone was not created.
  EXPECT_EQ(list_dir(s.dir),
            "fifo folder missing new plain socket to-fifo to-folder to-missing to-null to-plain to-qv.fon "
            "to-socket to-to-fifo ");
}
