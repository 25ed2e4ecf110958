#pragma once
// A fresh virtual PC (VGA, 80 x 25) with the window and menu toolkits started, a key
// script for the selection loops, recording position hooks, and readers of what the
// screen shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu.h"

// Item lists built for a test; texts live in the list itself.
struct ItemList {
  std::vector<std::string> texts;
  std::vector<MenuItem> items;
  const MenuItem* get() const { return items.data(); }
};
// count items "Item 00", "Item 01" ... with value index + 1; the indexes in `blocked`
// get value 0.
ItemList numbered_items(int count, std::vector<int> blocked = {});
// Items from texts, values index + 1, hot keys as given (0 when the list is shorter).
ItemList text_items(std::vector<std::string> texts, std::vector<uint16_t> hot_keys = {});

struct HookCall {
  int hook;  // 2 or 1
  int16_t menu;
  int16_t percent;
};

// One event of a key script; a mouse event carries the position the application sets in
// menu_mouse_col and menu_mouse_row before returning it.
struct Step {
  int16_t event;
  int16_t col = -1;
  int16_t row = -1;
  Step(int event) : event(static_cast<int16_t>(event)) {}  // NOLINT: scripts read as keys
  Step(int event, int col, int row)
      : event(static_cast<int16_t>(event)),
        col(static_cast<int16_t>(col)),
        row(static_cast<int16_t>(row)) {}
};
inline Step mouse_down(int col, int row) { return Step(KEY_MOUSE_DOWN, col, row); }
inline Step mouse_up(int col, int row) { return Step(KEY_MOUSE_UP, col, row); }

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The events the key reader returns, in order; an exhausted script fails the test and
  // answers Esc.
  void script(std::vector<Step> steps);
  int reads() const;  // events read so far

  // A shown kind-k menu at (col, row) with an interior of width x height, attributes 7,
  // 7 and 0x70.
  int16_t shown_menu(int16_t kind, int16_t col, int16_t row, int16_t width, int16_t height);

 public:
  // What the key reader and the hooks saw; filled by them.
  // menu_status as it was at each read (so the read after KEY_MENU_QUERY sees the index).
  std::vector<int16_t> status_at_read;
  // The screen (characters and attributes) as it was at each read.
  std::vector<std::vector<uint16_t>> screen_at_read;
  std::vector<HookCall> hooks;
};

constexpr int16_t NORMAL = 7;
constexpr int16_t BAR = 0x70;
constexpr int16_t SCROLL_TO(int p) { return static_cast<int16_t>(KEY_SCROLL_TO + p); }

// What video memory holds now.
std::vector<uint16_t> screen_now();
// Text of len cells at (col, row) of a screen picture.
std::string text_at(const std::vector<uint16_t>& screen, int col, int row, int len);
std::string text_at(int col, int row, int len);
int attr_at(const std::vector<uint16_t>& screen, int col, int row);
int attr_at(int col, int row);
