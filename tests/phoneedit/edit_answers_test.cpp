// Sessions of the editor where something could be lost or left unsaid: columns the user
// never touched, the questions' safe answers, what the load found, a speed the menu
// lacks, the bar through a sort, saves that change nothing, Ctrl-C and a form's cancel.
#include <sys/stat.h>

#include <filesystem>

#include "edit_fixture.h"
#include "phonedir/fonfile.h"
#include "phoneedit/edit.h"

namespace {

using EditSession = EditTest;

std::string with_columns(std::string bytes, int n, int col, const std::string& text) {
  bytes.replace(static_cast<size_t>(n - 1) * FON_RECORD_SIZE + col, text.size(), text);
  return bytes;
}

TEST_F(EditSession, UntouchedMalformedColumnsKeepTheirBytes) {
  // Entry 2 holds a column the field codec would refuse; one letter is added to its
  // name and the form accepted: the name changes, the column keeps its bytes.
  struct Case {
    const char* what;
    int col;
    const char* bytes;
  };
  const Case cases[] = {
      {"connections", 95, "  1 2"},
      {"last call", 100, "  13-01-94"},
      {"baud", 75, "019200"},
      {"parity", 81, "n"},
      {"protocol", 90, "?"},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string odd = with_columns(sample("qv.fon"), 2, c.col, c.bytes);
    write_bytes(dir.path("qv.fon"), odd);
    EXPECT_EQ(run(keys({K_DOWN, K_ENTER, K_END}) + typed("x") + keys({K_F10, K_F2, K_ESC})),
              EDIT_EXIT_OK)
        << c.what << ": " << at_read.back().rows[24];
    std::string written = file("qv.fon");
    EXPECT_EQ(field_of(written, 2, FON_FIELD_NAME), "Lodestar Onlinex") << c.what;
    EXPECT_EQ(written, with_columns(odd, 2, 0, "Lodestar Onlinex")) << c.what;
  }
}

TEST_F(EditSession, EnterAndEscOnTheQuestionsLoseNothing) {
  // Del asks; Enter and Esc keep the entry. Del on an empty entry (5) asks nothing.
  struct Case {
    const char* what;
    Script keys;
    const char* question;  // null: none
  };
  const Case cases[] = {
      {"Enter on Clear entry", keys({K_DEL, K_ENTER}), "Clear entry 1?"},
      {"Esc on Clear entry", keys({K_DEL, K_ESC}), "Clear entry 1?"},
      {"Del on an empty entry", keys({K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DEL}), nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.keys + keys({K_ESC})), EDIT_EXIT_OK) << c.what;
    EXPECT_EQ(file("qv.fon"), sample("qv.fon")) << c.what;
    EXPECT_EQ(shown("Clear entry"), c.question != nullptr) << c.what;
    if (c.question != nullptr) {
      EXPECT_TRUE(shown(c.question)) << c.what;
    }
  }
}

TEST_F(EditSession, WhatTheLoadFoundIsShownAtTheStart) {
  // LF line ends and memo lines that a save drops or cuts: a window lists them over the
  // list before any key; any key closes it.
  std::string lf;
  for (int n = 1; n <= FON_RECORDS; ++n) lf += record_of(sample("qv.fon"), n).substr(0, 110) + "\n";
  write_bytes(dir.path("qv.fon"), lf);
  write_bytes(dir.path("qv.mem"), "1:" + std::string(40, 'm') + "\r\nno number\r\n3:kept\r\n");
  EXPECT_EQ(run(keys({'x', K_ESC})), EDIT_EXIT_OK);
  ASSERT_GE(at_read.size(), 2u);
  auto on = [](const Screen& s, const std::string& text) {
    for (const std::string& row : s.rows) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  const Screen& first = at_read[0];
  EXPECT_TRUE(on(first, "What reading the files found"));
  EXPECT_TRUE(on(first, "qv.fon: LF line ends read as CR LF"));
  EXPECT_TRUE(on(first, "qv.mem:1: memo of entry 1 shown cut to 30 characters, kept whole"));
  EXPECT_TRUE(on(first, "qv.mem:2: no entry number: no memo, the line kept as it is"));
  EXPECT_FALSE(on(first, "qv.mem:3"));
  // The x closed it: the list is back whole, and x was no type-ahead.
  EXPECT_FALSE(on(at_read[1], "What reading the files found"));
  EXPECT_TRUE(on(at_read[1], "Puffin Online"));
  // Nothing to tell: no window.
  SetUp();
  EXPECT_EQ(run(keys({K_ESC})), EDIT_EXIT_OK);
  EXPECT_FALSE(shown("What reading the files found"));
}

TEST_F(EditSession, ASpeedTheMenuLacksIsOneOfItsItems) {
  // Entry 15 holds 14400: its menu shows it with the bar on it, and Left and Right step
  // to its neighbours; left alone it stays.
  Script to_baud = keys({K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN,
                         K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_ENTER, K_TAB, K_TAB, K_TAB,
                         K_TAB});
  struct Case {
    const char* what;
    Script keys;
    const char* baud;
  };
  const Case cases[] = {
      {"Right", keys({K_RIGHT}), "19200"},
      {"Left", keys({K_LEFT}), "9600"},
      {"Right, Left", keys({K_RIGHT, K_LEFT}), "14400"},
      {"the menu, Enter", keys({K_ENTER, K_ENTER}), "14400"},
      {"the menu, Down", keys({K_ENTER, K_DOWN, K_ENTER}), "19200"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(to_baud + c.keys + keys({K_F10, K_F2, K_ESC})), EDIT_EXIT_OK) << c.what;
    EXPECT_EQ(field_of(file("qv.fon"), 15, FON_FIELD_BAUD), c.baud) << c.what;
    EXPECT_EQ(file("qv.fon").substr(0, 14 * FON_RECORD_SIZE),
              sample("qv.fon").substr(0, 14 * FON_RECORD_SIZE))
        << c.what;
  }
  // In the menu, 14400 stands between 9600 and 19200 under the bar.
  SetUp();
  EXPECT_EQ(run(to_baud + keys({K_ENTER, K_ESC, K_ESC, K_ESC})), EDIT_EXIT_OK);
  const Screen& menu = at_read[at_read.size() - 3];
  int row9600 = -1, row14400 = -1, row19200 = -1;
  for (int r = 0; r < 25; ++r) {
    if (menu.rows[r].find("\xB3 9600 ") != std::string::npos) row9600 = r;
    if (menu.rows[r].find("\xB3 14400") != std::string::npos) row14400 = r;
    if (menu.rows[r].find("\xB3 19200") != std::string::npos) row19200 = r;
  }
  EXPECT_EQ(row14400, row9600 + 1);
  EXPECT_EQ(row19200, row14400 + 1);
}

// The last screen that shows an entry's form.
const Screen* form_screen(const std::vector<Screen>& screens) {
  for (auto s = screens.rbegin(); s != screens.rend(); ++s) {
    for (const std::string& row : s->rows) {
      if (row.find(" Entry ") != std::string::npos) return &*s;
    }
  }
  return nullptr;
}

TEST_F(EditSession, TheBarFollowsItsEntryThroughASort) {
  // On entry 3 (Pelican Board) before a sort by name; Enter after it opens Pelican
  // Board's form under its new number.
  EXPECT_EQ(run(keys({K_DOWN, K_DOWN, K_F4}) + typed("1a") + keys({K_ENTER, K_ESC, K_ESC}) +
                typed("d")),
            EDIT_EXIT_DISCARD);
  EXPECT_NE(last_form_entry(), 3);
  const Screen* form = form_screen(at_read);
  ASSERT_NE(form, nullptr);
  EXPECT_NE(form->rows[5].find("Name          Pelican Board"), std::string::npos) << form->rows[5];
}

std::filesystem::file_time_type long_ago() {
  return std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
}

TEST_F(EditSession, ASaveWritesOnlyTheFilesItChanges) {
  // Both files dated long ago; their dates tell which the save wrote.
  struct Case {
    const char* what;
    Script keys;
    bool directory, memos;
  };
  const Case cases[] = {
      {"nothing changed", keys({K_F2}), false, false},
      {"a move and back", keys({K_CTRL_DOWN, K_CTRL_UP, K_F2}), false, false},
      {"entries 4 and 5 exchanged: no memo moves",
       keys({K_DOWN, K_DOWN, K_DOWN, K_CTRL_DOWN, K_F2}), true, false},
      {"a memo changed", keys({K_ENTER, K_TAB, K_TAB}) + typed("!") + keys({K_F10, K_F2}), false,
       true},
  };
  for (const Case& c : cases) {
    SetUp();
    auto then = long_ago();
    std::filesystem::last_write_time(dir.path("qv.fon"), then);
    std::filesystem::last_write_time(dir.path("qv.mem"), then);
    EXPECT_EQ(run(c.keys + keys({K_ESC})), EDIT_EXIT_OK) << c.what;
    EXPECT_EQ(std::filesystem::last_write_time(dir.path("qv.fon")) != then, c.directory) << c.what;
    EXPECT_EQ(std::filesystem::last_write_time(dir.path("qv.mem")) != then, c.memos) << c.what;
    EXPECT_EQ(file("qv.fon") != sample("qv.fon"), c.directory) << c.what;
    EXPECT_EQ(file("qv.mem") != sample("qv.mem"), c.memos) << c.what;
    EXPECT_EQ(shown("Nothing to save"), !c.directory && !c.memos) << c.what;
    EXPECT_EQ(folder_listing(dir.path()), "qv.fon qv.mem") << c.what;
  }
}

TEST_F(EditSession, CtrlCAsksWhenThereIsSomethingToLose) {
  struct Case {
    const char* what;
    Script keys;
    int status;
    bool asked;
    bool saved;
  };
  const Case cases[] = {
      {"nothing changed", keys({K_CTRL_C}), EDIT_EXIT_INTERRUPTED, false, false},
      {"a change, then Discard", keys({K_CTRL_DOWN, K_CTRL_C}) + typed("d"), EDIT_EXIT_DISCARD,
       true, false},
      {"a change, then Save", keys({K_CTRL_DOWN, K_CTRL_C}) + typed("s"), EDIT_EXIT_OK, true, true},
      {"a change, Cancel, Ctrl+U, Ctrl-C", keys({K_CTRL_DOWN, K_CTRL_C}) + typed("c") +
                                               keys({K_CTRL_U, K_CTRL_C}),
       EDIT_EXIT_INTERRUPTED, true, false},
      {"in an untouched form", keys({K_ENTER, K_CTRL_C}), EDIT_EXIT_INTERRUPTED, false, false},
      {"in a menu of the form", keys({K_ENTER, K_TAB, K_TAB, K_TAB, K_TAB, K_ENTER, K_CTRL_C, K_ESC,
                                      K_ESC}),
       EDIT_EXIT_OK, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.keys), c.status) << c.what;
    EXPECT_EQ(shown("Unsaved changes"), c.asked) << c.what;
    EXPECT_EQ(file("qv.fon") != sample("qv.fon"), c.saved) << c.what;
  }
}

TEST_F(EditSession, AFormWithChangesAsksBeforeTheyGo) {
  // "x" typed into entry 1's name, then Esc, the right button or Ctrl-C: the question;
  // Enter and N go back to the form (F10 then keeps the x), Y drops it.
  Script typed_x = keys({K_ENTER}) + typed("x");
  struct Case {
    const char* what;
    Script keys;
    const char* name;
  };
  const Case cases[] = {
      {"Esc, Enter", typed_x + keys({K_ESC, K_ENTER, K_F10}), "Puffin Onlinex"},
      {"Esc, N", typed_x + keys({K_ESC}) + typed("n") + keys({K_F10}), "Puffin Onlinex"},
      {"Esc, Y", typed_x + keys({K_ESC}) + typed("y"), "Puffin Online"},
      {"right button, Enter", typed_x + click(40, 12, TERM_MOUSE_RIGHT) + keys({K_ENTER, K_F10}),
       "Puffin Onlinex"},
      {"Ctrl-C, Y", typed_x + keys({K_CTRL_C}) + typed("y"), "Puffin Online"},
  };
  for (const Case& c : cases) {
    SetUp();
    run(c.keys + keys({K_F2, K_ESC}));
    EXPECT_TRUE(shown("Discard the changes to this entry?")) << c.what;
    EXPECT_EQ(field_of(file("qv.fon"), 1, FON_FIELD_NAME), c.name) << c.what;
  }
}

}  // namespace
