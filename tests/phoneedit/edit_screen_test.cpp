// The editor's screens: the list, the sort against the dialogue's, a refused field, the
// type-ahead and the mouse on the list and the form.
#include <cstring>

#include "edit_fixture.h"
#include "menu/menu.h"
#include "pc/pc.h"
#include "pc/pctime.h"
#include "pc/pcview.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonfile.h"
#include "phoneedit/edit.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "tests/programs/run_program.h"

namespace {

using EditScreen = EditTest;

TEST_F(EditScreen, TheListShowsEveryEntryAndScrolls) {
  EXPECT_EQ(run(keys({K_PGDN, K_END, K_ESC})), EDIT_EXIT_OK);
  ASSERT_GE(at_read.size(), 3u);
  const Screen& first = at_read[0];
  EXPECT_NE(first.rows[0].find(" qv.fon "), std::string::npos);
  EXPECT_EQ(first.rows[1].substr(0, 10), "\xB3  No Name");
  EXPECT_EQ(first.rows[2].substr(0, 33), "\xB3   1 Puffin Online          1-55");
  // Each head stands over its column: the speed's right-justified as its numbers, the
  // others where their values begin.
  const std::string& heads = first.rows[1];
  const std::string& entry = first.rows[2];
  EXPECT_EQ(heads.find("Speed") + 5, entry.find("115200") + 6) << heads << "\n" << entry;
  EXPECT_EQ(heads.find("Line"), entry.find("N81")) << heads << "\n" << entry;
  EXPECT_EQ(heads.find(" P ") + 1, entry.find(" R ") + 1) << heads << "\n" << entry;
  EXPECT_EQ(first.rows[6].substr(0, 16), "\xB3   5 (empty)   ");
  EXPECT_NE(first.rows[24].find("Ins add"), std::string::npos);
  // PgDn: the next page of 21 entries; End: entry 100 on the last row.
  EXPECT_EQ(at_read[1].rows[2].substr(1, 4), "  22");
  EXPECT_EQ(at_read[2].rows[22].substr(1, 4), " 100");
  // The scroll bar's thumb moved from the top to the bottom.
  EXPECT_EQ(static_cast<unsigned char>(first.rows[2][79]), 0xDB);
  EXPECT_EQ(static_cast<unsigned char>(at_read[2].rows[22][79]), 0xDB);
}

TEST_F(EditScreen, ALongPathKeepsItsEndInTheTitleBehindAMarker) {
  std::string folder = "a-folder-with-a-rather-long-name/and-another-one";
  std::filesystem::create_directories(dir.path(folder));
  write_bytes(dir.path(folder + "/qv.fon"), sample("qv.fon"));
  EXPECT_EQ(run_on(folder + "/qv.fon", keys({K_ESC})), EDIT_EXIT_OK);
  ASSERT_FALSE(at_read.empty());
  const std::string& top = at_read[0].rows[0];
  std::string shown = " \xAE" + (folder + "/qv.fon").substr(folder.size() + 7 - 39) + " ";
  EXPECT_NE(top.find(shown), std::string::npos) << top;
}

TEST_F(EditScreen, EmptyEntriesAreDimmed) {
  EXPECT_EQ(run(keys({K_ESC})), EDIT_EXIT_OK);
  // The attributes are read off the last picture: entry 5 dim, entry 6 plain.
  PcView v = pc_view();
  EXPECT_EQ(v.cells[6 * 80 + 6] >> 8, 8);
  EXPECT_EQ(v.cells[7 * 80 + 6] >> 8, 7);
  // A monochrome screen has no dim text (08h would hide it): plain, as the others.
  win_reset();
  pc_reset(PC_MDA, -1);
  vid_reset();
  scr_reset();
  menu_term();
  EXPECT_EQ(run(keys({K_ESC})), EDIT_EXIT_OK);
  v = pc_view();
  EXPECT_EQ(v.cells[6 * 80 + 6] >> 8, 7);
  EXPECT_EQ(v.cells[6 * 80 + 6] & 0xFF, '(');
}

// Each of the ten choices of the dialogue, made in the editor's sort and in the built
// qvphone on a copy: the same bytes.
TEST_F(EditScreen, TheSortIsTheDialoguesForEveryChoice) {
  for (char key : std::string("12345")) {
    for (char order : std::string("AD")) {
      SetUp();
      std::filesystem::create_directory(dir.path("dialogue"));
      write_bytes(dir.path("dialogue/qv.fon"), sample("qv.fon"));
      write_bytes(dir.path("dialogue/qv.mem"), sample("qv.mem"));
      ProgramRun r =
          run_program("qvphone", {"qv.fon"}, std::string{key, order, 'S'}, dir.path("dialogue"));
      ASSERT_EQ(r.status, 0) << r.err;
      std::string choice{key, order};
      EXPECT_EQ(run(keys({K_F4}) + typed(choice) + keys({K_F2, K_ESC})), EDIT_EXIT_OK) << choice;
      EXPECT_EQ(file("qv.fon"), file("dialogue/qv.fon")) << choice;
      EXPECT_EQ(file("qv.mem"), file("dialogue/qv.mem")) << choice;
      EXPECT_NE(file("qv.fon"), sample("qv.fon")) << choice;
      std::filesystem::remove_all(dir.path("dialogue"));
    }
  }
}

// Entry 1's form with the cursor n fields down.
Script tabs(int n) {
  Script s = keys({K_ENTER});
  for (int i = 0; i < n; ++i) s = s + keys({K_TAB});
  return s;
}

TEST_F(EditScreen, ARefusedFieldSaysWhyAndKeepsTheCursor) {
  struct Case {
    const char* what;
    Script keys;
    const char* message;
    int cursor_row;  // screen row the cursor stays on
  };
  // Entry 1's form: the fields from screen row 5 (name) to 17 (last call).
  const Case cases[] = {
      {"connections", tabs(11) + typed("x") + keys({K_TAB}),
       "Connections: \"99x\" is not a number of connections (0 to 99999)", 16},
      {"a date outside the calendar",
       tabs(12) + keys({K_BS, K_BS, K_BS, K_BS, K_BS, K_BS, K_BS, K_BS, K_BS, K_BS}) +
           typed("2001-02-29") + keys({K_F10}),
       "Last call: \"2001-02-29\"", 17},
      {"an empty name", keys({K_INS, K_F10}), "Name: an entry needs a name", 5},
      {"a name of dashes", keys({K_INS}) + typed(std::string(26, '-')) + keys({K_TAB}),
       "Name: more than 25 '-'", 5},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(run(c.keys + keys({K_ESC, K_ESC})), EDIT_EXIT_OK) << c.what;
    bool found = false;
    for (const Screen& s : at_read) {
      if (s.rows[24].find(c.message) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(s.cursor_row, c.cursor_row) << c.what;
    }
    EXPECT_TRUE(found) << c.what << ": " << at_read.back().rows[24];
    EXPECT_EQ(file("qv.fon"), sample("qv.fon")) << c.what;
  }
}

TEST_F(EditScreen, TheCursorShowsInsertAndOverwrite) {
  // The list hides the cursor; the form shows it at the end of the name, as the screen's
  // own cursor while inserting and as a block after Ins; Home takes it to the start.
  EXPECT_EQ(run(keys({K_ENTER, 0x5200, K_HOME, K_ESC, K_ESC})), EDIT_EXIT_OK);
  ASSERT_GE(at_read.size(), 4u);
  EXPECT_TRUE(at_read[0].cursor_hidden);
  const Screen& inserting = at_read[1];
  const Screen& overwriting = at_read[2];
  EXPECT_FALSE(inserting.cursor_hidden);
  EXPECT_EQ(inserting.cursor_row, 5);
  EXPECT_EQ(inserting.cursor_col, 29 + 13);  // after "Puffin Online"
  EXPECT_GT(inserting.cursor_start, 0);
  EXPECT_FALSE(overwriting.cursor_hidden);
  EXPECT_EQ(overwriting.cursor_start, 0);
  EXPECT_EQ(overwriting.cursor_end, inserting.cursor_end);
  EXPECT_EQ(at_read[3].cursor_col, 29);
}

TEST_F(EditScreen, ACharacterTheCodePageLacksIsRefusedWithTheBell) {
  // In entry 1's name: "x", a character without a code page 437 code, "y", and a
  // control character: only x and y are stored, the bell sounds twice.
  long tones = pc_speaker_tones();
  EXPECT_EQ(run(keys({K_ENTER}) + typed("x") + unmapped_key() + typed("y") + keys({0x0102, K_F10}) +
                keys({K_F2, K_ESC})),
            EDIT_EXIT_OK);
  EXPECT_EQ(field_of(file("qv.fon"), 1, FON_FIELD_NAME), "Puffin Onlinexy");
  EXPECT_EQ(pc_speaker_tones() - tones, 2);
}

TEST_F(EditScreen, TypingJumpsToTheNextNameAndAPauseStartsAnew) {
  // "w": Winter Garden Net (9); "wa": Wayfarer Board (12); after a pause, "p": the next
  // name with P after 12.
  EXPECT_EQ(run(typed("wa") + pause_keys() + typed("p") + keys({K_DEL}) + typed("y") +
                keys({K_F2, K_ESC})),
            EDIT_EXIT_OK);
  std::string written = file("qv.fon");
  std::string original = sample("qv.fon");
  int cleared = 0;
  for (int n = 1; n <= FON_RECORDS; ++n) {
    if (field_of(written, n, FON_FIELD_NAME) != field_of(original, n, FON_FIELD_NAME)) cleared = n;
  }
  ASSERT_GT(cleared, 12);
  EXPECT_EQ(field_of(original, cleared, FON_FIELD_NAME)[0], 'P');
  for (int n = 13; n < cleared; ++n) EXPECT_NE(field_of(original, n, FON_FIELD_NAME)[0], 'P') << n;
}

TEST_F(EditScreen, TheMouseOnTheListAndTheForm) {
  // Entry 4 is on screen row 5: one click moves the bar there, the second opens it. In
  // the form the parity's value (row 10, column 29) is clicked: its menu pops up below
  // it, None, Odd, Even on rows 12-14; Even is clicked. The wheel moves the
  // bar down one entry, and a click at the bottom of the scroll bar goes to entry 100.
  Script s = click(10, 5) + click(10, 5) + click(30, 10) + click(31, 14) + keys({K_F10}) +
             wheel_down(10, 10) + click(79, 22) + keys({K_DEL}) + typed("y") + keys({K_F2, K_ESC});
  EXPECT_EQ(run(s), EDIT_EXIT_OK);
  std::string written = file("qv.fon");
  EXPECT_EQ(field_of(written, 4, FON_FIELD_PARITY), "E");
  EXPECT_EQ(field_of(written, 100, FON_FIELD_NAME), std::string(29, '-'));
  EXPECT_EQ(written.substr(0, 3 * FON_RECORD_SIZE),
            sample("qv.fon").substr(0, 3 * FON_RECORD_SIZE));
}

TEST_F(EditScreen, LeftAndRightStepAChoice) {
  // Entry 1's parity (None): Right twice is Even, a third Right rings at the end; its
  // protocol (R, Relaxed Xmodem): Left is the item before it, Modem7.
  long tones = pc_speaker_tones();
  Script s = keys({K_ENTER, K_TAB, K_TAB, K_TAB, K_TAB, K_TAB, 0x4D00, 0x4D00, 0x4D00}) +
             keys({K_TAB, K_TAB, K_TAB, K_TAB, 0x4B00, K_F10, K_F2, K_ESC});
  EXPECT_EQ(run(s), EDIT_EXIT_OK);
  std::string written = file("qv.fon");
  EXPECT_EQ(field_of(written, 1, FON_FIELD_PARITY), "E");
  EXPECT_EQ(field_of(written, 1, FON_FIELD_PROTOCOL), "M");
  EXPECT_EQ(pc_speaker_tones() - tones, 1);
}

TEST_F(EditScreen, TwoClicksApartAreNoDoubleClick) {
  // A pause between the clicks on entry 4: the bar stays there, no form opens, and Del
  // clears that entry.
  EXPECT_EQ(run(click(10, 5) + pause_keys() + click(10, 5) + keys({K_DEL}) + typed("y") +
                keys({K_F2, K_ESC})),
            EDIT_EXIT_OK);
  std::string written = file("qv.fon");
  std::string original = sample("qv.fon");
  EXPECT_EQ(field_of(written, 4, FON_FIELD_NAME), std::string(29, '-'));
  written.replace(3 * FON_RECORD_SIZE, FON_RECORD_SIZE, original, 3 * FON_RECORD_SIZE,
                  FON_RECORD_SIZE);
  EXPECT_EQ(written, original);
}

}  // namespace
