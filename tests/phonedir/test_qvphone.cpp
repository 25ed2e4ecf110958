// The qvphone program end to end: its questions and answers with keys from a pipe,
// exit statuses, and the files it leaves.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>

#include "dos/dosfault.h"
#include "dos/dosstr.h"
#include "phonedir/fonsort.h"
#include "tests/faults/piped_child.h"
#include "tests/phonedir/fon_fixture.h"

namespace {

const std::string TITLE = "QVPhone Version 1.00\n\n";
const std::string ASK_KEY =
    "Sort by (1) Name\n"
    "        (2) Phone number\n"
    "        (3) Baud rate\n"
    "        (4) Total connection\n"
    "        (5) Last call date\n"
    "or      (Q) Quit\n"
    "\nWhich one ? ";
const std::string ASK_DIRECTION =
    "\nIn (A) Ascending order\n"
    "   (D) Descending order\n"
    "or (Q) Quit\n"
    "\nWhich one ? ";
const std::string SORTING = "\nSorting ... ";
const std::string ASK_SAVE = "\n\n(S) Save phone directory\n(Q) Quit\n\nWhich one ? ";
const std::string SAVING = "\nSaving ... ";
const std::string FINISHED = "\nFinished\n";

struct Outcome {
  std::string output;  // standard output
  int status;
  std::string errors;  // standard error
};

// Runs the child body in the folder dir with input on its standard input, and
// standard output and standard error each on a pipe of its own.
template <typename Body>
Outcome run_child(const std::filesystem::path& dir, const std::string& input, Body body) {
  PipedRun r = piped_run(input, [&] {
    if (chdir(dir.c_str()) != 0) _exit(99);
    body();
    _exit(98);
  });
  return {r.out, r.status, r.err};
}

// The built program.
Outcome qvphone(const std::filesystem::path& dir, std::vector<std::string> args,
            const std::string& input) {
  return run_child(dir, input, [&] {
    std::string program = std::string(QV_BIN_DIR) + "/qvphone";
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
  });
}

// The program's logic in a child of the test, with one file fault armed.
Outcome fon_main_with_fault(const std::filesystem::path& dir, const std::string& path,
                        const std::string& input, DosFaultOp op, long count) {
  return run_child(dir, input, [&] {
    dos_fault_set(op, count);
    std::string a0 = "qvphone", a1 = path;
    char* argv[] = {a0.data(), a1.data(), nullptr};
    int status = fon_main(2, argv);
    std::fflush(stdout);
    _exit(status);
  });
}

class QvPhone : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    fon = read_file(std::string(QV_SOURCE_DIR) + "/examples/qv.fon");
    mem = read_file(std::string(QV_SOURCE_DIR) + "/examples/qv.mem");
    write_file(path("qv.fon"), fon);
    write_file(path("qv.mem"), mem);
  }
  void expect_files_untouched(const std::string& what) {
    EXPECT_TRUE(read_file(path("qv.fon")) == fon) << what << ": directory changed";
    EXPECT_EQ(read_file(path("qv.mem")), mem) << what;
    EXPECT_EQ(listing(), "qv.fon qv.mem ") << what;
  }
  std::string fon, mem;
};

TEST_F(QvPhone, QuitOrEndOfInputAtEachQuestionSavesNothing) {
  const struct {
    std::string input, output;
    int status;
  } cases[] = {
      {"q", TITLE + ASK_KEY + "Q\n" + FINISHED, 0},
      // Keys that are no answer are passed over without a word: an extended key's two
      // codes (0 and the scan code of F1), a digit out of range, Esc, Enter.
      {std::string("x\0;6\x1b\rQ", 7), TITLE + ASK_KEY + "Q\n" + FINISHED, 0},
      {"2zq", TITLE + ASK_KEY + "2\n" + ASK_DIRECTION + "Q\n" + FINISHED, 0},
      {"3a1\x1bq",
       TITLE + ASK_KEY + "3\n" + ASK_DIRECTION + "A\n" + SORTING + ASK_SAVE + "Q\n" + FINISHED, 0},
      {"", TITLE + ASK_KEY + FINISHED, 4},
      {"5x", TITLE + ASK_KEY + "5\n" + ASK_DIRECTION + FINISHED, 4},
      {"1d", TITLE + ASK_KEY + "1\n" + ASK_DIRECTION + "D\n" + SORTING + ASK_SAVE + FINISHED, 4},
  };
  for (const auto& c : cases) {
    Outcome r = qvphone(dir, {"qv.fon"}, c.input);
    EXPECT_EQ(r.output, c.output) << "keys " << testing::PrintToString(c.input);
    EXPECT_EQ(r.status, c.status) << "keys " << testing::PrintToString(c.input);
    EXPECT_EQ(r.errors, "") << "keys " << testing::PrintToString(c.input);
    expect_files_untouched(c.input);
  }
}

// The banner stays on standard output; the usage line and the failure go to standard
// error, so that a redirected transcript never holds them.
TEST_F(QvPhone, WrongArgumentsAndMissingDirectory) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"qv.fon", "extra"}}) {
    Outcome r = qvphone(dir, args, "q");
    EXPECT_EQ(r.output, TITLE);
    EXPECT_EQ(r.errors, "Usage: QVPhone phone_directory\n");
    EXPECT_EQ(r.status, 1);
  }
  Outcome r = qvphone(dir, {"nowhere\\QV.FON"}, "q");
  EXPECT_EQ(r.output, TITLE);
  EXPECT_EQ(r.errors, "Cannot open phone directory: nowhere\\QV.FON\n");
  EXPECT_EQ(r.status, 2);
}

TEST_F(QvPhone, SortsAndSavesWithTheMemosRenumbered) {
  std::string empties;
  for (int n = 0; n < 95; n++) empties += fon_empty_line();
  write_file(path("qv.fon"), fon_line("Charlie", "1", "  2400N81 ", "    5") + fon_empty_line() +
                                 fon_line("Delta", "1", "  2400N81 ", "   12") +
                                 fon_line("Bravo", "1", "  2400N81 ", "   12") +
                                 fon_line("Alpha", "1", "  2400N81 ", "    0") + empties);
  write_file(path("qv.mem"), "3:delta memo\r\n1:charlie memo\r\n5:alpha memo\r\n");
  // "4" Total connection, "D" Descending, "s" Save.
  Outcome r = qvphone(dir, {"qv.fon"}, "4ds");
  EXPECT_EQ(r.output, TITLE + ASK_KEY + "4\n" + ASK_DIRECTION + "D\n" + SORTING + ASK_SAVE +
                          "S\n" + SAVING + FINISHED);
  EXPECT_EQ(r.status, 0);
  // Equal counts go by name; the empty entries stay behind in both directions.
  EXPECT_EQ(read_file(path("qv.fon")),
            fon_line("Bravo", "1", "  2400N81 ", "   12") +
                fon_line("Delta", "1", "  2400N81 ", "   12") +
                fon_line("Charlie", "1", "  2400N81 ", "    5") +
                fon_line("Alpha", "1", "  2400N81 ", "    0") + fon_empty_line() + empties);
  EXPECT_EQ(read_file(path("qv.mem")), "2:delta memo\r\n3:charlie memo\r\n4:alpha memo\r\n");
  EXPECT_EQ(listing(), "qv.fon qv.mem ");
}

std::vector<std::string> records_of(const std::string& file) {
  std::vector<std::string> v;
  for (size_t at = 0; at + FON_RECORD_SIZE <= file.size(); at += FON_RECORD_SIZE)
    v.push_back(file.substr(at, FON_RECORD_SIZE));
  return v;
}

std::map<int, std::string> memos_of(const std::string& file) {
  std::map<int, std::string> m;
  std::istringstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    m[std::stoi(line.substr(0, colon))] = line.substr(colon + 1, line.size() - colon - 2);
  }
  return m;
}

TEST_F(QvPhone, SortsTheSampleDirectoryByNameKeepingEachMemoWithItsEntry) {
  Outcome r = qvphone(dir, {"QV.FON"}, "1aS");  // found whatever the case of its name
  ASSERT_EQ(r.status, 0) << r.output;
  auto before = records_of(fon), after = records_of(read_file(path("qv.fon")));
  ASSERT_EQ(after.size(), 100u);
  EXPECT_EQ(std::multiset<std::string>(before.begin(), before.end()),
            std::multiset<std::string>(after.begin(), after.end()));
  bool in_empties = false;
  for (size_t i = 0; i < after.size(); i++) {
    bool empty = after[i].compare(0, 29, std::string(29, '-')) == 0;
    EXPECT_FALSE(in_empties && !empty) << "named entry after the empty ones: " << after[i];
    in_empties = in_empties || empty;
    if (i > 0 && !empty) {
      EXPECT_LE(dos_strnicmp(after[i - 1].c_str(), after[i].c_str(), 30), 0) << after[i];
    }
  }
  auto old_memos = memos_of(mem), new_memos = memos_of(read_file(path("qv.mem")));
  ASSERT_EQ(new_memos.size(), old_memos.size());
  std::map<std::string, std::string> memo_by_record;
  for (auto& [n, text] : old_memos) memo_by_record[before[n - 1]] = text;
  for (auto& [n, text] : new_memos) EXPECT_EQ(memo_by_record[after[n - 1]], text) << n;
}

TEST_F(QvPhone, FailedSavesAreReportedAndLeaveTheOldFiles) {
  Outcome r = fon_main_with_fault(dir, "qv.fon", "2as", DOS_FAULT_WRITE, 100);
  EXPECT_EQ(r.output, TITLE + ASK_KEY + "2\n" + ASK_DIRECTION + "A\n" + SORTING + ASK_SAVE +
                          "S\n" + SAVING);
  EXPECT_EQ(r.errors, "Cannot save phone directory: qv.fon\n");
  EXPECT_EQ(r.status, 3);
  expect_files_untouched("directory not writable");

  // The directory is replaced (first rename), the memo file is not (second rename).
  r = fon_main_with_fault(dir, "qv.fon", "2as", DOS_FAULT_RENAME, 1);
  EXPECT_EQ(r.output, TITLE + ASK_KEY + "2\n" + ASK_DIRECTION + "A\n" + SORTING + ASK_SAVE +
                          "S\n" + SAVING);
  EXPECT_EQ(r.errors, "Cannot save memo file: qv.mem\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_FALSE(read_file(path("qv.fon")) == fon) << "the directory was not saved";
  EXPECT_EQ(read_file(path("qv.mem")), mem);
  EXPECT_EQ(listing(), "qv.fon qv.mem ");
}

}  // namespace
