// One voice for the three programs as built: every failure on standard error, a line
// that begins with the program's name, nothing on standard output (no banner before a
// failure); a wrong call answered with the usage and where to find help.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/programs/run_program.h"

namespace {

std::string sample(const std::string& name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qvmessages-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    for (const char* name : {"qv.cfg", "qv.fon", "usage.log"}) {
      std::ofstream(dir_ + "/" + name, std::ios::binary) << sample(name);
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The program on a terminal it could drive, standard output optionally /dev/full.
  ProgramRun run(const char* program, const std::vector<std::string>& args, bool full = false) {
    return run_program_with(program, args, "", dir_, [full] {
      setenv("TERM", "xterm", 1);
      if (full) dup2(open("/dev/full", O_WRONLY), 1);
    });
  }
  std::string dir_;
};

TEST_F(Messages, FailuresAreOneNamedLineOnStandardError) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    bool full;  // standard output is /dev/full
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"qvstat", {"nope.log"}, false, 1,
       "qvstat: Cannot open usage file: nope.log: No such file or directory\n"},
      {"qvphone", {"nope.fon"}, false, 2,
       "qvphone: Cannot open phone directory: nope.fon: No such file or directory\n"},
      {"qvphone", {"--list", "nope.fon"}, false, 2,
       "qvphone: Cannot open phone directory: nope.fon: No such file or directory\n"},
      {"qvinstall", {"nothere.cfg"}, false, 1,
       "qvinstall: Cannot open configuration file: nothere.cfg: No such file or directory\n"},
      {"qvinstall", {"--get", "nothere.cfg"}, false, 1,
       "qvinstall: --get nothere.cfg: no setting of qv.cfg and no file of that name\n"},
      {"qvinstall", {}, false, 1,
       "qvinstall: needs a terminal of at least 80x24; standard output is not a terminal\n"},
      {"qvphone", {"--edit", "qv.fon"}, false, 1,
       "qvphone: needs a terminal of at least 80x24; standard output is not a terminal\n"},
      // An invisible character shows as an escape, so the refusal shows why.
      {"qvinstall", {"--set", "Baud=9600\x01"}, false, 1,
       "qvinstall: --set Baud=9600\\x01: not a speed: 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
       "115200\n"},
      {"qvinstall", {"--get"}, true, 1, "qvinstall: cannot write the settings: No space left on device\n"},
      {"qvstat", {"usage.log"}, true, 1, "qvstat: cannot write the report: No space left on device\n"},
      {"qvstat", {"--help"}, true, 1, "qvstat: cannot write the help: No space left on device\n"},
      {"qvphone", {"--version"}, true, 1, "qvphone: cannot write the version: No space left on device\n"},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]);
    if (c.full && access("/dev/full", W_OK) != 0) continue;
    ProgramRun r = run(c.program, c.args, c.full);
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.err, c.err) << what;
    if (!c.full) {
      EXPECT_EQ(r.out, "") << what;
    }
  }
}

// Called without what it needs, or with options that exclude each other, a program
// prints the GNU usage on standard error, after a line that names what is wrong.
TEST_F(Messages, WrongCallsGetTheUsage) {
  const std::string stat_usage =
      "Usage: qvstat [OPTION]... USAGE_LOG... [/DAYS]\nTry 'qvstat --help' for more information.\n";
  const std::string phone_usage =
      "Usage: qvphone [OPTION]... PHONE_DIRECTORY\nTry 'qvphone --help' for more information.\n";
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {"qvstat", {}, stat_usage},
      {"qvstat", {"--json"}, stat_usage},
      {"qvstat", {"--by", "month", "--by", "day", "usage.log"},
       "qvstat: --by month and --by day do not go together\n" + stat_usage},
      {"qvphone", {}, phone_usage},
      {"qvphone", {"--list"}, phone_usage},
      {"qvphone", {"qv.fon", "qv.fon"}, "qvphone: name one phone directory\n" + phone_usage},
      {"qvphone", {"--edit", "--list", "qv.fon"}, "qvphone: --edit and --list do not go together\n" + phone_usage},
      {"qvphone", {"--list", "--export", "qv.fon"},
       "qvphone: --list and --export do not go together\n" + phone_usage},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.program) + " " + testing::PrintToString(c.args);
    ProgramRun r = run(c.program, c.args);
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(r.out, "") << what;
  }
  // The same period twice is no conflict.
  ProgramRun twice = run("qvstat", {"--by", "day", "--by", "day", "usage.log"});
  EXPECT_EQ(twice.status, 0) << twice.err;
  EXPECT_EQ(twice.out, run("qvstat", {"--by", "day", "usage.log"}).out);
}

}  // namespace
