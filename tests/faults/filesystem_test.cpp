// Saves on real filesystems that refuse them: a read-only folder, a full disk, and a
// configuration on another filesystem than the current folder (the temporary file of
// its save goes beside it, never into the current folder). Each case that the machine cannot set up is skipped with a
// message. The read-only folder and the full disk are set up in a mount namespace of a
// child process (a read-only bind mount, a small tmpfs), which needs root.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "dos/dosfault.h"
#include "fault_sweep.h"
#include "inst_fixture.h"
#include "install/inst_main.h"
#include "programs/qvphone.h"
#include "scratch_dir.h"

namespace {

constexpr int SKIPPED = 77;

std::string sample(const char* name) {
  return read_bytes(std::string(QV_SOURCE_DIR) + "/examples/" + name);
}

// Runs body in a child process with a mount namespace of its own (mounts made there
// are gone when it ends). The child's exit status: body's result, or SKIPPED when the
// namespace cannot be had.
int in_mount_namespace(const std::function<int()>& body) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0) _exit(SKIPPED);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(SKIPPED);
    _exit(body());
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// qvphone on qv.fon in the current folder, its output into `printed` and its messages
// into `printed`.err; the exit status.
int qvphone_sort_and_save(const std::string& printed) {
  int in[2];
  if (pipe(in) != 0 || write(in[1], "1AS", 3) != 3) return -1;
  close(in[1]);
  dup2(in[0], 0);
  int out = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  int saved_err = dup(2);
  int err = open((printed + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(err, 2);
  int status = qvphone_sort_main("qv.fon");
  std::fflush(stdout);
  dup2(saved_err, 2);
  close(saved_err);
  return status;
}

// A read-only bind mount of the folder over itself, in the child only.
bool make_read_only(const std::string& folder) {
  return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

class FilesystemFaults : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    unsetenv("QVCFG");
    // The programs work in the scratch folder; results only collects what they print.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void TearDown() override {
    unsetenv("QVCFG");
    InstallTest::TearDown();
  }
  // qvinstall from its start: COM Parameter, Baud Rate from 2400 to 9600, End
  // Installation, Save Setup. Its messages into `printed`.
  int save_setup(const std::string& printed, std::vector<const char*> args = {}) {
    keys(main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN, K_DOWN, K_ENTER, K_ESC} +
         finish(true));
    args.insert(args.begin(), "qvinstall");
    std::fflush(stderr);
    int saved = dup(2);
    int out = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 2);
    close(out);
    int status = inst_main(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return status;
  }
  ScratchDir dir;
  ScratchDir results;
};

// The save changes the speed: its line, and the speed of the directory's entries.
const std::string CONFIG = "% modem\r\n  Baud = 2400   % speed\r\nParity=even\r\nPort=1\r\n";
const std::string SAVED = "% modem\r\n  Baud = 9600   % speed\r\nParity=even\r\nPort=1\r\n";

TEST_F(FilesystemFaults, AReadOnlyFolderKeepsEveryFile) {
  write_bytes(dir.path("qv.cfg"), CONFIG);
  write_bytes(dir.path("qv.fon"), sample("qv.fon"));
  write_bytes(dir.path("qv.mem"), sample("qv.mem"));
  const std::string folder = dir.path();
  const std::string install_out = results.path("install"), phone_out = results.path("phone");
  int status = in_mount_namespace([&] {
    if (!make_read_only(folder) || chdir(folder.c_str()) != 0) return SKIPPED;
    int install = save_setup(install_out);
    int phone = qvphone_sort_and_save(phone_out);
    return install * 16 + phone;
  });
  if (status == SKIPPED) GTEST_SKIP() << "no mount namespace here (needs root): read-only folder not tested";
  EXPECT_EQ(status / 16, 1) << "qvinstall's exit status";
  EXPECT_EQ(status % 16, QVPHONE_EXIT_SAVE_FAILED) << "qvphone's exit status";
  // Refused before anything is written, naming the configuration and its folder.
  EXPECT_EQ(read_bytes(install_out), "qvinstall: cannot save qv.cfg: cannot create qvcfg.$$$ in " +
                                         folder + ": Read-only file system\n");
  EXPECT_EQ(read_bytes(phone_out + ".err"),
            "Cannot save phone directory: qv.fon: cannot create a file in " + folder + ": Read-only file system\n");
  EXPECT_EQ(read_bytes(dir.path("qv.cfg")), CONFIG);
  EXPECT_EQ(read_bytes(dir.path("qv.fon")), sample("qv.fon"));
  EXPECT_EQ(read_bytes(dir.path("qv.mem")), sample("qv.mem"));
  EXPECT_EQ(folder_listing(folder), "qv.cfg qv.fon qv.mem");
}

TEST_F(FilesystemFaults, AFullDiskKeepsEveryFile) {
  const std::string folder = dir.path();
  const std::string out = results.path("out"), kept = results.path("kept");
  int status = in_mount_namespace([&] {
    // 24 KiB: the directory, its memo file and the configuration fit, a second copy of
    // the directory does not.
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=24k") != 0) return SKIPPED;
    if (chdir(folder.c_str()) != 0) return SKIPPED;
    write_bytes(folder + "/qv.cfg", CONFIG);
    write_bytes(folder + "/qv.fon", sample("qv.fon"));
    write_bytes(folder + "/qv.mem", sample("qv.mem"));
    int phone = qvphone_sort_and_save(out);
    int install = save_setup(out + "2");
    // The tmpfs goes with this process: what it held is copied out.
    for (const char* name : {"qv.cfg", "qv.fon", "qv.mem"}) {
      write_bytes(kept + "." + name, read_bytes(folder + "/" + name));
    }
    write_bytes(kept + ".listing", folder_listing(folder));
    return install * 16 + phone;
  });
  if (status == SKIPPED) GTEST_SKIP() << "no mount namespace here (needs root): full disk not tested";
  EXPECT_EQ(status % 16, QVPHONE_EXIT_SAVE_FAILED) << "qvphone's exit status";
  EXPECT_EQ(read_bytes(out + ".err"), "Cannot save phone directory: qv.fon: No space left on device\n");
  // qvinstall's new configuration fits; the new directory beside the old does not, and
  // the two are saved together.
  EXPECT_EQ(status / 16, 1) << "qvinstall's exit status";
  EXPECT_EQ(read_bytes(out + "2"),
            "Cannot create phone directory: qv.fon: No space left on device\n"
            "qvinstall: qv.cfg was not saved either: the two are saved together\n");
  EXPECT_EQ(read_bytes(kept + ".qv.cfg"), CONFIG);
  EXPECT_EQ(read_bytes(kept + ".qv.fon"), sample("qv.fon"));
  EXPECT_EQ(read_bytes(kept + ".qv.mem"), sample("qv.mem"));
  EXPECT_EQ(read_bytes(kept + ".listing"), "qv.cfg qv.fon qv.mem");
}

// The first folder of the candidates that lies on another filesystem than the scratch
// folder, or "".
std::string other_filesystem(const std::string& here) {
  struct stat a, b;
  if (stat(here.c_str(), &a) != 0) return "";
  for (const char* candidate : {"/dev/shm", "/run/user", "/run"}) {
    if (stat(candidate, &b) == 0 && S_ISDIR(b.st_mode) && b.st_dev != a.st_dev &&
        access(candidate, W_OK) == 0) {
      return candidate;
    }
  }
  return "";
}

TEST_F(FilesystemFaults, AConfigurationOnAnotherFilesystemIsReplacedWhole) {
  std::string base = other_filesystem(dir.path());
  if (base.empty()) GTEST_SKIP() << "no writable folder on another filesystem than " << dir.path();
  char pattern[] = "qvother.XXXXXX";
  std::string other = base + "/" + pattern;
  ASSERT_NE(mkdtemp(other.data()), nullptr);
  const std::string cfg = other + "/qv.cfg";
  const std::string out = results.path("out");
  setenv("QVCFG", cfg.c_str(), 1);

  // The temporary file goes beside the configuration, on its filesystem, and never into
  // the current folder; a write failing there keeps the old file.
  write_bytes(cfg, CONFIG);
  dos_fault_set(DOS_FAULT_WRITE, 10);
  int failed = save_setup(out);
  dos_fault_clear();
  EXPECT_EQ(failed, 1);
  char real_other[PATH_MAX];
  ASSERT_NE(realpath(other.c_str(), real_other), nullptr);
  EXPECT_EQ(read_bytes(out), "qvinstall: cannot save " + cfg + ": cannot write qvcfg.$$$ in " +
                                 real_other + ": No space left on device\n");
  EXPECT_EQ(read_bytes(cfg), CONFIG);
  EXPECT_EQ(folder_listing(other), "qv.cfg");
  EXPECT_EQ(folder_listing(dir.path()), "");

  InstallTest::TearDown();
  InstallTest::SetUp();
  int saved = save_setup(out);
  EXPECT_EQ(saved, 0) << read_bytes(out);
  EXPECT_EQ(read_bytes(cfg), SAVED);
  EXPECT_EQ(folder_listing(other), "qv.cfg");
  EXPECT_EQ(folder_listing(dir.path()), "qv.fon");
  std::filesystem::remove_all(other);
}

}  // namespace
