/*
 * Runs menu selections from a script instead of a keyboard and records what they did. SetUp
 * restarts the virtual PC and the toolkits, then binds a key reader and two hooks that report to
 * the current test through file-level variables. A test calls script() before each selection,
 * which also drops the earlier recordings. The screen readers work on copies of the display, so
 * pictures from different moments can be compared.
 */
#include "menu_fixture.h"

#include <cstdio>

#include "pc/pc.h"
#include "pc/pcview.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"

namespace {

MenuTest* running = nullptr;
std::vector<Step> events;
size_t next_event = 0;

// Records before handing out the event, so screen_at_read[0] is the page as first drawn and entry
// i shows the effect of the first i events. Esc on an exhausted script lets the selection end
// instead of asking for ever.
int16_t scripted_key() {
  running->status_at_read.push_back(menu_status);
  running->screen_at_read.push_back(screen_now());
  if (next_event >= events.size()) {
    ADD_FAILURE() << "the selection read more events than the script holds";
    return MENU_KEY_ESC;
  }
  const Step& step = events[next_event++];
  if (step.col >= 0) {
    menu_mouse_col = step.col;
    menu_mouse_row = step.row;
  }
  return step.event;
}

void hook2(int16_t menu, int16_t percent) { running->hooks.push_back({2, menu, percent}); }
void hook1(int16_t menu, int16_t percent) { running->hooks.push_back({1, menu, percent}); }

}  // namespace

ItemList numbered_items(int count, std::vector<int> blocked) {
  ItemList list;
  for (int i = 0; i < count; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "Item %02d", i);
    list.texts.emplace_back(text);
  }
  // A second loop, because the items point into the strings: adding texts can move them and leave
  // earlier c_str() pointers dangling. For the same reason a copied ItemList would still point
  // into the original's texts.
  for (int i = 0; i < count; ++i) {
    list.items.push_back({0, list.texts[i].c_str(), static_cast<int16_t>(i + 1)});
  }
  for (int i : blocked) list.items[i].value = 0;
  list.items.push_back({0, nullptr, 0});
  return list;
}

ItemList text_items(std::vector<std::string> texts, std::vector<uint16_t> hot_keys) {
  ItemList list;
  list.texts = std::move(texts);
  for (size_t i = 0; i < list.texts.size(); ++i) {
    uint16_t hot = i < hot_keys.size() ? hot_keys[i] : 0;
    list.items.push_back({hot, list.texts[i].c_str(), static_cast<int16_t>(i + 1)});
  }
  list.items.push_back({0, nullptr, 0});
  return list;
}

void MenuTest::SetUp() {
  running = this;
  events.clear();
  next_event = 0;
  win_reset();
  pc_reset(PC_VGA, 3);
  vid_reset();
  scr_reset();
  // menu_init keeps a table that already exists, so an old one has to go first for the records to
  // be fresh. The -1 returned when there is none does not matter.
  menu_term();
  ASSERT_EQ(menu_init(), 0);
  menu_bind(scripted_key, hook2, hook1);
  menu_status = 0;
  menu_mouse_col = -1;
  menu_mouse_row = -1;
}

void MenuTest::TearDown() {
  menu_bind(nullptr, nullptr, nullptr);
  menu_term();
  win_reset();
  running = nullptr;
}

void MenuTest::script(std::vector<Step> list) {
  events = std::move(list);
  next_event = 0;
  status_at_read.clear();
  screen_at_read.clear();
  hooks.clear();
}

int MenuTest::reads() const { return static_cast<int>(status_at_read.size()); }

int16_t MenuTest::shown_menu(int16_t kind, int16_t col, int16_t row, int16_t width,
                             int16_t height) {
  // Checked with EXPECT because ASSERT can only be used in functions returning void.
  int16_t menu = menu_create(kind, col, row, width, height, NORMAL, 7, BAR, nullptr);
  EXPECT_GT(menu, 0);
  menu_show(menu);
  return menu;
}

std::vector<uint16_t> screen_now() {
  PcView view = pc_view();
  return std::vector<uint16_t>(view.cells, view.cells + view.cols * view.rows);
}

std::string text_at(const std::vector<uint16_t>& screen, int col, int row, int len) {
  std::string text;
  for (int i = 0; i < len; ++i) {
    // Cells lie row by row, 80 to a row, with the character in the low byte: (10, 4) is cell 330.
    // Nothing is range-checked, and a text passing column 79 continues on the next row.
    text += static_cast<char>(screen[row * 80 + col + i] & 0xFF);
  }
  return text;
}

std::string text_at(int col, int row, int len) { return text_at(screen_now(), col, row, len); }

int attr_at(const std::vector<uint16_t>& screen, int col, int row) {
  return screen[row * 80 + col] >> 8;
}

int attr_at(int col, int row) { return attr_at(screen_now(), col, row); }
