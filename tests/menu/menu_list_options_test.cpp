// The list options of a long list kept on the screen: events passed on, per-item
// attributes, and the view kept from one selection to the next.
#include "menu_fixture.h"

namespace {

constexpr int16_t COL = 10, ROW = 2;  // the menu's corner; its first item on row 3

TEST_F(MenuTest, PassedOnEventsEndTheSelectionOnTheCurrentItem) {
  int16_t menu = shown_menu(MENU_SCROLLING, COL, ROW, 12, 5);
  ItemList list = numbered_items(20);
  // Without the option an unknown key is ignored; with it, it ends the selection.
  script({'x', MENU_KEY_DOWN, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 2);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  menu_set_list_options(menu, 1, nullptr);
  script({MENU_KEY_DOWN, 'x'});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 2);
  EXPECT_EQ(menu_status, MENU_OTHER);
  EXPECT_EQ(menu_event, 'x');
  EXPECT_EQ(menu_table[menu]->last, 1);
  // Keys the loop knows and hot keys still act as before.
  ItemList hot = text_items({"One", "Two"}, {'o', 't'});
  script({'t'});
  EXPECT_EQ(menu_select(menu, hot.get(), 0), 2);
  EXPECT_EQ(menu_status, MENU_HOTKEY);
}

TEST_F(MenuTest, ItemsWithAttributesOfTheirOwn) {
  int16_t menu = shown_menu(MENU_SCROLLING, COL, ROW, 12, 5);
  ItemList list = numbered_items(20);
  uint8_t attrs[20] = {};
  attrs[1] = 8;
  menu_set_list_options(menu, 0, attrs);
  // Item 1 dim until the bar is on it, plain again after it left.
  script({MENU_KEY_DOWN, MENU_KEY_DOWN, MENU_KEY_ESC});
  menu_select(menu, list.get(), 0);
  EXPECT_EQ(attr_at(screen_at_read[0], 11, 4), 8);
  EXPECT_EQ(attr_at(screen_at_read[0], 11, 5), NORMAL);
  EXPECT_EQ(attr_at(screen_at_read[1], 11, 4), BAR);
  EXPECT_EQ(attr_at(screen_at_read[2], 11, 4), 8);
}

TEST_F(MenuTest, TheViewIsKeptBetweenSelections) {
  int16_t menu = shown_menu(MENU_SCROLLING, COL, ROW, 12, 5);
  ItemList list = numbered_items(20);
  // PgDn from 0: items 5-9 shown, the bar on 5 at the top row.
  script({MENU_KEY_PGDN, MENU_KEY_ESC});
  menu_select(menu, list.get(), 0);
  EXPECT_EQ(menu_table[menu]->last, 5);
  EXPECT_EQ(menu_table[menu]->last_top, 5);
  // Begun again at that view, the page is the same; plain menu_select puts item 5 on the
  // bottom row.
  script({MENU_KEY_ESC});
  menu_select_view(menu, list.get(), 5, 5);
  EXPECT_EQ(text_at(screen_at_read.back(), 11, 3, 9), " Item 05 ");
  script({MENU_KEY_ESC});
  menu_select(menu, list.get(), 5);
  EXPECT_EQ(text_at(screen_at_read.back(), 11, 3, 9), " Item 01 ");
  // A view that does not hold the start item is not taken.
  script({MENU_KEY_ESC});
  menu_select_view(menu, list.get(), 15, 0);
  EXPECT_EQ(text_at(screen_at_read.back(), 11, 7, 9), " Item 15 ");
}

}  // namespace
