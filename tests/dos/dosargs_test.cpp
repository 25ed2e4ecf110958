// The options every program takes: which words are options, what "--" does, and what
// is left for the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dosargs.h"

namespace {

// Checks how dos_options sorts a program's words into options and arguments, and how dos_error
// reports a failure. The option tests run tables of command lines through one helper, which builds
// a fresh argv, captures both output streams and returns them with the result code. The expected
// help, version and refusal texts are put together from the fields of this one description, so a
// change here must be matched in those strings.
const DosProgram PROGRAM = {"prog", "2.50", "Usage: prog [OPTION]... FILE\n", "What it does.\n",
                            "Exit status:\n  0  done\n"};

struct Outcome {
  int result;
  std::vector<std::string> args;  // what argv held after the call, program name left out
  std::string out, err;
};

// Takes the words by value because argv points into them: the strings must be writable and stay
// alive through the call. The program name goes in before any pointer is taken, since an insertion
// can move the strings.
Outcome options(std::vector<std::string> words) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome o = {dos_options(&PROGRAM, &argc, argv.data()), {}, "", ""};
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  // For other results args stays empty and argv is not looked at.
  if (o.result == DOS_RUN) {
    // The call lowers argc and must keep argv terminated: for "a -- --" argc goes from 4 to 3, and
    // argv[3] has to be null.
    EXPECT_EQ(argv[argc], nullptr);
    for (int i = 1; i < argc; i++) o.args.push_back(argv[i]);
  }
  return o;
}

using Words = std::vector<std::string>;

TEST(CliOptions, ArgumentsAreKeptInOrderWithoutTheOptionsEnd) {
  const struct {
    Words words, args;
  } cases[] = {
      {{}, {}},
      {{"log", "/7"}, {"log", "/7"}},
      {{"-"}, {"-"}},  // "-" alone is an argument (standard input for qvstat)
      {{"--", "--help", "-x", "-"}, {"--help", "-x", "-"}},
      {{"a", "--", "--"}, {"a", "--"}},  // only the first "--" ends the options
      {{"--"}, {}},
  };
  for (const auto& c : cases) {
    Outcome o = options(c.words);
    EXPECT_EQ(o.result, DOS_RUN) << testing::PrintToString(c.words);
    EXPECT_EQ(o.args, c.args) << testing::PrintToString(c.words);
    EXPECT_EQ(o.out + o.err, "") << testing::PrintToString(c.words);
  }
}

TEST(CliOptions, TheFirstOptionDecidesWhereverItStands) {
  const std::string help = std::string("Usage: prog [OPTION]... FILE\n\nWhat it does.\n\nOptions:\n") +
                           "  -h, --help       show this help and exit\n" +
                           "  --version        show the program's and the project's version and exit\n" +
                           "  --               end of the options: every word after it is an argument,\n" +
                           "                   also one that begins with -\n" +
                           "\nExit status:\n  0  done\n";
  const std::string version = "prog 2.50 (qvtools " + std::string(dos_project_version()) + ")\n";
  const std::string refused = "Usage: prog [OPTION]... FILE\nTry 'prog --help' for more information.\n";
  // Swapping "--help" and "--bogus" turns result 0 with help on stdout into result 1 with a
  // message on stderr.
  const struct {
    Words words;
    int result;
    std::string out, err;
  } cases[] = {
      {{"--help"}, 0, help, ""},
      {{"-h", "file"}, 0, help, ""},
      {{"file", "--version"}, 0, version, ""},
      {{"--help", "--bogus"}, 0, help, ""},
      {{"--bogus", "--help"}, 1, "", "prog: unknown option '--bogus'\n" + refused},
      {{"file", "-x"}, 1, "", "prog: unknown option '-x'\n" + refused},
      {{"--help=all"}, 1, "", "prog: unknown option '--help=all'\n" + refused},
  };
  for (const auto& c : cases) {
    Outcome o = options(c.words);
    EXPECT_EQ(o.result, c.result) << testing::PrintToString(c.words);
    EXPECT_EQ(o.out, c.out) << testing::PrintToString(c.words);
    EXPECT_EQ(o.err, c.err) << testing::PrintToString(c.words);
  }
}

TEST(CliError, FlushesWhatCameBeforeAndEndsTheLine) {
  char *out_text = nullptr, *err_text = nullptr;
  size_t out_size = 0, err_size = 0;
  // A memory stream updates its text pointer and size only on a flush or close, so reading them
  // before fclose shows whether dos_error flushed.
  FILE* out = open_memstream(&out_text, &out_size);
  FILE* err = open_memstream(&err_text, &err_size);
  std::fputs("Saving ... ", out);
  dos_error(out, err, "Cannot save %s: %d", "qv.fon", 3);
  EXPECT_EQ(std::string(out_text, out_size), "Saving ... ");  // flushed before the message
  EXPECT_EQ(std::string(err_text, err_size), "Cannot save qv.fon: 3\n");
  // Closing comes before freeing, as fclose may still write to the buffer or move it.
  std::fclose(out);
  std::fclose(err);
  std::free(out_text);
  std::free(err_text);
}

}  // namespace
