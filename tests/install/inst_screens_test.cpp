// The installation screens run on a scripted keyboard: layout, sections, pickers.
#include <cstring>

#include "inst_fixture.h"
#include "install/inst_colour_name.h"
#include "install/inst_menus.h"
#include "install/inst_screens.h"
#include "install/inst_sections.h"
#include "pc/pctime.h"

namespace {

class Screens : public InstallTest {
 protected:
  // Runs the whole screen stage; the keys must end it themselves.
  void run(const std::vector<int>& k) {
    keys(k);
    inst_run_screens();
    EXPECT_EQ(inst_input_gone(), 0) << "the keys did not reach the end";
    EXPECT_EQ(pc_keys_pending(), 0);
  }
};

TEST_F(Screens, FirstScreenShowsTitleAndMainMenu) {
  run(finish(false));
  const Picture& p = at_read.at(0);
  EXPECT_EQ(p.row(3).substr(31), "Quorvane Installation Program");
  EXPECT_EQ(p.row(5).substr(40), "Version 1.10");
  EXPECT_EQ(p.row(7).substr(22, 4), "    ");  // the notice starts right of the menu
  EXPECT_NE(p.row(7).substr(24), "");
  EXPECT_NE(p.row(9).substr(24), "");
  // The main menu: frame from (2, 2) to (21, 18), title in the top line, 15 items.
  EXPECT_EQ(p.ch(2, 2), 0xDA);
  EXPECT_EQ(p.ch(21, 2), 0xBF);
  EXPECT_EQ(p.ch(2, 18), 0xC0);
  EXPECT_EQ(p.ch(21, 18), 0xD9);
  EXPECT_EQ(p.ch(2, 10), 0xB3);
  EXPECT_NE(p.text(3, 2, 18).find(" Main Menu "), std::string::npos);
  EXPECT_EQ(p.text(3, 3, 18), " COM Parameter    ");
  EXPECT_EQ(p.attr(3, 3), 112);
  EXPECT_EQ(p.text(3, 4, 18), " Display          ");
  EXPECT_EQ(p.attr(3, 4), 7);
  EXPECT_EQ(p.text(3, 17, 18), " End Installation ");
  EXPECT_EQ(p.row(19), "");
}

TEST_F(Screens, SectionAndValueMenusOpenAtTheirPlaces) {
  // COM Parameter, Baud Rate, then back out; Display, Video Height, back out.
  run(main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_ESC, K_ESC} + main_item(1) +
      std::vector<int>{K_DOWN, K_ENTER, K_ESC, K_ESC} + finish(false));
  const Picture& com = at_read.at(2);  // first read in the COM menu
  EXPECT_EQ(com.ch(10, 4), 0xDA);
  EXPECT_NE(com.text(11, 4, 13).find(" COM Para "), std::string::npos);
  EXPECT_EQ(com.text(11, 5, 13), " COM Port    ");
  EXPECT_EQ(com.attr(11, 5), 112);
  EXPECT_EQ(com.text(11, 11, 13), " Protocol    ");
  EXPECT_EQ(com.ch(10, 12), 0xC0);
  const Picture& baud = at_read.at(4);  // first read in the baud menu
  EXPECT_EQ(baud.ch(20, 7), 0xDA);
  EXPECT_EQ(baud.text(21, 8, 8), " 300    ");
  EXPECT_EQ(baud.text(21, 9, 8), " 1200   ");
  EXPECT_EQ(baud.attr(21, 9), 112);  // the current 1200 baud
  EXPECT_EQ(baud.text(21, 16, 8), " 115200 ");
  const Picture& height = at_read.at(11);  // the video height menu over Display
  EXPECT_EQ(height.ch(10, 5), 0xDA);
  EXPECT_EQ(height.ch(20, 8), 0xDA);
  EXPECT_EQ(height.text(21, 10, 13), " 26 CGA,EGA  ");
  EXPECT_EQ(height.attr(21, 10), 112);
}

// Esc, F10 and q on the main menu open the End menu as "End Installation" does; Esc in
// the End menu goes back to the main menu, its bar where it was.
TEST_F(Screens, EscF10AndQOnTheMainMenuOpenTheEndMenu) {
  for (int key : {K_ESC, 0x4400, int('q'), int('Q')}) {
    SCOPED_TRACE(key);
    TearDown();  // a fresh machine and toolkit for each run
    SetUp();
    at_read.clear();
    run(std::vector<int>{K_DOWN, key, K_ESC, key, K_DOWN, K_ENTER});
    EXPECT_EQ(settings.end_choice, END_ABORT);
    ASSERT_EQ(at_read.size(), 6u);
    const Picture& end = at_read.at(2);  // the End menu's first read
    EXPECT_EQ(end.text(11, 19, 12), " Save Setup ");
    EXPECT_EQ(end.attr(11, 19), 112);
    const Picture& back = at_read.at(3);  // the main menu again
    EXPECT_EQ(back.row(19), "");
    EXPECT_EQ(back.attr(3, 4), 112) << "the bar moved off Display";
  }
  TearDown();
  SetUp();
  run(std::vector<int>{'q', K_ENTER});
  EXPECT_EQ(settings.end_choice, END_SAVE);
}

// Other keys still do nothing there, as before.
TEST_F(Screens, OtherKeysOnTheMainMenuDoNothing) {
  run(std::vector<int>{'x', 0x3B00, 0x4300} + finish(false));
  EXPECT_EQ(settings.end_choice, END_ABORT);
  EXPECT_EQ(at_read.at(3).row(19), "");
}

TEST_F(Screens, ClosingPictureKeepsTitleAndMenuWithCursorAtRow19) {
  run(finish(true));
  EXPECT_EQ(settings.end_choice, END_SAVE);
  Picture p = picture_now();
  EXPECT_EQ(p.row(3).substr(31), "Quorvane Installation Program");
  EXPECT_EQ(p.text(3, 17, 18), " End Installation ");
  EXPECT_EQ(p.ch(2, 2), 0xDA);
  // The End menu is gone: the main menu's bottom line again, nothing below it.
  EXPECT_EQ(p.row(18), "  \xC0" + std::string(18, '\xC4') + "\xD9");
  EXPECT_EQ(p.row(19), "");
  EXPECT_EQ(p.row(20), "");
  EXPECT_EQ(p.cursor_col, 0);
  EXPECT_EQ(p.cursor_row, 19);
  EXPECT_FALSE(p.cursor_hidden);
}

TEST_F(Screens, MarkedTextColourThroughTheEditSection) {
  Settings expected;
  std::memcpy(&expected, &settings, sizeof settings);
  expected.edit_marked = 0x31;
  expected.end_choice = END_ABORT;
  // Edit Window, Marked Text, then Right, Down, Enter in the grid.
  run(main_item(9) + std::vector<int>{K_DOWN, K_DOWN, K_ENTER, K_RIGHT, K_DOWN, K_ENTER, K_ESC} +
      finish(false));
  EXPECT_EQ(settings.edit_marked, 0x31);
  EXPECT_EQ(std::memcmp(&expected, &settings, sizeof settings), 0);
}

TEST_F(Screens, ColourPickerShowsTheGridAndTheMarker) {
  windows();
  keys({K_RIGHT, K_ESC});
  int16_t colour = 0x20;  // background 2, foreground 0
  inst_pick_colour(&colour);
  const Picture& open = at_read.at(0);
  EXPECT_NE(open.row(5).find(" Color Pattern "), std::string::npos);
  EXPECT_EQ(open.ch(28, 5), 0xDA);
  EXPECT_EQ(open.text(30, 22, 3), " x ");  // foreground 15, background 0
  EXPECT_EQ(open.attr(31, 22), 0x0F);
  EXPECT_EQ(open.attr(52, 22), 0x7F);  // foreground 15, background 7
  // The marker frames the cell of background 2, foreground 0.
  EXPECT_EQ(open.ch(35, 6), 0xDA);
  EXPECT_EQ(open.ch(39, 8), 0xD9);
  EXPECT_EQ(open.text(36, 7, 3), " x ");
  EXPECT_EQ(open.attr(37, 7), 0x20);
  const Picture& moved = at_read.at(1);
  EXPECT_EQ(moved.ch(38, 6), 0xDA);
  EXPECT_EQ(moved.attr(40, 7), 0x30);
  EXPECT_EQ(colour, 0x20);  // Esc keeps the field
  Picture after = picture_now();
  EXPECT_EQ(after.row(5), "");  // grid and marker hidden again
}

// The row above the grid's window (which reaches the bottom row) names the colour under
// the marker over the grid's columns, in the plain attribute (so it reads the same in
// monochrome and without colour), follows every move and goes with the grid. It covers
// no frame, and the cursor stays hidden while the grid is open.
TEST_F(Screens, ColourPickerNamesTheColourUnderTheMarker) {
  windows();
  keys({K_RIGHT, K_UP, K_LEFT, K_LEFT, K_ESC});
  int16_t colour = 0x20;
  inst_pick_colour(&colour);
  const char* const named[] = {"black on green (20h)", "black on cyan (30h)",
                               "white on cyan (3Fh)", "white on green (2Fh)",
                               "white on blue (1Fh)"};
  ASSERT_EQ(at_read.size(), 5u);
  for (size_t i = 0; i < 5; i++) {
    EXPECT_EQ(at_read[i].row(4).substr(28), named[i]);
    EXPECT_EQ(at_read[i].attr(28, 4), 7);
    EXPECT_EQ(at_read[i].row(24).substr(28), "\xC0" + std::string(26, '\xC4') + "\xD9")
        << "the grid's bottom frame line covered";
    EXPECT_TRUE(at_read[i].cursor_hidden) << "the cursor shows over the grid";
  }
  EXPECT_EQ(picture_now().row(4), "") << "the row not restored";
}

// The symbol "←" typed has the code of Esc, but is a character: the grid refuses it with
// the bell and goes on, so Right and Enter then take the colour.
TEST_F(Screens, ASymbolTypedInTheColourGridIsRefusedNotEsc) {
  windows();
  long tones = pc_speaker_tones();
  keys({0x001B, K_RIGHT, K_ENTER});
  int16_t colour = 0x20;
  inst_pick_colour(&colour);
  EXPECT_EQ(colour, 0x30);
  EXPECT_EQ(pc_speaker_tones() - tones, 1);
}

TEST(ColourName, Attributes) {
  struct Case {
    int attr;
    bool blink;
    const char* name;
  };
  const Case cases[] = {
      {0x1C, true, "light red on blue (1Ch)"},
      {0x07, true, "light grey on black (07h)"},
      {0x60, false, "black on brown (60h)"},
      {0x78, true, "dark grey on light grey (78h)"},
      {0x4D, true, "light magenta on red (4Dh)"},
      {0x3B, true, "light cyan on cyan (3Bh)"},
      {0x0A, true, "light green on black (0Ah)"},
      {0x9E, true, "yellow on blue, blinking (9Eh)"},
      {0x9E, false, "yellow on light blue, bright background (9Eh)"},
      {0xF8, false, "dark grey on white, bright background (F8h)"},
      {0xF0, true, "black on light grey, blinking (F0h)"},
  };
  for (const Case& c : cases) {
    char name[80];
    inst_colour_name(name, sizeof name, c.attr, c.blink);
    EXPECT_STREQ(name, c.name);
  }
}

struct PickCase {
  int16_t start;
  std::vector<int> keys;
  int16_t stored;
};

TEST_F(Screens, ColourPickerMovesWrapAndConfirm) {
  const PickCase cases[] = {
      {0x20, {K_RIGHT, K_DOWN, K_ENTER}, 0x31},
      {0x20, {K_UP, K_ENTER}, 0x2F},            // foreground 0 up to 15
      {0x05, {K_LEFT, K_ENTER}, 0x75},          // background 0 left to 7
      {0x7F, {K_RIGHT, K_DOWN, K_ENTER}, 0x00}, // and back round
      {0x20, {K_RIGHT, K_ESC}, 0x20},
      {0x20, {'x', K_HOME, 0x3B00, K_ENTER}, 0x20},  // other keys do nothing
      {static_cast<int16_t>(0x9E), {K_ENTER}, 0x1E},  // a blink bit is left out
      {static_cast<int16_t>(0xFE), {K_RIGHT, K_ENTER}, 0x0E},
  };
  windows();
  for (const PickCase& c : cases) {
    keys(c.keys);
    int16_t colour = c.start;
    inst_pick_colour(&colour);
    EXPECT_EQ(colour, c.stored) << "from " << c.start;
    EXPECT_EQ(pc_keys_pending(), 0);
  }
}

TEST_F(Screens, OnOffItemsShowTheirFlag) {
  char text[] = "Scroll Bar    ";
  int16_t flag = 5;
  inst_show_flag(text, &flag);
  EXPECT_STREQ(text, "Scroll Bar  ON");
  EXPECT_EQ(flag, 1);
  inst_toggle_item(text, &flag);
  EXPECT_STREQ(text, "Scroll Bar OFF");
  EXPECT_EQ(flag, 0);
  inst_show_flag(text, &flag);
  EXPECT_STREQ(text, "Scroll Bar OFF");
  EXPECT_EQ(flag, 0);
}

TEST_F(Screens, ToggleItemsInTheirMenus) {
  // Display: Scroll Bar; Dial Window: Zoom; Mouse: Acceleration twice.
  run(main_item(1) + std::vector<int>{K_DOWN, K_DOWN, K_ENTER, K_ESC} + main_item(6) +
      std::vector<int>{K_END, K_ENTER, K_ESC} + main_item(2) +
      std::vector<int>{K_END, K_ENTER, K_ENTER, K_ESC} + finish(false));
  EXPECT_EQ(settings.scroll_bar, 0);
  EXPECT_EQ(settings.dial_zoom, 1);
  EXPECT_EQ(settings.pointer_accel, 0);
  EXPECT_EQ(settings.edit_zoom, 0);
  EXPECT_STREQ(dial_zoom_text, "Zoom          ON");
  // In the Display menu (rows 6-8 from column 11) before and after the toggle.
  EXPECT_EQ(at_read.at(3).text(11, 8, 16), " Scroll Bar  ON ");
  EXPECT_EQ(at_read.at(6).text(11, 8, 16), " Scroll Bar OFF ");
  EXPECT_EQ(at_read.at(6).attr(11, 8), 112);  // the bar stays on the item
}

struct PickerCase {
  const char* what;
  void (*setup)();
  void (*picker)();
  std::vector<int> keys;
  int16_t Settings::*field;
  int16_t value;
  int16_t Settings::*other;  // a second field to check, or null
  int16_t other_value;
};

const PickerCase PICKERS[] = {
    {"mouse leaves the port taken", [] { settings.pointer_port = 2; }, inst_pick_port,
     {K_DOWN, K_ENTER}, &Settings::port, 2, &Settings::pointer_port, 1},
    {"mouse stays beside COM 3", [] { settings.pointer_port = 2; }, inst_pick_port,
     {K_DOWN, K_DOWN, K_ENTER}, &Settings::port, 3, &Settings::pointer_port, 2},
    {"mouse on COM 1 moves to COM 2", [] { settings.port = 2; settings.pointer_port = 1; },
     inst_pick_port, {K_UP, K_ENTER}, &Settings::port, 1, &Settings::pointer_port, 2},
    {"port menu offers COM 8", nullptr, inst_pick_port, {K_END, K_ENTER}, &Settings::port, 8,
     nullptr, 0},
    {"baud opens on the current speed", [] { settings.baud_hundreds = 96; }, inst_pick_baud,
     {K_ENTER}, &Settings::baud_hundreds, 96, nullptr, 0},
    {"baud 115200 opens on its item", [] { settings.baud_hundreds = 1152; }, inst_pick_baud,
     {K_ENTER}, &Settings::baud_hundreds, 1152, nullptr, 0},
    {"baud not offered opens on 300", [] { settings.baud_hundreds = 1000; }, inst_pick_baud,
     {K_ENTER}, &Settings::baud_hundreds, 3, nullptr, 0},
    {"baud Esc keeps 115200", [] { settings.baud_hundreds = 1152; }, inst_pick_baud,
     {K_DOWN, K_ESC}, &Settings::baud_hundreds, 1152, nullptr, 0},
    {"baud 115200 last", nullptr, inst_pick_baud, {K_END, K_ENTER}, &Settings::baud_hundreds, 1152,
     nullptr, 0},
    {"parity", [] { settings.parity = 'O'; }, inst_pick_parity, {K_DOWN, K_ENTER},
     &Settings::parity, 'E', nullptr, 0},
    {"data bits", nullptr, inst_pick_data, {K_UP, K_ENTER}, &Settings::data_bits, 7, nullptr, 0},
    {"stop bits", nullptr, inst_pick_stop, {K_DOWN, K_ENTER}, &Settings::stop_bits, 2, nullptr,
     0},
    {"prefix", [] { settings.prefix = 3; }, inst_pick_prefix, {K_DOWN, K_ENTER},
     &Settings::prefix, 4, nullptr, 0},
    {"prefix 7 opens on the first", [] { settings.prefix = 7; }, inst_pick_prefix, {K_ENTER},
     &Settings::prefix, 1, nullptr, 0},
    {"protocol opens on the current", [] { settings.protocol = 'X'; }, inst_pick_protocol,
     {K_DOWN, K_ENTER}, &Settings::protocol, 'M', nullptr, 0},
    {"unknown protocol opens on Zmodem", [] { settings.protocol = 'Q'; }, inst_pick_protocol,
     {K_ENTER}, &Settings::protocol, 'Z', nullptr, 0},
    {"external protocol", nullptr, inst_pick_protocol, {K_END, K_ENTER}, &Settings::protocol,
     '2', nullptr, 0},
    {"video type", [] { settings.display_type = 1; }, inst_pick_videotype, {K_DOWN, K_ENTER},
     &Settings::display_type, 2, nullptr, 0},
    {"video height", [] { settings.display_rows = 43; }, inst_pick_videoheight,
     {K_DOWN, K_ENTER}, &Settings::display_rows, 50, nullptr, 0},
    {"video height not listed", [] { settings.display_rows = 24; }, inst_pick_videoheight,
     {K_ENTER}, &Settings::display_rows, 25, nullptr, 0},
    {"mouse type none stores 0", [] { settings.pointer_type = 2; }, inst_pick_mousetype,
     {K_HOME, K_ENTER}, &Settings::pointer_type, 0, nullptr, 0},
    {"mouse type", nullptr, inst_pick_mousetype, {K_DOWN, K_ENTER}, &Settings::pointer_type, 1,
     nullptr, 0},
    {"MS mouse has no port to choose", [] { settings.pointer_type = 2; }, inst_pick_mouseport,
     {K_DOWN, K_ENTER}, &Settings::pointer_port, 2, nullptr, 0},
    {"mouse systems port", [] { settings.pointer_type = 1; settings.port = 3; },
     inst_pick_mouseport, {K_UP, K_ENTER}, &Settings::pointer_port, 1, nullptr, 0},
    {"mouse not on the modem's port", [] { settings.pointer_type = 1; }, inst_pick_mouseport,
     {K_UP, K_ENTER}, &Settings::pointer_port, 2, nullptr, 0},
    {"mouse port none changes nothing", [] { settings.pointer_type = 1; }, inst_pick_mouseport,
     {K_HOME, K_ENTER}, &Settings::pointer_port, 2, nullptr, 0},
};

TEST_F(Screens, ValueMenus) {
  windows();
  for (const PickerCase& c : PICKERS) {
    cfg_defaults(&settings);
    if (c.setup) c.setup();
    keys(c.keys);
    c.picker();
    EXPECT_EQ(settings.*c.field, c.value) << c.what;
    if (c.other) {
      EXPECT_EQ(settings.*c.other, c.other_value) << c.what;
    }
    EXPECT_EQ(pc_keys_pending(), 0) << c.what;
  }
}

TEST_F(Screens, PrefixMenuShowsTheDialPrefixes) {
  std::memcpy(settings.dial_prefix[1], "ATX4DT              ", 20);
  windows();
  keys({K_ENTER});
  inst_pick_prefix();
  const Picture& p = at_read.at(0);
  EXPECT_EQ(p.text(21, 12, 22), " ATDP                 ");
  EXPECT_EQ(p.text(21, 13, 22), " ATX4DT               ");
  EXPECT_EQ(p.text(21, 15, 22), " ATDT 9,              ");
}

TEST_F(Screens, SectionReopensOnItsFirstItem) {
  // Within a visit the bar comes back to the item used; a new visit starts at the top.
  run(main_item(1) + std::vector<int>{K_DOWN, K_DOWN, K_ENTER, K_ESC} + main_item(1) +
      std::vector<int>{K_ESC} + finish(false));
  EXPECT_EQ(at_read.at(6).attr(11, 8), 112);   // after the toggle: still on Scroll Bar
  EXPECT_EQ(at_read.at(10).attr(11, 6), 112);  // the second visit: on Video Type
}

}  // namespace
