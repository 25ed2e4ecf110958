// What the saving programs do with files that are not what they should be: devices,
// FIFOs, sockets, folders and links in the place of a file they save, directories of
// fewer records, text with CR line ends, memo lines they cannot read; and with a file
// another program holds. Run as built, as a user runs them.
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/programs/run_program.h"
#include "tests/term/pty_job.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string sample(const char* name) { return read_file(std::string(QV_SOURCE_DIR) + "/examples/" + name); }

class SaveTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qvtargets-test.XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void samples() {
    for (const char* name : {"qv.cfg", "qv.fon", "qv.mem"}) write_file(path(name), sample(name));
  }
  ProgramRun run(const std::string& program, const std::vector<std::string>& args, const std::string& input = "") {
    return run_program(program, args, input, dir_);
  }
  std::string dir_;
};

// What stands at a file's place: made in the folder under `name`.
enum Kind { DEVICE, FIFO, SOCKET, FOLDER, LINK_TO_DEVICE, LINK_TO_FIFO, LINK_TO_FOLDER, DANGLING_NO_FOLDER };

const char* kind_name(Kind k) {
  const char* names[] = {"device", "FIFO", "socket", "folder", "link to a device", "link to a FIFO", "link to a folder",
                         "link into a missing folder"};
  return names[k];
}

void make(Kind k, const std::string& at) {
  switch (k) {
    case DEVICE:
      // Root makes a null device of its own; for another user the system's stands in,
      // through a link.
      if (mknod(at.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
        ASSERT_EQ(symlink("/dev/null", at.c_str()), 0);
      }
      break;
    case FIFO: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
    case SOCKET: {
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", at.c_str());
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
      close(fd);
      break;
    }
    case FOLDER: fs::create_directory(at); break;
    case LINK_TO_DEVICE: ASSERT_EQ(symlink("/dev/null", at.c_str()), 0); break;
    case LINK_TO_FIFO:
      ASSERT_EQ(mkfifo((at + ".fifo").c_str(), 0644), 0);
      ASSERT_EQ(symlink((at + ".fifo").c_str(), at.c_str()), 0);
      break;
    case LINK_TO_FOLDER:
      fs::create_directory(at + ".dir");
      ASSERT_EQ(symlink((at + ".dir").c_str(), at.c_str()), 0);
      break;
    case DANGLING_NO_FOLDER: ASSERT_EQ(symlink("/nonexistent-share/qv", at.c_str()), 0); break;
  }
}

// The kind of what stands at a path, to see that nothing replaced it.
std::string kind_of(const std::string& path) {
  fs::file_status s = fs::symlink_status(path);
  if (fs::is_symlink(s)) return "link";
  if (fs::is_character_file(s)) return "device";
  if (fs::is_fifo(s)) return "fifo";
  if (fs::is_socket(s)) return "socket";
  if (fs::is_directory(s)) return "folder";
  return fs::is_regular_file(s) ? "file" : "none";
}

struct Form {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  const char* input;
  const char* file;  // the file the odd thing stands in for
  int status;
  const char* stem;  // the message's words before the path
};

// Each saving form, with each odd thing in the place of each file it saves, refuses it
// before reading anything (a FIFO would hang the program) and replaces nothing; a form
// that only reads refuses to read it.
TEST_F(SaveTargets, OnlyRegularFilesAreReadAndReplaced) {
  const std::string csv = "number,name\r\n3,Renamed\r\n";
  const Form forms[] = {
      {"qvinstall --set, directory", "qvinstall", {"--set", "Baud=9600", "qv.cfg", "qv.fon"}, "", "qv.fon", 1,
       "qvinstall: cannot save "},
      {"qvinstall --set, configuration", "qvinstall", {"--set", "Baud=9600", "qv.cfg", "qv.fon"}, "", "qv.cfg", 1,
       "qvinstall: cannot save "},
      {"sort, directory", "qvphone", {"qv.fon"}, "1aS", "qv.fon", 3, "Cannot save phone directory: "},
      {"sort, memo file", "qvphone", {"qv.fon"}, "1aS", "qv.mem", 3, "Cannot save memo file: "},
      {"--import, directory", "qvphone", {"--import", "in.csv", "qv.fon"}, "", "qv.fon", 3,
       "Cannot save phone directory: "},
      {"--import, memo file", "qvphone", {"--import", "in.csv", "qv.fon"}, "", "qv.mem", 3,
       "Cannot save memo file: "},
      {"--list, directory", "qvphone", {"--list", "qv.fon"}, "", "qv.fon", 2, "Cannot open phone directory: "},
      {"--list, memo file", "qvphone", {"--list", "qv.fon"}, "", "qv.mem", 2, "Cannot open memo file: "},
  };
  for (const Form& f : forms) {
    for (Kind k : {DEVICE, FIFO, SOCKET, FOLDER, LINK_TO_DEVICE, LINK_TO_FIFO, LINK_TO_FOLDER, DANGLING_NO_FOLDER}) {
      SCOPED_TRACE(std::string(f.what) + ", " + kind_name(k));
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      samples();
      write_file(path("in.csv"), csv);
      fs::remove(path(f.file));
      make(k, path(f.file));
      std::string before = kind_of(path(f.file));
      ProgramRun r = run(f.program, f.args, f.input);
      // A form that only reads finds a dangling link a missing file, as any reader does.
      bool missing = k == DANGLING_NO_FOLDER && f.status == 2;
      EXPECT_EQ(r.status, missing && std::string(f.file) == "qv.mem" ? 0 : f.status) << r.err;
      if (!missing) {
        std::string reason = k == DANGLING_NO_FOLDER
                                 ? "a symbolic link to /nonexistent-share/qv, whose folder does not exist"
                                 : "not a regular file";
        EXPECT_NE(r.err.find(std::string(f.stem) + f.file + ": " + reason), std::string::npos) << r.err;
      }
      EXPECT_EQ(kind_of(path(f.file)), before);
      for (const char* name : {"qv.cfg", "qv.fon", "qv.mem"}) {
        if (std::string(name) == f.file) continue;
        EXPECT_EQ(read_file(path(name)), sample(name)) << name;
      }
    }
  }
}

// A dangling link whose folder is there: the save writes the file it points to, and
// the link stays a link.
TEST_F(SaveTargets, DanglingLinkIntoAFolderThatIsThereIsWrittenThrough) {
  samples();
  fs::create_directory(path("share"));
  fs::remove(path("qv.fon"));
  ASSERT_EQ(symlink("share/qv.fon", path("qv.fon").c_str()), 0);
  ProgramRun set = run("qvinstall", {"--set", "Baud=9600", "qv.cfg", "qv.fon"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(kind_of(path("qv.fon")), "link");
  EXPECT_EQ(read_file(path("share/qv.fon")).size(), 11200u);

  fs::remove(path("qv.mem"));
  ASSERT_EQ(symlink("share/qv.mem", path("qv.mem").c_str()), 0);
  write_file(path("in.csv"), "number,name,memo\r\n3,Renamed,a new memo\r\n");
  ProgramRun import = run("qvphone", {"--import", "in.csv", "qv.fon"});
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(kind_of(path("qv.mem")), "link");
  EXPECT_EQ(read_file(path("share/qv.mem")), "3:a new memo\r\n");
}

// The first `records` records of the sample directory.
std::string first_records(int records) { return sample("qv.fon").substr(0, static_cast<size_t>(records) * 112); }

bool well_formed(const std::string& fon) {
  if (fon.size() != 11200) return false;
  for (size_t at = 110; at < fon.size(); at += 112)
    if (fon.compare(at, 2, "\r\n") != 0) return false;
  return true;
}

// A directory of fewer records is read by every program with the missing entries as
// empty ones, with a note, and saved whole; one whose last record is cut short is
// refused by every program, naming the record, and left as it is.
TEST_F(SaveTargets, ShortDirectoriesThroughEveryProgram) {
  struct Use {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    const char* input;
    bool saves;
    int refused;  // the status for a record cut short
  };
  const Use uses[] = {
      {"--list", "qvphone", {"--list", "qv.fon"}, "", false, 2},
      {"--export", "qvphone", {"--export", "--all", "qv.fon"}, "", false, 2},
      {"sort", "qvphone", {"qv.fon"}, "1aS", true, 2},
      {"--import", "qvphone", {"--import", "in.csv", "qv.fon"}, "", true, 2},
      {"qvinstall --set", "qvinstall", {"--set", "Baud=9600", "qv.cfg", "qv.fon"}, "", true, 1},
  };
  for (const Use& u : uses) {
    const std::string program = u.program;
    for (int records : {0, 1, 50, 99, -1}) {
      SCOPED_TRACE(std::string(u.what) + ", " + (records < 0 ? "a record cut" : std::to_string(records) + " records"));
      samples();
      write_file(path("in.csv"), "number,name\r\n100,Last Entry\r\n");
      std::string bytes = records >= 0 ? first_records(records) : first_records(50) + first_records(1).substr(0, 60);
      write_file(path("qv.fon"), bytes);
      ProgramRun r = run(u.program, u.args, u.input);
      if (records < 0) {
        EXPECT_EQ(r.status, u.refused);
        EXPECT_NE(r.err.find("qv.fon: not a phone directory: record 51 is cut short"), std::string::npos)
            << r.err;
        EXPECT_EQ(read_file(path("qv.fon")), bytes);
        continue;
      }
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.err.find(program + ": qv.fon: " + std::to_string(records) +
                           " of 100 records: the missing ones read as empty entries"),
                std::string::npos)
          << r.err;
      EXPECT_EQ(r.out.find("\xE2\x90\x80"), std::string::npos) << "an entry shown as NUL bytes";
      std::string saved = read_file(path("qv.fon"));
      if (!u.saves) {
        EXPECT_EQ(saved, bytes);
        if (std::string(u.what) == "--export") {
          EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 101);
        }
        continue;
      }
      EXPECT_TRUE(well_formed(saved)) << saved.size() << " bytes";
      if (std::string(u.what) == "--import") {
        EXPECT_EQ(saved.substr(99 * 112, 10), "Last Entry");
      }
    }
  }
}

// Lines ended by CR alone would be read as one line: such a configuration is refused
// before anything is read from it, and such a memo file by the forms that save
// without asking; the sort names it, and Q keeps it.
TEST_F(SaveTargets, CrLineEndsAreRefused) {
  samples();
  const std::string cr_cfg = "Baud=19200\rParity=N\r";
  write_file(path("qv.cfg"), cr_cfg);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--set", "Port=3"}, {"--get"}}) {
    ProgramRun r = run("qvinstall", args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qvinstall: qv.cfg: CR line ends: save it with CR LF or LF line ends\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(read_file(path("qv.cfg")), cr_cfg);
  EXPECT_EQ(read_file(path("qv.fon")), sample("qv.fon"));

  const std::string cr_mem = "1:first\r3:third\r6:sixth\r";
  write_file(path("qv.mem"), cr_mem);
  write_file(path("in.csv"), "number,name\r\n3,Renamed\r\n");
  ProgramRun import = run("qvphone", {"--import", "in.csv", "qv.fon"});
  EXPECT_EQ(import.status, 2);
  EXPECT_NE(import.err.find("qvphone: qv.mem: CR line ends: save it with CR LF or LF line ends\n"),
            std::string::npos)
      << import.err;
  ProgramRun sort = run("qvphone", {"qv.fon"}, "1aQ");
  EXPECT_EQ(sort.status, 0);
  EXPECT_NE(sort.err.find("qvphone: qv.mem: CR line ends: save it with CR LF or LF line ends\n"),
            std::string::npos)
      << sort.err;
  EXPECT_EQ(read_file(path("qv.mem")), cr_mem);
  EXPECT_EQ(read_file(path("qv.fon")), sample("qv.fon"));
}


// The number (1-100) of the entry whose name begins with `name`, 0 for none.
int entry_named(const std::string& fon, const std::string& name) {
  for (int n = 1; n <= 100; n++)
    if (fon.compare(static_cast<size_t>(n - 1) * 112, name.size(), name) == 0) return n;
  return 0;
}

// No save loses a line of the memo file: lines that hold no memo stay byte for byte,
// a memo longer than 30 characters goes whole with its entry, and only a memo the
// change touched is written anew.
TEST_F(SaveTargets, MemoLinesAreKeptByEverySave) {
  const std::vector<std::string> odd = {"no number here\r\n", "150:out of range\r\n", "7 no colon\r\n",
                                        "3:an earlier memo of entry 3\r\n", "  \r\n"};
  const std::string long_memo = "a memo of the first entry, longer than thirty characters";
  std::string mem = "1:" + long_memo + "\r\n";
  for (const std::string& line : odd) mem += line;
  mem += "3:New users wait 24h\n6:Door games\rafter 10 pm\r\n";
  struct Use {
    const char* what;
    std::vector<std::string> args;
    const char* input;
    const char* csv;
  };
  const Use uses[] = {
      {"sort", {"qv.fon"}, "1aS", ""},
      {"--import of a name", {"--import", "in.csv", "qv.fon"}, "", "number,name\r\n1,Renamed Board\r\n"},
      {"--import of a memo", {"--import", "in.csv", "qv.fon"}, "", "number,name,memo\r\n6,Bellwether Net,a new memo\r\n"},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.what);
    samples();
    write_file(path("qv.mem"), mem);
    write_file(path("in.csv"), u.csv);
    const std::string first = sample("qv.fon").substr(0, 13);  // the first entry's name
    ProgramRun r = run("qvphone", u.args, u.input);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string saved = read_file(path("qv.mem"));
    for (const std::string& line : odd) EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    int moved = entry_named(read_file(path("qv.fon")), std::string(u.csv).find("Renamed") != std::string::npos ? "Renamed Board" : first);
    ASSERT_GT(moved, 0);
    EXPECT_NE(saved.find(std::to_string(moved) + ":" + long_memo + "\r\n"), std::string::npos) << saved;
    if (std::string(u.what) == "--import of a memo") {
      EXPECT_NE(saved.find("6:a new memo\r\n"), std::string::npos) << saved;
      EXPECT_EQ(saved.find("Door games"), std::string::npos) << saved;
    } else {
      EXPECT_NE(saved.find(":Door games\rafter 10 pm\r\n"), std::string::npos) << saved;
    }
    if (std::string(u.what) != "sort") {
      // Nothing moved: every untouched line in its place, byte for byte.
      std::string want = mem;
      if (std::string(u.what) == "--import of a memo")
        want.replace(want.find("6:Door"), std::string("6:Door games\rafter 10 pm\r\n").size(), "6:a new memo\r\n");
      EXPECT_EQ(saved, want);
    }
  }
}


// qvphone's status once it has ended, all it wrote read.
int pty_status(PtyJob& j) {
  int status = 0;
  pid_t done = 0;
  auto end = std::chrono::steady_clock::now() + PTY_PATIENCE;
  while ((done = waitpid(j.shell, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
    pty_read_some(j, std::chrono::milliseconds(100));
  if (done == 0) {
    kill(j.job, SIGKILL);
    waitpid(j.shell, &status, 0);
    ADD_FAILURE() << "qvphone did not end";
  }
  close(j.slave);
  while (pty_read_some(j, std::chrono::milliseconds(100))) {
  }
  close(j.master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program on a terminal whose files another program holds says so at once and asks:
// Q leaves with the status of a failed save, W waits until the other lets go.
TEST_F(SaveTargets, AProgramOnATerminalAsksWhetherToWait) {
  samples();
  const std::string question = "qvphone: qv.fon is in use by another program: W waits for it, Q leaves";
  for (char answer : {'q', 'w'}) {
    SCOPED_TRACE(std::string(1, answer));
    // The other program: a child that holds the lock until it is killed (the lock of an
    // open file goes only when no process holds that file open any more).
    int up[2];
    ASSERT_EQ(pipe(up), 0);
    pid_t other = fork();
    if (other == 0) {
      int fd = open(path("qv.fon").c_str(), O_RDONLY);
      if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(up[1], "h", 1) != 1) _exit(1);
      for (;;) pause();
    }
    char h = 0;
    close(up[1]);
    ASSERT_EQ(read(up[0], &h, 1), 1);
    close(up[0]);
    auto let_go = [other] {
      kill(other, SIGKILL);
      waitpid(other, nullptr, 0);
    };
    std::string folder = dir_;
    PtyJob j = pty_job_start([&] {
      if (chdir(folder.c_str()) != 0) _exit(126);
      std::string program = std::string(QV_BIN_DIR) + "/qvphone";
      execl(program.c_str(), "qvphone", "qv.fon", static_cast<char*>(nullptr));
    });
    ASSERT_TRUE(pty_wait_for(j, question)) << j.out;
    pty_type(j, std::string(1, answer));
    if (answer == 'q') {
      EXPECT_EQ(pty_status(j), 3);
      EXPECT_NE(j.out.find("qvphone: qv.fon is in use by another program\r\n"), std::string::npos) << j.out;
      EXPECT_EQ(j.out.find("Which one ?"), std::string::npos) << "it went on to the questions";
    } else {
      let_go();
      ASSERT_TRUE(pty_wait_for(j, "Which one ? ")) << j.out;
      pty_type(j, "q");
      EXPECT_EQ(pty_status(j), 0);
    }
    if (answer == 'q') let_go();
    EXPECT_EQ(read_file(path("qv.fon")), sample("qv.fon"));
  }
}

}  // namespace
