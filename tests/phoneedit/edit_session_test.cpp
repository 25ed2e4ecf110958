// Sessions of the editor on the sample directory: what it writes, what it leaves alone,
// and what it says.
#include <cstring>

#include "dos/dosfault.h"
#include "edit_fixture.h"
#include "pc/pcview.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsort.h"
#include "phoneedit/edit.h"

namespace {

// The sample directory and memos loaded into the module, for building what a session
// should write.
void load_sample_copy(const std::string& path) {
  fon_alloc();
  fon_memo_init();
  ASSERT_EQ(fon_load(path.c_str()), 0);
  ASSERT_EQ(fon_memo_load(path.c_str()), 0);
}

void put(int n, FonField f, const char* value) {
  FonFieldError err;
  ASSERT_EQ(fon_field_put(fon_entry(n), f, value, std::strlen(value), &err), 0) << err.reason;
}

std::string buffer_bytes() {
  return std::string(reinterpret_cast<const char*>(fon_entry(1)), FON_FILE_SIZE);
}

std::string memo_file_text() {
  std::string text;
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (fon_memo(n)[0] != '\0') text += std::to_string(n) + ":" + fon_memo(n) + "\r\n";
  }
  return text;
}

using EditSession = EditTest;

TEST_F(EditSession, AddEditMoveClearSortThenSave) {
  Script s = keys({K_INS}) + typed("Test Board") + keys({K_TAB}) + typed("555-0100") +
             keys({K_TAB}) + typed("hello") + keys({K_F10}) +
             // Entry 1: the baud menu (it opens on the entry's 115200), 9600.
             keys({K_HOME, K_ENTER, K_TAB, K_TAB, K_TAB, K_TAB, K_ENTER, K_HOME, K_DOWN, K_DOWN,
                   K_DOWN, K_DOWN, K_ENTER, K_F10}) +
             keys({K_CTRL_DOWN}) +                                 // entry 1 to 2
             keys({K_HOME, K_DOWN, K_DOWN, K_DEL}) + typed("y") +  // clear entry 3
             keys({K_F4}) + typed("1a") +                          // sort by name
             keys({K_F2, K_ESC});
  EXPECT_EQ(run(s), EDIT_EXIT_OK);

  // The same steps through the directory module.
  write_bytes(dir.path("orig.fon"), sample("qv.fon"));
  write_bytes(dir.path("orig.mem"), sample("qv.mem"));
  load_sample_copy(dir.path("orig.fon"));
  put(5, FON_FIELD_NAME, "Test Board");
  put(5, FON_FIELD_PHONE, "555-0100");
  fon_memo_set(5, "hello", 5);
  put(1, FON_FIELD_BAUD, "9600");
  fon_swap_entries(1, 2);
  fon_entry_clear(fon_entry(3));
  fon_memo_set(3, "", 0);
  fon_sort(SORT_NAME, true);
  std::string expected = buffer_bytes();
  std::string memos = memo_file_text();
  fon_free();

  std::string written = file("qv.fon");
  ASSERT_EQ(written.size(), static_cast<size_t>(FON_FILE_SIZE));
  // Field by field first, so that a fault names its field; then every byte.
  for (int n = 1; n <= FON_RECORDS; ++n) {
    for (int f = 0; f < FON_FIELDS; ++f) {
      if (f == FON_FIELD_MEMO) continue;
      EXPECT_EQ(field_of(written, n, FonField(f)), field_of(expected, n, FonField(f)))
          << "entry " << n << " " << fon_field_name(FonField(f));
    }
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(file("qv.mem"), memos);
  // The new entry sorted among the others, with its memo; the cleared one's memo gone.
  EXPECT_NE(memos.find(":hello\r\n"), std::string::npos);
  EXPECT_EQ(memos.find("New users wait 24h"), std::string::npos);
  EXPECT_EQ(folder_listing(dir.path()), "orig.fon orig.mem qv.fon qv.mem");
}

TEST_F(EditSession, LeavingWithoutSavingWritesNothing) {
  struct Case {
    const char* what;
    Script script;
    int status;
  };
  const Case cases[] = {
      {"Esc with nothing changed", keys({K_DOWN, K_ESC}), EDIT_EXIT_OK},
      {"F10 with nothing changed", keys({K_F10}), EDIT_EXIT_OK},
      {"an edit cancelled with Esc", keys({K_ENTER}) + typed("zz") + keys({K_ESC, K_ESC}),
       EDIT_EXIT_OK},
      {"Discard", keys({K_CTRL_DOWN, K_ESC}) + typed("d"), EDIT_EXIT_DISCARD},
      {"Cancel, then Discard",
       keys({K_DEL}) + typed("y") + keys({K_ESC, K_ESC, K_F10}) + typed("D"), EDIT_EXIT_DISCARD},
      {"the input ends with changes", keys({K_DEL}) + typed("y"), EDIT_EXIT_DISCARD},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.script), c.status) << c.what;
    EXPECT_EQ(file("qv.fon"), sample("qv.fon")) << c.what;
    EXPECT_EQ(file("qv.mem"), sample("qv.mem")) << c.what;
    EXPECT_EQ(folder_listing(dir.path()), "qv.fon qv.mem") << c.what;
  }
}

// The status line at the last key read whose screen shows it.
bool said(const std::vector<Screen>& screens, const std::string& text) {
  for (const Screen& s : screens) {
    if (s.rows[24].find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(EditSession, AFailedSaveKeepsTheEditsAndTheOldFiles) {
  // The first rename fails: nothing is saved, the edit stays, and F2 again saves it.
  dos_fault_set(DOS_FAULT_RENAME, 0);
  Script s = keys({K_DEL}) + typed("y") + keys({K_F2}) + keys({K_ESC}) + typed("c");
  EXPECT_EQ(run(s + keys({K_F2, K_ESC})), EDIT_EXIT_OK);
  dos_fault_clear();
  EXPECT_TRUE(said(at_read, "Cannot save phone directory: qv.fon:")) << at_read.back().rows[24];
  EXPECT_TRUE(said(at_read, "(nothing saved)"));
  EXPECT_TRUE(said(at_read, "Saved qv.fon"));
  std::string written = file("qv.fon");
  EXPECT_EQ(field_of(written, 1, FON_FIELD_NAME), std::string(29, '-'));
  EXPECT_EQ(written.substr(FON_RECORD_SIZE), sample("qv.fon").substr(FON_RECORD_SIZE));
  std::string memos = sample("qv.mem");
  EXPECT_EQ(file("qv.mem"), memos.substr(memos.find('\n') + 1));
  EXPECT_EQ(folder_listing(dir.path()), "qv.fon qv.mem");
}

TEST_F(EditSession, AFailedSaveAbandonedEndsWithStatusOne) {
  dos_fault_set(DOS_FAULT_WRITE, 100);
  Script s = keys({K_DEL}) + typed("y") + keys({K_ESC}) + typed("s") + keys({K_ESC}) + typed("d");
  EXPECT_EQ(run(s), EDIT_EXIT_DISCARD);
  dos_fault_clear();
  EXPECT_TRUE(said(at_read, "Cannot save phone directory: qv.fon: No space left on device"));
  EXPECT_EQ(file("qv.fon"), sample("qv.fon"));
  EXPECT_EQ(file("qv.mem"), sample("qv.mem"));
  EXPECT_EQ(folder_listing(dir.path()), "qv.fon qv.mem");
}

TEST_F(EditSession, ADirectoryChangedOnDiskIsNotOverwrittenUnasked) {
  // Another program writes the file while the editor runs (entry 1 cleared here): the
  // save asks. Enter and Esc go back and keep the other program's file, O writes over
  // it, R reads it again in place of the changes made here; a file that is no directory
  // now is not read, and the changes stay.
  std::string other = sample("qv.fon");
  other[0] = 'X';
  std::string garbage = other.substr(0, 500);
  struct Case {
    const char* what;
    const std::string* on_disk;
    Script answer;
    int status;
    bool overwritten;
    const char* said;
  };
  const Case cases[] = {
      {"Enter", &other, keys({K_ENTER, K_ESC}) + typed("d"), EDIT_EXIT_DISCARD, false,
       "Not saved: the files on disk stay"},
      {"Esc", &other, keys({K_ESC, K_ESC}) + typed("d"), EDIT_EXIT_DISCARD, false,
       "Not saved: the files on disk stay"},
      {"O", &other, typed("o") + keys({K_ESC}), EDIT_EXIT_OK, true, "Saved qv.fon"},
      {"R", &other, typed("r") + keys({K_ESC}), EDIT_EXIT_OK, false, "Read qv.fon and its memo file again"},
      {"R, no directory now", &garbage, typed("r") + keys({K_ESC}) + typed("d"), EDIT_EXIT_DISCARD,
       false, "qv.fon: not a phone directory"},
  };
  for (const Case& c : cases) {
    SetUp();
    static std::string path, bytes;
    path = dir.path("qv.fon");
    bytes = *c.on_disk;
    static bool written;
    written = false;
    // The other program writes at the first picture; the screens are still recorded.
    static decltype(pc_present_hook) recorder;
    recorder = pc_present_hook;
    pc_present_hook = [] {
      if (!written) write_bytes(path, bytes), written = true;
      recorder();
    };
    int status = run(keys({K_DEL}) + typed("y") + keys({K_F2}) + c.answer);
    pc_present_hook = nullptr;
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_TRUE(shown(c.said)) << c.what;
    if (c.overwritten) {
      EXPECT_EQ(field_of(file("qv.fon"), 1, FON_FIELD_NAME), std::string(29, '-')) << c.what;
    } else {
      EXPECT_EQ(file("qv.fon"), *c.on_disk) << c.what;
      EXPECT_EQ(file("qv.mem"), sample("qv.mem")) << c.what;
    }
  }
}

TEST_F(EditSession, AMemoFileChangedOnDiskIsNotOverwrittenUnasked) {
  static std::string path;
  path = dir.path("qv.mem");
  pc_present_hook = [] {
    static bool written = false;
    if (!written) write_bytes(path, "2:written meanwhile\r\n"), written = true;
  };
  int status = run(keys({K_DEL}) + typed("y") + keys({K_F2, K_ENTER, K_ESC}) + typed("d"));
  pc_present_hook = nullptr;
  EXPECT_EQ(status, EDIT_EXIT_DISCARD);
  EXPECT_EQ(file("qv.mem"), "2:written meanwhile\r\n");
  EXPECT_EQ(file("qv.fon"), sample("qv.fon"));
}

TEST_F(EditSession, AMissingDirectoryIsRefusedAsByTheDialogue) {
  std::remove(dir.path("qv.fon").c_str());
  EXPECT_EQ(run({}), EDIT_EXIT_NO_DIRECTORY);
  EXPECT_FALSE(std::filesystem::exists(dir.path("qv.fon")));
}

}  // namespace

namespace {

TEST_F(EditSession, TheLastMemoClearedEmptiesTheMemoFile) {
  // With one memo: clearing its entry must not leave the memo file to bring it back.
  write_bytes(dir.path("qv.mem"), "1:Sysop: Ada Fenwick\r\n");
  EXPECT_EQ(run(keys({K_DEL}) + typed("y") + keys({K_F2, K_ESC})), EDIT_EXIT_OK);
  EXPECT_EQ(file("qv.mem"), "");
  // Without a memo file and without memos none is made.
  SetUp();
  std::remove(dir.path("qv.mem").c_str());
  EXPECT_EQ(run(keys({K_CTRL_DOWN, K_F2, K_ESC})), EDIT_EXIT_OK);
  EXPECT_EQ(folder_listing(dir.path()), "qv.fon");
}

}  // namespace

// The editor's save keeps every memo line: a memo longer than 30 characters moves whole
// with its entry, lines that hold no memo follow it byte for byte.
TEST_F(EditSession, MemoLinesAreKeptThroughAMoveAndASave) {
  const std::string long_memo = "a memo of the first entry, longer than thirty characters";
  const std::string rest = "no number here\r\n150:out of range\n3:New users wait 24h\r\n";
  write_bytes(dir.path("qv.mem"), "1:" + long_memo + "\r\n" + rest);
  // x closes the window that names the lines; Ctrl+Down moves entry 1 to 2.
  EXPECT_EQ(run(keys({'x', K_CTRL_DOWN, K_F2, K_ESC})), EDIT_EXIT_OK);
  EXPECT_EQ(file("qv.mem"), "2:" + long_memo + "\r\n" + rest);
  EXPECT_EQ(folder_listing(dir.path()), "qv.fon qv.mem");
}
