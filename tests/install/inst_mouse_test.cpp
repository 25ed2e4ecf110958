// The mouse in the installation screens, on the virtual PC with a scripted keyboard and
// mouse: the key reader's events, the colour grid, and the menus used by mouse alone.
#include <cstdio>
#include <string>

#include "inst_fixture.h"
#include "install/inst_menus.h"
#include "install/inst_screens.h"
#include "install/inst_sections.h"
#include "screen/wintable.h"
#include "term/keymap.h"

namespace {

// One entry of a script: a key word, a mouse report or a pause (a wait that runs out).
struct Input {
  enum Kind { KEY, MOUSE, PAUSE } kind;
  int key;
  TermMouse mouse;
};

Input key(int k) { return {Input::KEY, k, {}}; }
Input wait_out() { return {Input::PAUSE, 0, {}}; }
Input report(TermMouseAction action, int button, int col, int row) {
  return {Input::MOUSE, 0, {action, button, 0, col, row}};
}
Input press(int col, int row, int button = TERM_MOUSE_LEFT) {
  return report(TERM_MOUSE_PRESS, button, col, row);
}
Input release(int col, int row, int button = TERM_MOUSE_LEFT) {
  return report(TERM_MOUSE_RELEASE, button, col, row);
}
Input drag(int col, int row) { return report(TERM_MOUSE_DRAG, TERM_MOUSE_LEFT, col, row); }

using Script = std::vector<Input>;

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A cell on the screen.
struct Cell {
  int col, row;
};

Script click(Cell c, int button = TERM_MOUSE_LEFT) {
  return {press(c.col, c.row, button), release(c.col, c.row, button)};
}
Script right_click() { return click({60, 24}, TERM_MOUSE_RIGHT); }

// The screen cell of the text of item `index` of a shown menu (single column, framed).
Cell item(int16_t menu, int index) {
  int16_t col = 0, row = 0;
  win_get_pos(menu, &col, &row);
  return {col + 2, row + 1 + index};
}

// The middle of the colour grid's cell of background b, foreground f.
Cell grid(int b, int f) { return {31 + 3 * b, 7 + f}; }

class Mouse : public InstallTest {
 protected:
  void script(const Script& inputs) {
    for (const Input& in : inputs) {
      int r = in.kind == Input::KEY     ? pc_push_key(in.key)
              : in.kind == Input::MOUSE ? pc_push_mouse(in.mouse)
                                        : pc_push_pause();
      ASSERT_EQ(r, 0);
    }
  }
};

// What the key reader gave: mouse events with their place, other events in hex.
std::string describe(int16_t event) {
  char text[32];
  if (event == KEY_MOUSE_DOWN || event == KEY_MOUSE_UP) {
    snprintf(text, sizeof text, "%s %d,%d", event == KEY_MOUSE_DOWN ? "down" : "up",
             menu_mouse_col, menu_mouse_row);
  } else {
    snprintf(text, sizeof text, "%04X", static_cast<uint16_t>(event));
  }
  return text;
}

struct ReaderCase {
  const char* what;
  Script inputs;
  std::vector<std::string> events;
};

TEST_F(Mouse, KeyReaderEvents) {
  const ReaderCase cases[] = {
      {"left press, drag, release", {press(5, 3), drag(6, 4), release(6, 4)},
       {"down 5,3", "down 6,4", "up 6,4"}},
      {"modifiers change nothing",
       {{Input::MOUSE, 0, {TERM_MOUSE_PRESS, TERM_MOUSE_LEFT, TERM_MOD_CTRL | TERM_MOD_SHIFT, 0, 0}}},
       {"down 0,0"}},
      {"right button is Esc, its release nothing",
       {press(7, 7, TERM_MOUSE_RIGHT), release(7, 7, TERM_MOUSE_RIGHT), key('a')},
       {"001B", "0061"}},
      {"right drag is nothing", {report(TERM_MOUSE_DRAG, TERM_MOUSE_RIGHT, 7, 7), key('a')},
       {"0061"}},
      {"middle and extra buttons are nothing",
       {press(7, 7, TERM_MOUSE_MIDDLE), release(7, 7, TERM_MOUSE_MIDDLE), press(7, 7, 3),
        key('a')},
       {"0061"}},
      {"wheel is Up and Down",
       {report(TERM_MOUSE_WHEEL_UP, TERM_MOUSE_NO_BUTTON, 9, 9),
        report(TERM_MOUSE_WHEEL_DOWN, TERM_MOUSE_NO_BUTTON, 9, 9),
        report(TERM_MOUSE_WHEEL_LEFT, TERM_MOUSE_NO_BUTTON, 9, 9)},
       {"4800", "5000"}},
      {"outside the 80 x 25 picture nothing",
       {press(80, 3), press(3, 25), press(80, 3, TERM_MOUSE_RIGHT),
        report(TERM_MOUSE_WHEEL_UP, TERM_MOUSE_NO_BUTTON, 100, 30), release(80, 3), key('a')},
       {"0061"}},
      {"the picture's last cell", {press(79, 24), release(79, 24)}, {"down 79,24", "up 79,24"}},
      {"a release without a press is nothing", {release(5, 5), key('a')}, {"0061"}},
      {"a release outside the picture ends the hold",
       {press(5, 5), release(85, 5), wait_out(), key('a')}, {"down 5,5", "0061"}},
      {"a drag outside the picture keeps the hold where it was",
       {press(5, 20), drag(5, 30), wait_out(), release(5, 21)},
       {"down 5,20", "down 5,20", "up 5,21"}},
      {"held: repeats while no report comes, keys pass",
       {press(5, 20), wait_out(), key('x'), wait_out(), release(5, 20), wait_out(), key('a')},
       {"down 5,20", "down 5,20", "0078", "down 5,20", "up 5,20", "0061"}},
      {"no button held: a read has no time limit", {wait_out(), wait_out(), key(K_UP)}, {"4800"}},
      {"a release that does not say its button ends the left hold",
       {press(5, 5), release(6, 6, TERM_MOUSE_NO_BUTTON)}, {"down 5,5", "up 6,6"}},
      {"... but follows a right press as nothing",
       {press(5, 5, TERM_MOUSE_RIGHT), release(5, 5, TERM_MOUSE_NO_BUTTON), wait_out(), key('a')},
       {"001B", "0061"}},
      {"moves with no button are nothing",
       {report(TERM_MOUSE_MOVE, TERM_MOUSE_NO_BUTTON, 5, 5), key('a')}, {"0061"}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    inst_input_reset();
    script(c.inputs);
    std::vector<std::string> got;
    for (;;) {
      int16_t event = inst_get_key();
      if (inst_input_gone()) break;
      got.push_back(describe(event));
    }
    EXPECT_EQ(got, c.events);
  }
}

struct GridCase {
  const char* what;
  int16_t start;
  Script inputs;
  int16_t stored;
};

TEST_F(Mouse, ColourGrid) {
  const GridCase cases[] = {
      {"click on a cell takes it", 0x20, click(grid(3, 1)), 0x31},
      {"the cell's first and last columns count", 0x20,
       {press(30, 7), release(32, 7)}, 0x00},
      {"the last cell", 0x20, click({53, 22}), 0x7F},
      {"a drag takes the marker along, the release the colour", 0x20,
       {press(31, 7), drag(40, 9), drag(46, 16), release(46, 16)}, 0x59},
      {"a release in the margin does nothing", 0x20,
       {press(31, 7), drag(29, 7), release(29, 7), key(K_ENTER)}, 0x00},
      {"a click beside the grid does nothing", 0x20,
       click({54, 7}) + click({31, 6}) + click({31, 23}) + click({5, 3}) + Script{key(K_ENTER)},
       0x20},
      {"a held press stays on its cell", 0x20,
       {press(34, 8), wait_out(), wait_out(), release(34, 8)}, 0x11},
      {"the right button keeps the old colour", 0x20,
       {press(31, 7), drag(40, 9), press(40, 9, TERM_MOUSE_RIGHT)}, 0x20},
      {"the wheel moves the foreground", 0x20,
       {report(TERM_MOUSE_WHEEL_DOWN, TERM_MOUSE_NO_BUTTON, 0, 0),
        report(TERM_MOUSE_WHEEL_DOWN, TERM_MOUSE_NO_BUTTON, 0, 0),
        report(TERM_MOUSE_WHEEL_UP, TERM_MOUSE_NO_BUTTON, 0, 0), key(K_ENTER)},
       0x21},
  };
  windows();
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    inst_input_reset();
    script(c.inputs);
    int16_t colour = c.start;
    inst_pick_colour(&colour);
    EXPECT_EQ(colour, c.stored);
    EXPECT_EQ(pc_keys_pending(), 0);
    EXPECT_EQ(inst_input_gone(), 0);
  }
}

TEST_F(Mouse, MarkerFollowsAPressOntoACell) {
  windows();
  script(Script{press(47, 20)} + Script{key(K_ESC)});
  int16_t colour = 0x20;
  inst_pick_colour(&colour);
  const Picture& moved = at_read.at(1);
  EXPECT_EQ(moved.ch(44, 19), 0xDA);  // frame corner of background 5, foreground 13
  EXPECT_EQ(moved.ch(48, 21), 0xD9);
  EXPECT_EQ(moved.attr(46, 20), 0x5D);
  EXPECT_EQ(moved.row(4).substr(28), "light magenta on magenta (5Dh)");
  EXPECT_EQ(colour, 0x20);
}

// Every kind of menu and the grid, with the mouse alone: clicks choose, the right
// button goes back, and the End menu saves.
TEST_F(Mouse, WholeSessionWithTheMouseAlone) {
  windows();  // for the menus' places; the run below starts them afresh
  Script s = click(item(main_menu, 0)) + click(item(com_menu, 1)) + click(item(baud_menu, 4)) +
             click(item(com_menu, 6)) + click(item(protocol_menu, 6)) + right_click() +
             click(item(main_menu, 1)) + click(item(display_menu, 1)) +
             click(item(videoheight_menu, 10)) + click(item(display_menu, 2)) + right_click() +
             click(item(main_menu, 2)) + click(item(pointer_menu, 0)) +
             click(item(mousetype_menu, 2)) + right_click() + click(item(main_menu, 9)) +
             click(item(edit_menu, 2)) + click(grid(3, 1)) + click(item(edit_menu, 5)) +
             right_click() + click(item(main_menu, 14)) + click(item(end_menu, 0));
  InstallTest::SetUp();  // a fresh machine for the whole run
  const int16_t scroll_bar = settings.scroll_bar, edit_zoom = settings.edit_zoom;
  script(s);
  inst_run_screens();
  EXPECT_EQ(inst_input_gone(), 0);
  EXPECT_EQ(pc_keys_pending(), 0);
  EXPECT_EQ(settings.end_choice, END_SAVE);
  EXPECT_EQ(settings.baud_hundreds, 96);
  EXPECT_EQ(settings.protocol, 'X');
  EXPECT_EQ(settings.display_rows, 50);
  EXPECT_EQ(settings.scroll_bar, scroll_bar ? 0 : 1);
  EXPECT_EQ(settings.pointer_type, 2);
  EXPECT_EQ(settings.edit_marked, 0x31);
  EXPECT_EQ(settings.edit_zoom, edit_zoom ? 0 : 1);
}

// Holding the button below a list moves the bar a line each repeat; without a button
// held, a pause repeats nothing.
TEST_F(Mouse, HoldingBelowAMenuMovesItsBar) {
  windows();
  menu_show(main_menu);
  script({press(5, 20), wait_out(), wait_out(), wait_out(), release(5, 20), key(K_ENTER)});
  EXPECT_EQ(menu_select(main_menu, main_items, 0), 5);  // four lines down: "Menu"
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  script({wait_out(), wait_out(), key(K_ENTER)});
  EXPECT_EQ(menu_select(main_menu, main_items, 0), 1);
  EXPECT_EQ(pc_keys_pending(), 0);
}

// A click on a lower menu acts on the menu on top only (a line towards it) and never
// chooses there; the wheel moves the bar of the menu on top.
TEST_F(Mouse, ClicksOnALowerMenuActOnTheMenuOnTop) {
  windows();
  menu_show(main_menu);
  menu_show(com_menu);
  script(click(item(main_menu, 14)) + click(item(main_menu, 0)) + click(item(main_menu, 0)) +
         Script{key(K_ENTER)});
  EXPECT_EQ(menu_select(com_menu, com_items, 3), CFG_PARITY);  // Data Bits, down, up, up
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  script({report(TERM_MOUSE_WHEEL_DOWN, TERM_MOUSE_NO_BUTTON, 5, 5),
          report(TERM_MOUSE_WHEEL_DOWN, TERM_MOUSE_NO_BUTTON, 5, 5), key(K_ENTER)});
  EXPECT_EQ(menu_select(com_menu, com_items, 0), CFG_PARITY);
  EXPECT_EQ(pc_keys_pending(), 0);
}

}  // namespace
