// Finding entries on the sample directory: by a text in any of four fields, the next
// one again, by number; copying an entry; undoing each kind of change; the help screen.
#include <algorithm>
#include <cstring>

#include "edit_fixture.h"
#include "menu/menu_field.h"
#include "menu/menu_form.h"
#include "menu/menu_help.h"
#include "phonedir/fonfile.h"
#include "phoneedit/edit.h"
#include "phoneedit/edit_internal.h"

namespace {

using EditFind = EditTest;

// Keys that end a script: the form of the entry under the bar (its number read from the
// form's title), then back out.
Script open_and_leave() { return keys({K_ENTER, K_ESC, K_ESC}); }

TEST_F(EditFind, ATextInAnyFieldLettersFolded) {
  // The bar starts on entry 1; each find looks from the entry after it.
  struct Case {
    const char* what;
    Script keys;
    int entry;           // under the bar at the end
    const char* status;  // shown on the status line
  };
  const Case cases[] = {
      {"a name, letters folded", typed("/HERON") + keys({K_ENTER}), 19, "\"HERON\" in entry 19"},
      {"a phone number", keys({K_CTRL_F}) + typed("555-293") + keys({K_ENTER}), 13, "in entry 13"},
      {"a memo", typed("/echoMAIL") + keys({K_ENTER}), 30, "in entry 30"},
      {"an aux text, then F3 and n", typed("/menu 3") + keys({K_ENTER, K_F3}) + typed("n"), 36,
       "in entry 36"},
      {"round past entry 100", typed("42") + keys({K_ENTER}) + typed("/pelican") + keys({K_ENTER}),
       3, "in entry 3 (on again from entry 1)"},
      {"only the entry under the bar", typed("/puffin") + keys({K_ENTER}), 1,
       "Only entry 1 holds \"puffin\""},
      {"nothing found: the bar stays", typed("4") + keys({K_ENTER}) + typed("/zzz") + keys({K_ENTER}),
       4, "No entry holds \"zzz\""},
      {"Esc: no find", typed("2") + keys({K_ENTER}) + typed("/heron") + keys({K_ESC}), 2, ""},
      {"n without a find is a name's letter", typed("n"), 33, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.keys + open_and_leave()), EDIT_EXIT_OK) << c.what;
    EXPECT_EQ(last_form_entry(), c.entry) << c.what;
    EXPECT_TRUE(shown(c.status)) << c.what;
  }
}

TEST_F(EditFind, ADigitGoesToThatEntry) {
  struct Case {
    const char* what;
    Script keys;
    int entry;
  };
  const Case cases[] = {
      {"42", typed("42") + keys({K_ENTER}), 42},
      {"100", typed("100") + keys({K_ENTER}), 100},
      {"150 is none", typed("3") + keys({K_ENTER}) + typed("150") + keys({K_ENTER}), 3},
      {"Esc", typed("7") + keys({K_ESC}), 1},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.keys + open_and_leave()), EDIT_EXIT_OK) << c.what;
    EXPECT_EQ(last_form_entry(), c.entry) << c.what;
    EXPECT_EQ(shown("No entry 150: the entries are 1 to 100"), c.entry == 3) << c.what;
  }
}

TEST_F(EditFind, ACopyTakesTheMemoToTheLowestEmptyEntry) {
  // Entry 3 with its memo, by F5 and by Ctrl+Ins: into entry 5, then 14; the bar there.
  EXPECT_EQ(run(keys({K_DOWN, K_DOWN, K_F5, K_ENTER, K_ESC, K_UP, K_UP, K_CTRL_INS, K_F2, K_ESC})),
            EDIT_EXIT_OK);
  EXPECT_TRUE(shown(" Entry 5 "));
  std::string written = file("qv.fon");
  EXPECT_EQ(record_of(written, 5), record_of(sample("qv.fon"), 3));
  EXPECT_EQ(record_of(written, 14), record_of(sample("qv.fon"), 3));
  std::string memos = file("qv.mem");
  EXPECT_NE(memos.find("\r\n5:New users wait 24h\r\n"), std::string::npos) << memos;
  EXPECT_NE(memos.find("\r\n14:New users wait 24h\r\n"), std::string::npos) << memos;
  // The rest as it was.
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (n == 5 || n == 14) continue;
    EXPECT_EQ(record_of(written, n), record_of(sample("qv.fon"), n)) << n;
  }
  // An empty entry has nothing to copy.
  SetUp();
  EXPECT_EQ(run(typed("5") + keys({K_ENTER, K_F5, K_ESC})), EDIT_EXIT_OK);
  EXPECT_TRUE(shown("An empty entry: nothing to copy"));
}

TEST_F(EditFind, UndoGoesBackToTheFilesAsReadByteForByte) {
  // Each kind of change, then as many Ctrl+U: F2 has nothing to save, the files are the
  // samples.
  struct Case {
    const char* what;
    Script change;
    int undos;
  };
  const Case cases[] = {
      {"clear", keys({K_DEL}) + typed("y"), 1},
      {"copy", keys({K_F5}), 1},
      {"move", keys({K_CTRL_DOWN, K_CTRL_DOWN}), 2},
      {"sort", keys({K_F4}) + typed("4d"), 1},
      {"form", keys({K_ENTER}) + typed("x") + keys({K_TAB, K_TAB}) + typed("memo") + keys({K_F10}), 1},
      {"all of them", keys({K_DEL}) + typed("y") + keys({K_F5, K_CTRL_DOWN, K_F4}) + typed("4d") +
                          keys({K_ENTER}) + typed("x") + keys({K_F10}),
       5},
  };
  for (const Case& c : cases) {
    SetUp();
    Script s = c.change;
    for (int i = 0; i < c.undos; ++i) s = s + keys({K_CTRL_U});
    EXPECT_EQ(run(s + keys({K_F2, K_ESC})), EDIT_EXIT_OK) << c.what;
    EXPECT_TRUE(shown("Undone: the")) << c.what;
    EXPECT_TRUE(shown("Nothing to save")) << c.what;
    EXPECT_EQ(file("qv.fon"), sample("qv.fon")) << c.what;
    EXPECT_EQ(file("qv.mem"), sample("qv.mem")) << c.what;
  }
  // One undo too many rings and says so; a save is the new start.
  SetUp();
  EXPECT_EQ(run(keys({K_CTRL_DOWN, K_F2, K_CTRL_U, K_ESC})), EDIT_EXIT_OK);
  EXPECT_TRUE(shown("Nothing to undo"));
  EXPECT_NE(file("qv.fon"), sample("qv.fon"));
}

// Every line the help screen showed, read page by page: the rows inside its frame.
std::vector<std::string> help_lines(const std::vector<Screen>& screens) {
  std::vector<std::string> seen;
  for (const Screen& s : screens) {
    for (int r = 0; r < 25; ++r) {
      size_t title = s.rows[r].find(" Keys ");
      if (title == std::string::npos) continue;
      size_t left = s.rows[r].rfind('\xDA', title);
      for (int k = r + 1; k < 25 && s.rows[k].size() > left + 1 && s.rows[k][left] == '\xB3'; ++k) {
        std::string text = s.rows[k].substr(left + 2);
        text = text.substr(0, text.find('\xB3'));
        seen.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
      }
    }
  }
  return seen;
}

TEST_F(EditFind, TheHelpScreenIsTheKeyTables) {
  // F1, then PgDn through the pages, then any key; the lines seen are the rows of the
  // list's, the form's, a choice's and a text field's key tables, each under its head.
  EXPECT_EQ(run(keys({K_F1, K_PGDN, K_PGDN, K_PGDN, K_ESC, K_ESC})), EDIT_EXIT_OK);
  std::vector<std::string> seen = help_lines(at_read);
  ASSERT_FALSE(seen.empty());
  MenuKeyHelp rows[EDIT_HELP_ROWS];
  std::vector<std::vector<MenuKeyHelp>> tables;
  tables.emplace_back(rows, rows + edit_list_key_help(rows, EDIT_HELP_ROWS));
  tables.emplace_back(rows, rows + menu_form_key_help(rows, EDIT_HELP_ROWS));
  tables.emplace_back(rows, rows + menu_form_choice_key_help(rows, EDIT_HELP_ROWS));
  tables.emplace_back(rows, rows + menu_field_key_help(rows, EDIT_HELP_ROWS));
  size_t rows_seen = 0;
  for (const auto& table : tables) {
    ASSERT_FALSE(table.empty());
    for (const MenuKeyHelp& h : table) {
      char line[128];
      menu_help_row(line, sizeof line, h, 22);
      std::string want(line);
      want = want.substr(0, want.find_last_not_of(' ') + 1);
      bool found = false;
      for (const std::string& s : seen) found = found || s == want;
      EXPECT_TRUE(found) << "not on the help screen: " << want;
      ++rows_seen;
    }
  }
  // Nothing else but the tables' heads and the blank lines between them.
  size_t others = 0;
  std::vector<std::string> unique;
  for (const std::string& s : seen) {
    if (std::find(unique.begin(), unique.end(), s) == unique.end()) unique.push_back(s);
  }
  for (const std::string& s : unique) others += s.empty() || s.rfind("In ", 0) == 0 || s.rfind("On ", 0) == 0;
  EXPECT_EQ(unique.size(), rows_seen + others);
  EXPECT_EQ(others, 4u + 1u);  // four heads, one blank line
}

}  // namespace
