// The qvphone program end to end: its questions and answers with keys from a pipe,
// exit statuses, and the files it leaves.
#include <algorithm>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <sstream>

#include "dos/dosfault.h"
#include "dos/dosstr.h"
#include "programs/qvphone.h"
#include "tests/faults/piped_child.h"
#include "tests/phonedir/fon_fixture.h"
#include "tests/phonedir/fon_samples.h"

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
                        const std::string& input, DosFaultOp op, long count, bool lasting = false) {
  return run_child(dir, input, [&] {
    if (lasting) {
      dos_fault_set_lasting(op, count);
    } else {
      dos_fault_set(op, count);
    }
    int status = qvphone_sort_main(path.c_str());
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
      // The end of the input: the prompt's line ended, and why nothing was saved.
      {"", TITLE + ASK_KEY + "\n", 4},
      {"5x", TITLE + ASK_KEY + "5\n" + ASK_DIRECTION + "\n", 4},
      {"1d", TITLE + ASK_KEY + "1\n" + ASK_DIRECTION + "D\n" + SORTING + ASK_SAVE + "\n", 4},
  };
  for (const auto& c : cases) {
    Outcome r = qvphone(dir, {"qv.fon"}, c.input);
    EXPECT_EQ(r.output, c.output) << "keys " << testing::PrintToString(c.input);
    EXPECT_EQ(r.status, c.status) << "keys " << testing::PrintToString(c.input);
    EXPECT_EQ(r.errors, c.status == 4 ? "qvphone: input ended: nothing saved\n" : "")
        << "keys " << testing::PrintToString(c.input);
    expect_files_untouched(c.input);
  }
}

// No banner before a failure; the usage and the failure go to standard error, each
// line beginning with the program's name, so that a redirected transcript never holds
// them.
TEST_F(QvPhone, WrongArgumentsAndMissingDirectory) {
  const std::string usage =
      "Usage: qvphone [OPTION]... PHONE_DIRECTORY\nTry 'qvphone --help' for more information.\n";
  Outcome r = qvphone(dir, {}, "q");
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, usage);
  EXPECT_EQ(r.status, 1);
  r = qvphone(dir, {"qv.fon", "extra"}, "q");
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "qvphone: name one phone directory\n" + usage);
  EXPECT_EQ(r.status, 1);
  r = qvphone(dir, {"nowhere\\QV.FON"}, "q");
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "qvphone: Cannot open phone directory: nowhere\\QV.FON: No such file or directory\n");
  EXPECT_EQ(r.status, 2);
  // A drive letter that no variable maps is named with the variable that would.
  unsetenv("QV_DRIVE_K");
  r = qvphone(dir, {"k:\\QV\\QV.FON"}, "q");
  EXPECT_EQ(r.errors,
            "qvphone: Cannot open phone directory: k:\\QV\\QV.FON: No such file or directory\n"
            "qvphone: drive K: is not mapped (set QV_DRIVE_K)\n");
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

// A file that is not a phone directory is refused before the first question and left
// as it was; one with LF line ends is sorted and saved with CR LF, with a note.
TEST_F(QvPhone, DirectoriesAreCheckedBeforeTheyAreRead) {
  const std::string memo = "1:first\r\n";
  const std::string dialogue =
      TITLE + ASK_KEY + "1\n" + ASK_DIRECTION + "D\n" + SORTING + ASK_SAVE + "S\n" + SAVING + FINISHED;
  for (const FonSample& sample : fon_samples()) {
    write_file(path("qv.fon"), sample.bytes);
    write_file(path("qv.mem"), memo);
    Outcome r = qvphone(dir, {"qv.fon"}, "1ds");
    if (!sample.refusal.empty()) {
      EXPECT_EQ(r.status, 2) << sample.what;
      EXPECT_EQ(r.output, "") << sample.what;
      EXPECT_EQ(r.errors, "qvphone: qv.fon: " + sample.refusal + "\n") << sample.what;
      EXPECT_TRUE(read_file(path("qv.fon")) == sample.bytes) << sample.what << ": changed";
      EXPECT_EQ(read_file(path("qv.mem")), memo) << sample.what;
      EXPECT_EQ(listing(), "qv.fon qv.mem ") << sample.what;
      continue;
    }
    EXPECT_EQ(r.status, 0) << sample.what;
    EXPECT_EQ(r.output, dialogue) << sample.what;
    std::string notes = sample.lf ? "qvphone: qv.fon: LF line ends read as CR LF\n" : "";
    if (sample.records < FON_RECORDS)
      notes += "qvphone: qv.fon: " + std::to_string(sample.records) + " of 100 records: the missing ones read as empty entries\n";
    EXPECT_EQ(r.errors, notes) << sample.what;
    auto saved = records_of(read_file(path("qv.fon")));
    ASSERT_EQ(saved.size(), 100u) << sample.what;
    if (sample.lf || sample.records < FON_RECORDS) {
      // Each record whole with its CR LF, in name order; the empty entries of a short
      // file after them.
      std::vector<std::string> want, got(saved.begin(), saved.begin() + sample.records);
      int line = sample.lf ? FON_RECORD_SIZE - 1 : FON_RECORD_SIZE;
      for (int n = 0; n < sample.records; n++)
        want.push_back(sample.bytes.substr(static_cast<size_t>(n * line), FON_RECORD_SIZE - 2) + "\r\n");
      std::sort(want.rbegin(), want.rend());
      EXPECT_EQ(got, want) << sample.what;
      for (int n = sample.records; n < FON_RECORDS; n++)
        EXPECT_EQ(saved[static_cast<size_t>(n)].substr(0, 30), std::string(29, '-') + " ") << sample.what;
    }
  }
}

// The memo lines that the save would drop or cut are named on standard error before
// the first question; the dialogue on standard output is the same byte for byte.
TEST_F(QvPhone, MemoLinesASaveWouldLoseAreNamedFirst) {
  const std::string dialogue =
      TITLE + ASK_KEY + "1\n" + ASK_DIRECTION + "A\n" + SORTING + ASK_SAVE + "Q\n" + FINISHED;
  const struct {
    std::string memo, errors;
  } cases[] = {
      {"1:fine\r\n2:also fine\r\n", ""},
      {"\xEF\xBB\xBF" "1:fine\r\n", ""},
      {"1:fine\r\n12:" + std::string(31, 'm') + "\r\nno number here\r\n12:again\r\n200:far\r\n",
       "qvphone: qv.mem:2: memo of entry 12 shown cut to 30 characters, kept whole\n"
       "qvphone: qv.mem:3: no entry number: no memo, the line kept as it is\n"
       "qvphone: qv.mem:4: memo of entry 12 again: the one of line 2 not shown, kept as it is\n"
       "qvphone: qv.mem:5: entry number 200 is not 1-100: no memo, the line kept as it is\n"},
  };
  for (const auto& c : cases) {
    write_file(path("qv.mem"), c.memo);
    Outcome r = qvphone(dir, {"qv.fon"}, "1aq");
    EXPECT_EQ(r.output, dialogue) << c.memo;
    EXPECT_EQ(r.errors, c.errors) << c.memo;
    EXPECT_EQ(r.status, 0) << c.memo;
    EXPECT_EQ(read_file(path("qv.mem")), c.memo);
  }
}

TEST_F(QvPhone, MemoFileMarkIsKeptAndUtf16Refused) {
  write_file(path("qv.mem"), "\xEF\xBB\xBF" "1:first\r\n");
  Outcome r = qvphone(dir, {"qv.fon"}, "1ds");
  EXPECT_EQ(r.status, 0) << r.errors;
  std::string saved = read_file(path("qv.mem"));
  EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF") && saved.ends_with(":first\r\n")) << saved;
  EXPECT_EQ(memos_of(saved.substr(3)).size(), 1u) << saved;

  const std::string utf16("\xFF\xFE" "1\0:\0a\0\r\0\n\0", 12);
  write_file(path("qv.fon"), fon);
  write_file(path("qv.mem"), utf16);
  r = qvphone(dir, {"qv.fon"}, "1ds");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "qvphone: qv.mem: UTF-16 text: save it as plain text\n");
  EXPECT_EQ(read_file(path("qv.mem")), utf16);
  EXPECT_TRUE(read_file(path("qv.fon")) == fon);
}

// qvphone link.fon, with link.fon -> real/qv.fon: the memos beside the real file move
// with their entries, and the link stays a link.
TEST_F(QvPhone, MemosFollowALinkedDirectory) {
  std::filesystem::remove(path("qv.fon"));
  std::filesystem::remove(path("qv.mem"));
  std::filesystem::create_directory(dir / "real");
  std::string empties;
  for (int n = 0; n < 97; n++) empties += fon_empty_line();
  write_file(path("real/qv.fon"), fon_line("Charlie") + fon_line("Alpha") + fon_line("Bravo") + empties);
  write_file(path("real/qv.mem"), "1:charlie memo\r\n2:alpha memo\r\n");
  std::filesystem::create_symlink("real/qv.fon", dir / "link.fon");
  Outcome r = qvphone(dir, {"link.fon"}, "1as");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(read_file(path("real/qv.fon")), fon_line("Alpha") + fon_line("Bravo") + fon_line("Charlie") + empties);
  EXPECT_EQ(read_file(path("real/qv.mem")), "1:alpha memo\r\n3:charlie memo\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.fon"));
  EXPECT_EQ(listing(), "link.fon real ");
}

TEST_F(QvPhone, FailedSavesAreReportedAndLeaveTheOldFiles) {
  Outcome r = fon_main_with_fault(dir, "qv.fon", "2as", DOS_FAULT_WRITE, 100);
  EXPECT_EQ(r.output, TITLE + ASK_KEY + "2\n" + ASK_DIRECTION + "A\n" + SORTING + ASK_SAVE +
                          "S\n" + SAVING);
  EXPECT_EQ(r.errors, "Cannot save phone directory: qv.fon: No space left on device\n");
  EXPECT_EQ(r.status, 3);
  expect_files_untouched("directory not writable");

  // The directory is replaced (first rename), the memo file is not (second rename): the
  // old directory is put back (third rename), so that the two stay together.
  r = fon_main_with_fault(dir, "qv.fon", "2as", DOS_FAULT_RENAME, 1);
  EXPECT_EQ(r.output, TITLE + ASK_KEY + "2\n" + ASK_DIRECTION + "A\n" + SORTING + ASK_SAVE +
                          "S\n" + SAVING);
  EXPECT_EQ(r.errors, "Cannot save memo file: qv.mem: Invalid cross-device link\n");
  EXPECT_EQ(r.status, 3);
  expect_files_untouched("memo file not renamed");

  // When the old directory cannot be put back either, the message says which is which.
  r = fon_main_with_fault(dir, "qv.fon", "2as", DOS_FAULT_RENAME, 1, true);
  EXPECT_EQ(r.errors,
            "Cannot save memo file: qv.mem: Invalid cross-device link\n"
            "qvphone: qv.fon is the new directory and qv.mem the old memo file: the old directory could not be "
            "put back\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_FALSE(read_file(path("qv.fon")) == fon) << "the directory was not saved";
  EXPECT_EQ(read_file(path("qv.mem")), mem);
  EXPECT_EQ(listing(), "qv.fon qv.mem ");
}

}  // namespace
