// qvphone --edit as built, without a terminal: what it refuses before any screen.
#include "edit_fixture.h"
#include "tests/programs/run_program.h"

namespace {

using EditProgram = EditTest;

// Runs the built program as a process of its own instead of calling the editor. The cases share
// one scratch folder without a new SetUp, which works because each must leave that folder
// unchanged.
TEST_F(EditProgram, RefusalsBeforeTheScreen) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    // Searched for as a substring, so "80" matches wherever it stands in the error text.
    const char* message;  // on standard error
  };
  const Case cases[] = {
      {"a missing directory", {"--edit", "nothere.fon"}, 2,
       "qvphone: Cannot open phone directory: nothere.fon"},
      {"no terminal to show it on", {"--edit", "qv.fon"}, 1, "80"},
      {"two directories", {"--edit", "qv.fon", "qv.fon"}, 1, "qvphone: name one phone directory\nUsage: qvphone"},
      {"--edit with --list", {"--edit", "--list", "qv.fon"}, 1,
       "qvphone: --edit and --list do not go together\nUsage: qvphone"},
  };
  for (const Case& c : cases) {
    ProgramRun r = run_program_with("qvphone", c.args, "", dir.path(), [] {
      setenv("TERM", "xterm", 1);
    });
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // Terminal control sequences begin with the escape character, so its absence from the output
    // shows that no screen was drawn.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.what << ": no screen";
    EXPECT_EQ(file("qv.fon"), sample("qv.fon")) << c.what;
    // The listing catches a stray file too, such as a nothere.fon created by trying to open it.
    EXPECT_EQ(folder_listing(dir.path()), "qv.fon qv.mem") << c.what;
  }
}

}  // namespace
