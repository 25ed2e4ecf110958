// The options every program takes: which words are options, what "--" does, and what
// is left for the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_message.h"
#include "app/app_options.h"

namespace {

// The last member, the program's own options, is not given and so is null.
const AppProgram PROGRAM = {"prog", "2.50", "Usage: prog [OPTION]... FILE\n", "What it does.\n",
                            "Exit status:\n  0  done\n"};

// For a result other than APP_RUN, `args` stays empty, since argv is then not looked at.
struct Outcome {
  int result;
  std::vector<std::string> args;  // what argv held after the call, program name left out
  std::string out, err;
};

// Runs app_options as main would, on an argv built from `words`, and collects its result and
// output. `words` is taken by value because argv needs writable strings that live through the
// call.
Outcome options(std::vector<std::string> words) {
  // Before the pointers are taken: an insertion afterwards could move the strings and leave argv
  // dangling.
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The call sits in the initializer, so it runs while both streams are captured.
  Outcome o = {app_options(&PROGRAM, &argc, argv.data()), {}, "", ""};
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  if (o.result == APP_RUN) {
    // Taking words out must move the closing null along, so that argv still ends at the new argc.
    EXPECT_EQ(argv[argc], nullptr);
    for (int i = 1; i < argc; i++) o.args.push_back(argv[i]);
  }
  return o;
}

using Words = std::vector<std::string>;

// Once "--" has been seen, words such as "--help" are plain arguments, and the "--" itself is gone
// from argv.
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
    EXPECT_EQ(o.result, APP_RUN) << testing::PrintToString(c.words);
    EXPECT_EQ(o.args, c.args) << testing::PrintToString(c.words);
    // Joined, so that one comparison shows both streams empty.
    EXPECT_EQ(o.out + o.err, "") << testing::PrintToString(c.words);
  }
}

// The words are judged from left to right and the first option settles the result: "--help
// --bogus" shows the help with 0, "--bogus --help" is refused with 1. Plain words before it do not
// matter.
TEST(CliOptions, TheFirstOptionDecidesWhereverItStands) {
  const std::string help = std::string("Usage: prog [OPTION]... FILE\n\nWhat it does.\n\nOptions:\n") +
                           "  -h, --help       show this help and exit\n" +
                           "  --version        show the program's and the project's version and exit\n" +
                           "  --               end of the options: every word after it is an argument,\n" +
                           "                   also one that begins with -\n" +
                           "\nExit status:\n  0  done\n";
  // The project's version is asked for, not written out, so a new release does not break the test.
  const std::string version = "prog 2.50 (qvtools " + std::string(app_project_version()) + ")\n";
  const std::string refused = "Usage: prog [OPTION]... FILE\nTry 'prog --help' for more information.\n";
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

// A program with options of its own: one without a value, one with.
const AppOption OWN[] = {
    {"--get", nullptr, "print them\n"},
    {"--set", "KEY=VALUE", "change one; may be given again\n                   (next line)\n"},
    {"--a-very-long-one", "VALUE", "explained below its name\n"},
    {nullptr, nullptr, nullptr},
};
// The same program with the table above as its last member; the entry of nulls ends that table.
const AppProgram OWN_PROGRAM = {"prog", "2.50", "Usage: prog [OPTION]... FILE\n", "What it does.\n",
                                "Exit status:\n  0  done\n", OWN};

// As Outcome, with the options used. Both lists stay empty unless the result is APP_RUN.
struct OwnOutcome {
  int result;
  std::vector<std::string> uses;  // "name" or "name value" of each use, in order
  std::vector<std::string> args;
  std::string out, err;
};

// As options(), but with a place for the uses, which app_options fills in the order given.
OwnOutcome own_options(std::vector<std::string> words) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  AppOptionUses uses;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  OwnOutcome o = {app_options(&OWN_PROGRAM, &argc, argv.data(), &uses), {}, {}, "", ""};
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  // After help or a refusal neither the uses nor argv are examined.
  if (o.result != APP_RUN) return o;
  for (int i = 0; i < uses.count; i++) {
    const AppOptionUse& u = uses.use[i];
    // A null value adds nothing, an empty one adds the blank: "--get" stays "--get", while
    // "--set=" becomes "--set ". The cases tell the two apart by that blank.
    o.uses.push_back(std::string(u.option->name) + (u.value ? " " + std::string(u.value) : ""));
  }
  for (int i = 1; i < argc; i++) o.args.push_back(argv[i]);
  return o;
}

// A value can follow as the next word or after "=", and only the first "=" splits: "--set=b=2" has
// the value "b=2". Options and arguments may be mixed, and each list keeps its own order.
TEST(CliOwnOptions, AreTakenInOrderWithTheirValuesAndLeaveTheArguments) {
  const struct {
    Words words, uses, args;
  } cases[] = {
      {{}, {}, {}},
      {{"--get"}, {"--get"}, {}},
      {{"--set", "a=1", "cfg", "--set=b=2", "fon"}, {"--set a=1", "--set b=2"}, {"cfg", "fon"}},
      {{"--set", "--get"}, {"--set --get"}, {}},  // the next word is the value, whatever it is
      {{"--set", "-"}, {"--set -"}, {}},
      {{"--set="}, {"--set "}, {}},               // an empty value is a value
      {{"--", "--get", "--set"}, {}, {"--get", "--set"}},
      {{"cfg", "--get", "--set", "x"}, {"--get", "--set x"}, {"cfg"}},
  };
  for (const auto& c : cases) {
    OwnOutcome o = own_options(c.words);
    EXPECT_EQ(o.result, APP_RUN) << testing::PrintToString(c.words);
    EXPECT_EQ(o.uses, c.uses) << testing::PrintToString(c.words);
    EXPECT_EQ(o.args, c.args) << testing::PrintToString(c.words);
    EXPECT_EQ(o.out + o.err, "") << testing::PrintToString(c.words);
  }
}

// Names must match whole: neither the longer "--getter" nor the shortened "--ge" is taken for
// "--get". A valid option does not settle the result, so the scan goes on to the first help or
// error after it.
TEST(CliOwnOptions, AWrongUseIsRefusedAndHelpStillDecidesFirst) {
  const std::string refused = "\nUsage: prog [OPTION]... FILE\nTry 'prog --help' for more information.\n";
  const struct {
    Words words;
    int result;
    std::string err;
  } cases[] = {
      {{"--set"}, 1, "prog: option '--set' needs a value" + refused},
      {{"cfg", "--get=yes"}, 1, "prog: option '--get' takes no value" + refused},
      {{"--getter"}, 1, "prog: unknown option '--getter'" + refused},
      {{"--ge"}, 1, "prog: unknown option '--ge'" + refused},
      {{"--set", "a=1", "--bogus", "--help"}, 1, "prog: unknown option '--bogus'" + refused},
      {{"--get", "--help", "--bogus"}, 0, ""},
  };
  for (const auto& c : cases) {
    OwnOutcome o = own_options(c.words);
    EXPECT_EQ(o.result, c.result) << testing::PrintToString(c.words);
    EXPECT_EQ(o.err, c.err) << testing::PrintToString(c.words);
  }
  Words many;
  // With <= the loop makes one use more than the limit, 65 for a limit of 64.
  for (int i = 0; i <= APP_OPTION_USES_MAX; i++) many.push_back("--get");
  OwnOutcome o = own_options(many);
  EXPECT_EQ(o.result, 1);
  // The limit stands in this text as a number, so changing APP_OPTION_USES_MAX means changing it
  // here too.
  EXPECT_EQ(o.err, "prog: more than 64 options: '--get'" + refused);
}

// Explanations start in column 19, counted from 0. "--set KEY=VALUE" has 15 characters and with
// two blanks on either side just fits; "--a-very-long-one VALUE" has 23, so its explanation moves
// to the next line.
TEST(CliOwnOptions, HelpListsThemAfterTheCommonOnesInTheColumnOfExplanations) {
  OwnOutcome o = own_options({"--help"});
  EXPECT_EQ(o.result, 0);
  const std::string own =
      "                   also one that begins with -\n"
      "  --get            print them\n"
      "  --set KEY=VALUE  change one; may be given again\n"
      "                   (next line)\n"
      "  --a-very-long-one VALUE\n"
      "                   explained below its name\n"
      "\nExit status:\n  0  done\n";
  // Searched for as one piece, which also fixes that the program's options stand between the
  // common ones and the exit status.
  EXPECT_NE(o.out.find(own), std::string::npos) << o.out;
}

// The same word that OWN_PROGRAM accepts is refused here, since PROGRAM has no table.
TEST(CliOwnOptions, AreUnknownToACallerThatTakesNone) {
  Outcome o = options({"--get"});
  EXPECT_EQ(o.result, 1);
  // rfind from position 0 matches only at the start; the usage lines that follow are not compared.
  EXPECT_EQ(o.err.rfind("prog: unknown option '--get'\n", 0), 0u) << o.err;
}

TEST(CliError, FlushesWhatCameBeforeAndEndsTheLine) {
  char *out_text = nullptr, *err_text = nullptr;
  size_t out_size = 0, err_size = 0;
  // A memory stream updates its text and size only on a flush or close. Reading them below without
  // either shows that app_error flushed both streams.
  FILE* out = open_memstream(&out_text, &out_size);
  FILE* err = open_memstream(&err_text, &err_size);
  std::fputs("Saving ... ", out);
  app_error(out, err, "Cannot save %s: %d", "qv.fon", 3);
  EXPECT_EQ(std::string(out_text, out_size), "Saving ... ");  // flushed before the message
  EXPECT_EQ(std::string(err_text, err_size), "Cannot save qv.fon: 3\n");
  std::fclose(out);
  std::fclose(err);
  // The buffers belong to the caller, and may be freed only once the streams are closed.
  std::free(out_text);
  std::free(err_text);
}

}  // namespace
