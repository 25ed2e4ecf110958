// The three programs as built, asked for help and their version, given a name after
// "--", and given an unknown option: what goes to which stream, and the exit status.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_options.h"
#include "tests/programs/run_program.h"

namespace {

// Binary mode and the stream buffer iterators keep every byte, line ends included. A file that
// does not open gives an empty string, so the failure shows later, in a comparison.
std::string sample(const char* name) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a program is started. An existing file is replaced.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Program {
  const char* name;
  const char* version;  // the one its banner shows
};

// The versions are written out here, not asked of the programs: a new banner version needs a new
// value here too.
const Program PROGRAMS[] = {{"qvinstall", "1.10"}, {"qvstat", "1.00"}, {"qvphone", "1.00"}};

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array. dir_ takes a
    // copy before the array goes out of scope.
    char pattern[] = "/tmp/qvcli-test.XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(Programs, HelpAndVersionOnStandardOutputWithStatusZero) {
  for (const Program& p : PROGRAMS) {
    SCOPED_TRACE(p.name);
    ProgramRun help = run_program(p.name, {"--help"}, "", dir_);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so this is a "begins with" test.
    EXPECT_EQ(help.out.rfind("Usage: " + std::string(p.name) + " [OPTION]...", 0), 0u) << help.out;
    // The blank line before each heading is part of what is looked for: a heading run into the
    // text above it fails.
    for (const char* part : {"\n\nOptions:\n  -h, --help", "\n\nEnvironment:\n  QV",
                             "\n\nExit status:\n  0  "}) {
      EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(std::filesystem::is_empty(dir_), true) << "help touched a file";

    ProgramRun h = run_program(p.name, {"-h"}, "", dir_);
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, help.out);
    EXPECT_EQ(h.err, "");

    ProgramRun version = run_program(p.name, {"--version"}, "", dir_);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(p.name) + " " + p.version + " (qvtools " +
                               app_project_version() + ")\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST_F(Programs, AnUnknownOptionIsRefusedWithTheUsageOnStandardError) {
  for (const Program& p : PROGRAMS) {
    SCOPED_TRACE(p.name);
    // The usage line expected below is the first line of the program's own help, newline included.
    std::string usage = run_program(p.name, {"--help"}).out;
    usage = usage.substr(0, usage.find('\n') + 1);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"-x"}, {"qv.cfg", "-v"}}) {
      ProgramRun r = run_program(p.name, args, "q", dir_);
      // The refused option stands last in each list, also where a file name comes before it.
      const std::string& option = args.back();
      EXPECT_EQ(r.status, 1) << option;
      EXPECT_EQ(r.out, "") << option;
      EXPECT_EQ(r.err, std::string(p.name) + ": unknown option '" + option + "'\n" + usage +
                           "Try '" + p.name + " --help' for more information.\n");
    }
  }
}

// A file really named "--help" is opened when "--" comes first.
TEST_F(Programs, AfterTheOptionsEndANameThatLooksLikeAnOptionIsAFile) {
  write_file(dir_ + "/--help", sample("usage.log"));
  ProgramRun stat = run_program("qvstat", {"--", "--help"}, "", dir_);
  EXPECT_EQ(stat.status, 0);
  EXPECT_EQ(stat.out.rfind("QVStat Version 1.00\n\nSession time   1:42:13\n", 0), 0u) << stat.out;
  EXPECT_EQ(stat.err, "");

  // The same name now holds a phone directory in place of the usage log.
  write_file(dir_ + "/--help", sample("qv.fon"));
  ProgramRun phone = run_program("qvphone", {"--", "--help"}, "q", dir_);
  EXPECT_EQ(phone.status, 0);
  EXPECT_NE(phone.out.find("\nWhich one ? Q\n\nFinished\n"), std::string::npos) << phone.out;
  EXPECT_EQ(phone.err, "");

  // A terminal it can drive, so that the configuration is looked for.
  ProgramRun install = run_program_with("qvinstall", {"--", "--nothere", "-x"}, "", dir_,
                                        [] { setenv("TERM", "xterm", 1); });
  // The message names --nothere, so that word was taken as the configuration, and -x was not
  // refused as an unknown option.
  EXPECT_EQ(install.status, 1);
  EXPECT_EQ(install.out, "");
  EXPECT_EQ(install.err, "qvinstall: Cannot open configuration file: --nothere: No such file or directory\n");
}

TEST_F(Programs, HelpThatCannotBeWrittenGivesStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  for (const Program& p : PROGRAMS) {
    std::string command = std::string(QV_BIN_DIR) + "/" + p.name + " --help >/dev/full";
    // system() returns a wait status, not the exit status: the macros first make sure the shell
    // ended normally, then take the number out.
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << p.name;
    EXPECT_EQ(WEXITSTATUS(status), 1) << p.name;
  }
}

}  // namespace
