// Reading and writing the phone directory and its memo file, and stamping the line
// settings into it.
#include <cerrno>
#include <map>

#include "dos/dosfault.h"
#include "programs/qvphone.h"
#include "tests/phonedir/fon_fixture.h"
#include "tests/phonedir/fon_samples.h"

namespace {

using FonInstall = ScratchDir;
using FonDirectory = ScratchDir;
using FonMemo = ScratchDir;

// Builds the image of a directory in which the same line fills every record: a 112-byte line gives
// the 11200 bytes of a full file.
std::string times100(const std::string& line) {
  std::string s;
  for (int n = 0; n < FON_RECORDS; n++) s += line;
  return s;
}

// Compares two directories record by record, so that a failure names the first record
// that differs instead of printing 11200 bytes.
::testing::AssertionResult same_records(const std::string& actual, const std::string& expected) {
  // The sizes must agree before the loop below: substr throws when its start lies past the end of
  // the string, so a shorter expected directory would end the test with an exception instead of a
  // message.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size();
  for (size_t at = 0; at < actual.size(); at += FON_RECORD_SIZE) {
    std::string a = actual.substr(at, FON_RECORD_SIZE), e = expected.substr(at, FON_RECORD_SIZE);
    // The record number is counted from 1, as entries are: a difference in the record at byte 224
    // is reported as 224 / 112 + 1 = record 3.
    if (a != e)
      return ::testing::AssertionFailure() << "record " << at / FON_RECORD_SIZE + 1 << "\n  is   "
                                           << a << "\n  want " << e;
  }
  return ::testing::AssertionSuccess();
}

std::string sample_directory() { return read_file(std::string(QV_SOURCE_DIR) + "/examples/qv.fon"); }

// One set of line settings with the columns it must produce in a record. Columns count from 0, so
// they serve directly as string indexes.
struct StampCase {
  FonLineSettings s;
  const char* comm;  // columns 75-84 ('?' = keeps its byte)
  const char* ppp;   // columns 89-91 ('?' = keeps its byte)
};

const StampCase STAMPS[] = {
    {{12, 'N', 8, 1, 1, 'S', 1}, "  1200N81 ", "1S1"},
    {{576, 'e', 7, 2, 3, 'z', 2}, " 57600E72 ", "3Z2"},
    {{1152, 'O', 8, 1, 4, '1', 4}, "115200O81 ", "414"},
    {{0, 'N', 8, 1, 0, 'X', 9}, "   000N81 ", "0X9"},
    // Values too wide for their columns write nothing there.
    {{10000, 'n', 10, -1, 12, 'x', -3}, "??????N?? ", "?X?"},
    {{-1, 'E', 7, 1, 10, 'Y', 10}, "??????E71 ", "?Y?"},
};

// A record line with the stamp applied over old ('?' keeps old's byte).
std::string stamped(std::string old, const StampCase& c) {
  // Columns 85-88, between the two stamped ranges, stay as they are, and the length does not
  // change. The old line must reach at least column 91.
  for (int i = 0; i < 10; i++)
    if (c.comm[i] != '?') old[75 + i] = c.comm[i];
  for (int i = 0; i < 3; i++)
    if (c.ppp[i] != '?') old[89 + i] = c.ppp[i];
  return old;
}

TEST_F(FonInstall, MissingFileBecomesHundredEmptyEntries) {
  for (const StampCase& c : STAMPS) {
    // Without this the second case would stamp the file left by the first, and the '?' columns
    // would hold the earlier settings instead of the blanks expected below.
    std::filesystem::remove(path("qv.fon"));
    ASSERT_EQ(fon_install(path("qv.fon").c_str(), &c.s), 0) << c.comm;
    EXPECT_TRUE(same_records(read_file(path("qv.fon")),
                             times100(stamped(fon_empty_line("          ", "   "), c))))
        << c.comm;
  }
  // The exact bytes of the default settings, written out in full once.
  std::string line = std::string(29, '-') + std::string(31, ' ') + ". ... ... .... " +
                     "  1200N81 ANNM1S1YY     0  ..-..-..\r\n";
  // Guards the line typed by hand: 29 + 31 + 15 characters lead up to column 75, the line settings
  // and the rest bring it to 110, and CR LF to 112. A miscount stops here instead of showing up as
  // a difference in record 1.
  ASSERT_EQ(line.size(), 112u);
  ASSERT_EQ(fon_install(path("new.fon").c_str(), &STAMPS[0].s), 0);
  EXPECT_TRUE(same_records(read_file(path("new.fon")), times100(line)));
  // The listing holds the two directories and nothing else, so an install leaves no working file
  // behind.
  EXPECT_EQ(listing(), "new.fon qv.fon ");
}

TEST_F(FonInstall, ExistingDirectoryChangesOnlyTheLineColumns) {
  const std::string old = sample_directory();
  // The loop below cuts 100 records out of the sample, which a shorter file could not supply.
  ASSERT_EQ(old.size(), static_cast<size_t>(FON_FILE_SIZE));
  for (const StampCase& c : STAMPS) {
    // The sample is written afresh for each case, because '?' columns must keep the sample's bytes
    // and not those of the previous stamp.
    write_file(path("qv.fon"), old);
    ASSERT_EQ(fon_install(path("qv.fon").c_str(), &c.s), 0) << c.comm;
    std::string expected;
    for (int n = 0; n < FON_RECORDS; n++)
      expected += stamped(old.substr(n * FON_RECORD_SIZE, FON_RECORD_SIZE), c);
    EXPECT_TRUE(same_records(read_file(path("qv.fon")), expected)) << c.comm;
  }
}

// The first `records` records of the sample, and the empty entries that a directory of
// so few records is read with: the line settings of its last record, or of a
// configuration without line settings when it has none.
std::string short_sample(int records) { return sample_directory().substr(0, records * FON_RECORD_SIZE); }
// Builds what a load should hold: the records present, then empty lines until the size of a full
// directory is reached. With 50 records that is 5600 bytes and 50 empty lines. It works out
// exactly because an empty line is as long as a record.
std::string filled_sample(int records) {
  // Zero records need the separate branch: there is no last record, and records - 1 would give a
  // start far outside the string.
  std::string last = records > 0 ? short_sample(records).substr((records - 1) * FON_RECORD_SIZE) : "";
  std::string comm = records > 0 ? last.substr(75, 10) : "  1200N81 ";
  std::string ppp = records > 0 ? last.substr(89, 3) : "1S1";
  std::string s = short_sample(records);
  while (s.size() < FON_FILE_SIZE) s += fon_empty_line(comm, ppp);
  return s;
}
// The edges of a short directory: no record to take settings from, a single one, half of them, and
// one less than full.
const int SHORT_COUNTS[] = {0, 1, 50, 99};

TEST_F(FonInstall, ShortDirectoryGetsEmptyEntriesStamped) {
  for (int records : SHORT_COUNTS) {
    write_file(path("qv.fon"), short_sample(records));
    FonCheck check;
    ASSERT_EQ(fon_install(path("qv.fon").c_str(), &STAMPS[0].s, &check), 0) << records;
    // The count tells what the file held before it was filled up, not the 100 records written
    // back.
    EXPECT_EQ(check.records, records);
    std::string expected;
    std::string filled = filled_sample(records);
    // Kept and added records are stamped alike. STAMPS[0] has no '?', so it overwrites whatever
    // settings the empty entries took from the last record.
    for (int n = 0; n < FON_RECORDS; n++) expected += stamped(filled.substr(n * FON_RECORD_SIZE, FON_RECORD_SIZE), STAMPS[0]);
    EXPECT_TRUE(same_records(read_file(path("qv.fon")), expected)) << records;
  }
}

// The stamp checks the directory first: one that is not a directory is left byte for
// byte, before and by the stamp; one with LF line ends is stamped and written with CR LF.
TEST_F(FonInstall, DirectoriesAreCheckedBeforeTheyAreStamped) {
  for (const FonSample& sample : fon_samples()) {
    write_file(path("qv.fon"), sample.bytes);
    FonCheck ahead, check;
    // The check has to come before the install, which rewrites an accepted file: afterwards an LF
    // sample would already have CR LF line ends, and the two formats could not be compared.
    int verdict = fon_install_check(path("qv.fon").c_str(), &ahead);
    int status = fon_install(path("qv.fon").c_str(), &STAMPS[1].s, &check);
    EXPECT_EQ(ahead.format, check.format) << sample.what;
    // An empty refusal marks a sample that must be accepted. Otherwise it is the exact message
    // expected, and the file must come through both calls unchanged.
    if (!sample.refusal.empty()) {
      EXPECT_EQ(verdict, FON_INSTALL_REFUSED) << sample.what;
      EXPECT_EQ(status, FON_INSTALL_REFUSED) << sample.what;
      EXPECT_EQ(std::string(check.message), sample.refusal) << sample.what;
      // Comparing inside EXPECT_TRUE keeps a failure from printing the whole contents of both
      // files.
      EXPECT_TRUE(read_file(path("qv.fon")) == sample.bytes) << sample.what << ": changed";
      continue;
    }
    EXPECT_EQ(verdict, 0) << sample.what;
    ASSERT_EQ(status, 0) << sample.what;
    EXPECT_EQ(check.format, sample.lf ? FON_FORMAT_LF : FON_FORMAT_CRLF) << sample.what;
    // The contents are compared for full LF samples; a short one would also need its empty entries
    // worked out, which the test above does for CR LF files.
    if (sample.lf && sample.records == FON_RECORDS) {
      std::string expected;
      // fon_sample_record is called with entry numbers from 1, unlike the loops above that cut
      // records out by an offset from 0.
      for (int n = 1; n <= FON_RECORDS; n++) expected += stamped(fon_sample_record(n), STAMPS[1]);
      EXPECT_TRUE(same_records(read_file(path("qv.fon")), expected)) << sample.what;
    }
    EXPECT_EQ(listing(), "qv.fon ") << sample.what;
  }
}

// A fault for one file operation; both values are handed to dos_fault_set as they are.
struct FaultCase {
  DosFaultOp op;
  long count;
};

// The three steps at which a save is made to fail: writing, syncing and renaming. After any of
// them the old file must still be there whole, with nothing beside it.
const FaultCase SAVE_FAULTS[] = {
    {DOS_FAULT_WRITE, 4000}, {DOS_FAULT_SYNC, 0}, {DOS_FAULT_RENAME, 0}};

// An install both reads and writes the directory, so a read fault joins the save faults. If a
// failed read passed for a missing file, 100 empty entries would replace the user's directory.
TEST_F(FonInstall, FailureKeepsTheOldFile) {
  const std::string old = sample_directory();
  // An existing directory that cannot be read is not taken for a missing one.
  const FaultCase faults[] = {SAVE_FAULTS[0], SAVE_FAULTS[1], SAVE_FAULTS[2], {DOS_FAULT_READ, 500}};
  for (const FaultCase& f : faults) {
    write_file(path("qv.fon"), old);
    dos_fault_set(f.op, f.count);
    EXPECT_EQ(fon_install(path("qv.fon").c_str(), &STAMPS[1].s), -1) << f.op;
    // The fault is lifted before the file is read back, so it covers the call under test and not
    // the check of its result.
    dos_fault_clear();
    EXPECT_TRUE(same_records(read_file(path("qv.fon")), old)) << f.op;
    EXPECT_EQ(listing(), "qv.fon ") << f.op;
  }
  // With no old file to keep, a failed install must leave the folder empty: neither a partial
  // directory nor a working file.
  std::filesystem::remove(path("qv.fon"));
  dos_fault_set(DOS_FAULT_WRITE, 0);
  EXPECT_EQ(fon_install(path("qv.fon").c_str(), &STAMPS[1].s), -1);
  EXPECT_EQ(listing(), "");
}

// A file of fewer records, also with LF line ends or a Ctrl-Z after them, keeps them
// and gets the rest as empty entries; a save writes the whole directory.
TEST_F(FonDirectory, ShortFileGetsEmptyEntriesAndSavesWhole) {
  for (int records : SHORT_COUNTS) {
    std::string crlf = short_sample(records), lf;
    for (char c : crlf)
      if (c != '\r') lf += c;
    // The same records in four forms: CR LF, LF, a Ctrl-Z at the end, and an extra blank line at
    // the end. With no records these are an empty file twice, a lone Ctrl-Z and a lone line feed,
    // and each must count as 0 records.
    for (const std::string& bytes : {crlf, lf, crlf + "\x1a", lf + "\n"}) {
      write_file(path("qv.fon"), bytes);
      fon_alloc();
      FonCheck check;
      ASSERT_EQ(fon_load(path("qv.fon").c_str(), &check), 0) << records << " " << bytes.size();
      EXPECT_EQ(check.records, records);
      ASSERT_EQ(fon_save(path("out.fon").c_str()), 0);
      // One expected result serves the four forms, so a save writes CR LF and drops the Ctrl-Z or
      // blank line whatever was loaded.
      EXPECT_TRUE(same_records(read_file(path("out.fon")), filled_sample(records))) << records << " " << bytes.size();
    }
  }
}

TEST_F(FonDirectory, UnopenableOrUnreadableDirectoryIsReported) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(qvphone_load(path("missing.fon").c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open phone directory: " + path("missing.fon") + ": No such file or directory\n");
  write_file(path("qv.fon"), sample_directory());
  dos_fault_set(DOS_FAULT_READ, 1000);
  // Fetching the captured text ends the capture, so the second load needs a new one.
  testing::internal::CaptureStderr();
  EXPECT_EQ(qvphone_load(path("qv.fon").c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot open phone directory: " + path("qv.fon") + ": Input/output error\n");
}

// The module gives its caller what was wrong, the caller prints it under its own name
// (qvphone_load above): loading a directory or a memo file prints nothing.
TEST_F(FonDirectory, LoadingReturnsWhatWasWrongAndPrintsNothing) {
  const std::string good = sample_directory();
  std::string lf;
  for (char c : good)
    if (c != '\r') lf += c;
  std::string broken = good;
  // Two bytes replace two bytes, so the file keeps its 11200 bytes and record 2 still starts at
  // 112. The refusal must therefore come from the line end and not from the size.
  broken.replace(110, 2, "XY");  // record 1 without its CR LF
  write_file(path("lf.fon"), lf);
  write_file(path("broken.fon"), broken);
  write_file(path("lf.mem"), "200:no such entry\r\n7:kept\r\n");
  // Capturing starts after the files are made and runs to the end of the test, so it covers the
  // good, the refused and the failed loads together.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  FonCheck check;
  fon_alloc();
  EXPECT_EQ(fon_load(path("lf.fon").c_str(), &check), 0);
  EXPECT_EQ(check.format, FON_FORMAT_LF);
  // The file had LF line ends, but the record in memory equals the CR LF one: loading brings both
  // formats to the same 112 bytes.
  EXPECT_EQ(fon_record(1), good.substr(0, FON_RECORD_SIZE));
  fon_memo_init();
  EXPECT_EQ(fon_memo_load(path("lf.fon").c_str()), 0);
  ASSERT_EQ(fon_memo_note_count(), 1);
  // The note starts with the line number and names no file; the caller puts its own name and the
  // path in front.
  EXPECT_STREQ(fon_memo_note_text(0), "1: entry number 200 is not 1-100: no memo, the line kept as it is");
  EXPECT_STREQ(fon_memo(7), "kept");
  EXPECT_EQ(fon_load(path("broken.fon").c_str(), &check), FON_LOAD_REFUSED);
  EXPECT_STREQ(check.message, "not a phone directory: record 1 does not end with CR LF");
  EXPECT_EQ(fon_load(path("missing.fon").c_str()), -1);
  // A missing file returns -1 and leaves the reason in errno, while a refused one returns
  // FON_LOAD_REFUSED and gives its reason in check.message.
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(FonDirectory, FailedSaveKeepsTheOldFile) {
  const std::string old = sample_directory();
  // The entries in memory must differ from the file, or a save that went through in spite of the
  // fault would look like a kept file.
  fon_fill({fon_line("Replacement")});
  for (const FaultCase& f : SAVE_FAULTS) {
    write_file(path("qv.fon"), old);
    dos_fault_set(f.op, f.count);
    EXPECT_EQ(fon_save(path("qv.fon").c_str()), -1) << f.op;
    dos_fault_clear();
    EXPECT_TRUE(same_records(read_file(path("qv.fon")), old)) << f.op;
    EXPECT_EQ(listing(), "qv.fon ") << f.op;
  }
}

// A memo file, the memos it must yield and the notes it must cause.
struct MemoCase {
  const char* what;
  std::string file;
  std::map<int, std::string> memos;  // every other memo is empty
  std::string notes;  // what loading tells on standard error; MEM stands for the memo path
};

std::vector<MemoCase> memo_cases() {
  // Forty characters, so the cut to 30 ends at the letter t.
  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  const std::string dropped = ": no memo, the line kept as it is\n";
  // A repeated entry is noted when a text is lost: the third line of "later line replaces" equals
  // the second and causes no note. 65545 is 65536 + 9, which a 16-bit number would turn into the
  // valid entry 9. In the long line "2:rest" follows 79 characters and must not become memo 2.
  // Carriage returns at the end of a line lose nothing, but text after one does.
  return {
      {"plain lines", "7:Sysop is Wendel\r\n100:last\r\n1:first\r\n",
       {{7, "Sysop is Wendel"}, {100, "last"}, {1, "first"}}, ""},
      {"text cut to 30", "3:" + forty + "\r\n", {{3, forty.substr(0, 30)}},
       "MEM:1: memo of entry 3 shown cut to 30 characters, kept whole\n"},
      {"later line replaces", "4:old\r\n4:new\r\n4:new\r\n", {{4, "new"}},
       "MEM:2: memo of entry 4 again: the one of line 1 not shown, kept as it is\n"},
      {"nothing after the colon is empty", "5:kept\r\n5:\r\n6:\r\n", {},
       "MEM:2: memo of entry 5 again: the one of line 1 not shown, kept as it is\n"},
      {"leading colons and colons in the text", "::8:at 9:30 pm\r\n", {{8, "at 9:30 pm"}}, ""},
      {"bad numbers are passed over", "0:zero\r\n101:big\r\n65545:wraps\r\n-2:neg\r\nx:no\r\n9:nine\r\n",
       {{9, "nine"}},
       "MEM:1: entry number 0 is not 1-100" + dropped + "MEM:2: entry number 101 is not 1-100" + dropped +
           "MEM:3: entry number 65545 is not 1-100" + dropped + "MEM:4: no entry number" + dropped +
           "MEM:5: no entry number" + dropped},
      {"line without a colon is passed over", "12 no colon\r\n13:yes\r\n", {{13, "yes"}},
       "MEM:1: no colon after entry number 12" + dropped},
      {"line feed alone ends a line", "14:lf only\n15:last without end", {{14, "lf only"}, {15, "last without end"}},
       ""},
      {"text stops at a carriage return", "16:one\rtwo\r\n17:cr\r\r\n", {{16, "one"}, {17, "cr"}},
       "MEM:1: memo of entry 16 ends at a carriage return: the rest not shown, kept as it is\n"},
      {"blanks before the number", "  17:blank\r\n", {{17, "blank"}}, ""},
      {"blank lines lose nothing", "\r\n  \r\n18:after\r\n\r\n", {{18, "after"}}, ""},
      {"rest of a long line is no line", "1:" + std::string(77, 'x') + "2:rest\r\n3:next\r\n",
       {{1, std::string(30, 'x')}, {3, "next"}}, "MEM:1: memo of entry 1 shown cut to 30 characters, kept whole\n"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "1:first\r\n2:second\r\n", {{1, "first"}, {2, "second"}}, ""},
      {"empty file", "", {}, ""},
  };
}

// Each line that a save would drop or cut is told, with its line number, once the
// file has been read.
TEST_F(FonMemo, LoadsTheLinesItCanReadAndTellsWhatASaveWouldLose) {
  for (const MemoCase& c : memo_cases()) {
    write_file(path("qv.mem"), c.file);
    // Clears the memos of the previous case, which would otherwise show up among the entries
    // expected to be empty.
    fon_memo_init();
    char* told = nullptr;
    size_t told_size = 0;
    FILE* notes = open_memstream(&told, &told_size);
    qvphone_memo_notes(notes);
    EXPECT_EQ(qvphone_memo_load(path("qv.fon").c_str()), 0) << c.what;
    // The notes go back to stderr before the stream is closed, so the module is not left holding a
    // closed stream.
    qvphone_memo_notes(stderr);
    // open_memstream brings told and told_size up to date on a flush or close, so the text may be
    // read only after this. The buffer then belongs to the test, which frees it.
    std::fclose(notes);
    std::string expected = c.notes;
    // Three characters are replaced and the colon stays, so "MEM:1: ..." becomes "qvphone: ", the
    // memo path and ":1: ...". Each round removes one "MEM:", which ends the loop.
    for (size_t at; (at = expected.find("MEM:")) != std::string::npos;)
      expected.replace(at, 3, "qvphone: " + path("qv.mem"));
    EXPECT_EQ(std::string(told, told_size), expected) << c.what;
    std::free(told);
    // Going through all entries also catches a memo that landed under a wrong number.
    for (int n = 1; n <= FON_RECORDS; n++) {
      auto it = c.memos.find(n);
      EXPECT_EQ(fon_memo(n), it == c.memos.end() ? "" : it->second) << c.what << ", memo " << n;
    }
  }
}

TEST_F(FonMemo, ByteOrderMarkIsKeptAndUtf16Refused) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows: \xBF and the 1 would run together.
  write_file(path("qv.mem"), "\xEF\xBB\xBF" "1:first\r\n");
  fon_memo_init();
  ASSERT_EQ(fon_memo_load(path("qv.fon").c_str()), 0);
  fon_memo_set(2, "second", 6);
  ASSERT_EQ(fon_memo_save(path("qv.fon").c_str()), 0);
  EXPECT_EQ(read_file(path("qv.mem")), "\xEF\xBB\xBF" "1:first\r\n2:second\r\n");
  // A directory's memos from elsewhere get no mark.
  fon_memo_init();
  fon_memo_set(3, "third", 5);
  // The file on disk still has the mark and memos 1 and 2. The save replaces it with what is in
  // memory and merges nothing.
  ASSERT_EQ(fon_memo_save(path("qv.fon").c_str()), 0);
  EXPECT_EQ(read_file(path("qv.mem")), "3:third\r\n");

  // The lengths are given because the text contains zero bytes, at the first of which a plain
  // literal would end. The first string has a byte-order mark, 2 + 10 bytes; the second has none
  // and must be recognized without it.
  for (const std::string& utf16 : {std::string("\xFF\xFE" "1\0:\0a\0\r\0\n\0", 12),
                                   std::string("1\0:\0a\0\r\0\n\0", 10)}) {
    write_file(path("qv.mem"), utf16);
    fon_memo_init();
    EXPECT_EQ(fon_memo_load(path("qv.fon").c_str()), FON_MEMO_UTF16);
    for (int n = 1; n <= FON_RECORDS; n++) EXPECT_STREQ(fon_memo(n), "") << n;
    EXPECT_EQ(read_file(path("qv.mem")), utf16);
  }
}

// The memos are set out of order, and the file must list them by entry number. A colon in the text
// needs no escape, since a line is split at the one after its number.
TEST_F(FonMemo, SavesNonEmptyMemosInOrder) {
  fon_memo_init();
  fon_memo_set(100, "last", 4);
  fon_memo_set(7, "seven", 5);
  fon_memo_set(2, "two: with colon", 15);
  ASSERT_EQ(fon_memo_save(path("qv.fon").c_str()), 0);
  EXPECT_EQ(read_file(path("qv.mem")), "2:two: with colon\r\n7:seven\r\n100:last\r\n");
}

// Saving without any memo succeeds and does nothing: it neither empties a file that is there nor
// creates one that is not.
TEST_F(FonMemo, NoMemosLeaveTheFileUntouched) {
  write_file(path("qv.mem"), "junk that is not a memo\r\n");
  fon_memo_init();
  ASSERT_EQ(fon_memo_save(path("qv.fon").c_str()), 0);
  EXPECT_EQ(read_file(path("qv.mem")), "junk that is not a memo\r\n");
  std::filesystem::remove(path("qv.mem"));
  ASSERT_EQ(fon_memo_save(path("qv.fon").c_str()), 0);
  EXPECT_EQ(listing(), "");
}

TEST_F(FonMemo, FailedSaveKeepsTheOldFile) {
  write_file(path("qv.mem"), "1:old\r\n");
  fon_memo_init();
  fon_memo_set(1, "new", 3);
  // The write fault gets a count of its own, 2 instead of 4000, because the whole new file is 7
  // bytes long. The old file is written once, before the loop, so each failed save also has to
  // preserve it for the next case.
  for (const FaultCase& f : {FaultCase{DOS_FAULT_WRITE, 2}, SAVE_FAULTS[1], SAVE_FAULTS[2]}) {
    dos_fault_set(f.op, f.count);
    EXPECT_EQ(fon_memo_save(path("qv.fon").c_str()), -1) << f.op;
    dos_fault_clear();
    EXPECT_EQ(read_file(path("qv.mem")), "1:old\r\n") << f.op;
    EXPECT_EQ(listing(), "qv.mem ") << f.op;
  }
}

TEST_F(FonMemo, UpperCaseFilesFromDosGoTogether) {
  write_file(path("QV.FON"), sample_directory());
  write_file(path("QV.MEM"), "3:from dos\r\n");
  fon_memo_init();
  fon_memo_load(path("QV.FON").c_str());
  EXPECT_STREQ(fon_memo(3), "from dos");
  fon_memo_set(4, "added", 5);
  ASSERT_EQ(fon_memo_save(path("QV.FON").c_str()), 0);
  // The save has to update QV.MEM under the name it has; a second file called QV.mem would show in
  // this listing.
  EXPECT_EQ(listing(), "QV.FON QV.MEM ");
  EXPECT_EQ(read_file(path("QV.MEM")), "3:from dos\r\n4:added\r\n");
}

// A directory reached through a symbolic link keeps the memos of the file the link
// points to, unless a memo file stands beside the link itself.
TEST_F(FonMemo, LinkedDirectoryFindsTheMemosBesideItsTarget) {
  std::filesystem::create_directories(dir / "real");
  std::filesystem::create_directories(dir / "other");
  write_file(path("real/QV.FON"), sample_directory());
  // A relative target counts from the folder of the link, not from the current directory, so the
  // lookup has to join the two.
  std::filesystem::create_symlink("real/QV.FON", dir / "link.fon");
  std::filesystem::create_symlink(dir / "link.fon", dir / "other/chain.fon");  // absolute, to a link
  // The lookup goes along the links and stops at the first one with a memo file beside it; failing
  // that, it takes the place beside the final target. The path returned ends in ".mem" even where
  // the file is QV.MEM, and loading finds that file all the same.
  const struct {
    const char* what;
    std::vector<std::string> memo_files;  // made before the lookup
    std::string dir_path, memo_path;
  } cases[] = {
      {"memo beside the target", {"real/QV.MEM"}, "link.fon", "real/QV.mem"},
      {"memo beside the link wins", {"real/QV.MEM", "link.mem"}, "link.fon", "link.mem"},
      {"link to a link", {"real/QV.MEM"}, "other/chain.fon", "real/QV.mem"},
      {"link to a link with its own memo", {"real/QV.MEM", "link.mem"}, "other/chain.fon", "link.mem"},
      {"no memo anywhere: beside the target", {}, "link.fon", "real/QV.mem"},
      {"no link", {"real/QV.MEM"}, "real/QV.FON", "real/QV.mem"},
  };
  for (const auto& c : cases) {
    // Both possible memo files are removed first, so a case sees just those it lists.
    for (const char* m : {"real/QV.MEM", "link.mem"}) std::filesystem::remove(dir / m);
    for (const std::string& m : c.memo_files) write_file(path(m), "5:from " + m + "\r\n");
    char out[FON_MEMO_PATH_MAX];
    ASSERT_EQ(fon_memo_path(path(c.dir_path).c_str(), out, sizeof out), 0) << c.what;
    // The paths are tidied as text, which removes steps such as "x/.." without following links;
    // following them would hide which folder was chosen.
    EXPECT_EQ(std::filesystem::path(out).lexically_normal(), (dir / c.memo_path).lexically_normal()) << c.what;
    fon_memo_init();
    ASSERT_EQ(fon_memo_load(path(c.dir_path).c_str()), 0) << c.what;
    // The text of each memo file names its source. Where a case lists two files, the one that must
    // win has to be the last.
    std::string expected = c.memo_files.empty() ? "" : "from " + c.memo_files.back();
    EXPECT_EQ(fon_memo(5), expected) << c.what;
  }
  // A save with no memo file anywhere makes one beside the target.
  std::filesystem::remove(dir / "real/QV.MEM");
  fon_memo_init();
  fon_memo_set(1, "new", 3);
  ASSERT_EQ(fon_memo_save(path("link.fon").c_str()), 0);
  EXPECT_EQ(read_file(path("real/QV.mem")), "1:new\r\n");
  // No link.mem has appeared beside the link. The listing covers the top folder, so the new file
  // itself is checked by reading it above.
  EXPECT_EQ(listing(), "link.fon other real ");
}

TEST(FonMemoPath, KeepsDriveFolderAndBaseName) {
  // A folder of 96 characters makes a memo path of 102, which must come back uncut.
  const std::string long_dir = "/tmp/" + std::string(90, 'd') + "/";
  // Folders may end in a slash, a backslash or a drive colon. A dot in a folder name starts no
  // extension, so "a.b/qv" becomes "a.b/qv.mem" and not "a.mem". The base name keeps its case, but
  // the extension is always written in lower case.
  const struct {
    std::string dir_path, memo_path;
  } cases[] = {
      {"C:\\COMM\\qv.fon", "C:\\COMM\\qv.mem"},
      {"qv.fon", "qv.mem"},
      {"QV.FON", "QV.mem"},
      {"sub/dir/phones", "sub/dir/phones.mem"},
      {"a.b/qv", "a.b/qv.mem"},
      {"A:list.fon", "A:list.mem"},
      {long_dir + "qv.fon", long_dir + "qv.mem"},
  };
  for (const auto& c : cases) {
    char out[FON_MEMO_PATH_MAX];
    ASSERT_EQ(fon_memo_path(c.dir_path.c_str(), out, sizeof out), 0) << c.dir_path;
    EXPECT_EQ(std::string(out), c.memo_path) << c.dir_path;
  }
}

}  // namespace
