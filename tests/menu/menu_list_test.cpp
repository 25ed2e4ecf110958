// The list loop: moves by keys, skipping of items that cannot be chosen, scrolling, the
// kind-dependent exits, mouse events and proportional moves. Items are "Item nn" with
// value nn + 1; each script ends with Enter, so the result names the item under the bar.
#include "menu/menu_run.h"
#include "menu_fixture.h"
#include "screen/win.h"

namespace {

constexpr int16_t MENU_COL = 10;  // the menu's frame corner; the interior starts at 11, 3
constexpr int16_t MENU_ROW = 2;

struct MoveCase {
  const char* name;
  int16_t kind;
  int16_t width;  // 12: one column of 9-cell items; 20: two columns
  int count;
  int16_t height;
  std::vector<int> blocked;
  int16_t start;
  std::vector<Step> keys;
  int cur;    // the item under the bar at the end
  int first;  // the item shown in the first cell of the page
};

constexpr int16_t K0 = MENU_VERTICAL;
constexpr int16_t K2 = MENU_SCROLLING;
constexpr int16_t UP = MENU_KEY_UP, DOWN = MENU_KEY_DOWN, LEFT = MENU_KEY_LEFT,
                  RIGHT = MENU_KEY_RIGHT, HOME = MENU_KEY_HOME, END = MENU_KEY_END,
                  PGUP = MENU_KEY_PGUP, PGDN = MENU_KEY_PGDN, ENTER = MENU_KEY_ENTER;

const MoveCase MOVES[] = {
    // One page of 15.
    {"UpOnFirstStays", K2, 12, 15, 15, {}, 0, {UP}, 0, 0},
    {"DownOnLastStays", K2, 12, 15, 15, {}, 14, {DOWN}, 14, 0},
    {"Home", K2, 12, 15, 15, {}, 7, {HOME}, 0, 0},
    {"End", K2, 12, 15, 15, {}, 3, {END}, 14, 0},
    {"PgDnOnAShortListIsEnd", K2, 12, 15, 15, {}, 3, {PGDN}, 14, 0},
    {"PgUpOnAShortListIsHome", K2, 12, 15, 15, {}, 9, {PGUP}, 0, 0},
    {"VerticalUpWrapsToLast", K0, 12, 15, 15, {}, 0, {UP}, 14, 0},
    {"VerticalDownWrapsToFirst", K0, 12, 15, 15, {}, 14, {DOWN}, 0, 0},
    // 20 items in a page of 5.
    {"StartPageEndsOnStart", K2, 12, 20, 5, {}, 12, {}, 12, 8},
    {"DownScrollsOneLine", K2, 12, 20, 5, {}, 4, {DOWN}, 5, 1},
    {"UpScrollsBack", K2, 12, 20, 5, {}, 4, {DOWN, UP, UP, UP, UP, UP}, 0, 0},
    {"PgDnMovesAPage", K2, 12, 20, 5, {}, 2, {PGDN}, 7, 5},
    {"PgUpMovesAPage", K2, 12, 20, 5, {}, 12, {PGUP}, 7, 3},
    {"PgUpOnFirstPageIsHome", K2, 12, 20, 5, {}, 3, {PGUP}, 0, 0},
    {"PgDnNearTheEndIsEnd", K2, 12, 20, 5, {}, 17, {PGDN}, 19, 15},
    {"EndScrolls", K2, 12, 20, 5, {}, 0, {END}, 19, 15},
    {"HomeScrolls", K2, 12, 20, 5, {}, 19, {HOME}, 0, 0},
    {"VerticalWrapScrolls", K0, 12, 20, 5, {}, 0, {UP}, 19, 15},
    // Items that cannot be chosen.
    {"DownSkips", K2, 12, 10, 10, {2, 3}, 1, {DOWN}, 4, 0},
    {"UpSkips", K2, 12, 10, 10, {2, 3}, 4, {UP}, 1, 0},
    {"DownSkipsOverTwoScrolls", K2, 12, 20, 5, {5, 6}, 4, {DOWN}, 7, 3},
    {"PgDnOntoValueZeroGoesUp", K2, 12, 20, 5, {5, 6}, 0, {PGDN}, 4, 4},
    {"DownOntoAValueZeroTailStays", K2, 12, 10, 10, {8, 9}, 7, {DOWN}, 7, 0},
    {"EndOntoValueZeroStepsBack", K2, 12, 10, 10, {9}, 0, {END}, 8, 0},
    {"HomeOntoValueZeroStepsForward", K2, 12, 10, 10, {0}, 5, {HOME}, 1, 0},
    {"VerticalWrapUpSkips", K0, 12, 10, 10, {9}, 0, {UP}, 8, 0},
    {"VerticalWrapDownSkips", K0, 12, 10, 10, {0}, 9, {DOWN}, 1, 0},
    // Two columns: lines of two items.
    {"TwoColumnsRightStepsAcross", K2, 20, 10, 3, {}, 0, {RIGHT}, 1, 0},
    {"TwoColumnsDownMovesALine", K2, 20, 10, 3, {}, 1, {DOWN}, 3, 0},
    {"TwoColumnsRightAtPageEndScrolls", K2, 20, 10, 3, {}, 5, {RIGHT}, 6, 2},
    {"TwoColumnsLeftAtPageStartScrollsBack", K2, 20, 10, 3, {}, 6,
     {LEFT, LEFT, LEFT, LEFT, LEFT}, 1, 0},
    {"TwoColumnsDownBelowTheLastIsEnd", K2, 20, 9, 3, {}, 7, {DOWN}, 8, 4},
    {"TwoColumnsRightSkips", K2, 20, 10, 3, {1, 2}, 0, {RIGHT}, 3, 0},
};

class ListMoveTest : public MenuTest, public ::testing::WithParamInterface<MoveCase> {
 protected:
  // Checks every cell of the page: its item's text, the bar only on cur.
  void expect_page(const MoveCase& c) {
    const int cols = c.width == 12 ? 1 : 2;
    for (int row = 0; row < c.height; ++row) {
      for (int col = 0; col < cols; ++col) {
        int item = c.first + row * cols + col;
        std::string text = item < c.count ? " " + list_.texts[item] + " " : std::string(9, ' ');
        int x = 11 + col * 9, y = 3 + row;
        EXPECT_EQ(text_at(x, y, 9), text) << "page cell " << col << "," << row;
        EXPECT_EQ(attr_at(x, y), item == c.cur ? BAR : NORMAL) << "page cell " << col << "," << row;
      }
    }
  }
  ItemList list_;
};

}  // namespace

TEST_P(ListMoveTest, EndsOn) {
  const MoveCase& c = GetParam();
  int16_t menu = shown_menu(c.kind, MENU_COL, MENU_ROW, c.width, c.height);
  list_ = numbered_items(c.count, c.blocked);
  std::vector<Step> keys = c.keys;
  keys.push_back(MENU_KEY_ENTER);
  script(keys);
  EXPECT_EQ(menu_select(menu, list_.get(), c.start), c.cur + 1);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(menu_table[menu]->last, c.cur);
  expect_page(c);
}

INSTANTIATE_TEST_SUITE_P(Menu, ListMoveTest, ::testing::ValuesIn(MOVES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, PagePastTheEndShowsBlankCells) {
  int16_t menu = shown_menu(MENU_SCROLLING, MENU_COL, MENU_ROW, 12, 5);
  ItemList list = numbered_items(22);
  script({MENU_KEY_PGDN, MENU_KEY_PGDN, MENU_KEY_PGDN, MENU_KEY_PGDN, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 21);
  EXPECT_EQ(text_at(11, 3, 9), " Item 20 ");
  EXPECT_EQ(text_at(11, 4, 9), " Item 21 ");
  for (int row = 5; row < 8; ++row) {
    EXPECT_EQ(text_at(11, row, 9), std::string(9, ' '));
    EXPECT_EQ(attr_at(11, row), NORMAL);
  }
}

namespace {

struct ExitCase {
  const char* name;
  int16_t kind;
  int16_t key;
  int16_t status;
  int16_t result;
};

// Three items "Item 00".."Item 02", bar on item 1. MENU_BAR is one row of three cells.
const ExitCase EXITS[] = {
    {"VerticalLeft", MENU_VERTICAL, MENU_KEY_LEFT, MENU_LEFT, 2},
    {"VerticalRight", MENU_VERTICAL, MENU_KEY_RIGHT, MENU_RIGHT, 2},
    {"BarUp", MENU_BAR, MENU_KEY_UP, MENU_UP, 2},
    {"BarDown", MENU_BAR, MENU_KEY_DOWN, MENU_DOWN, 2},
    {"BarLeftMoves", MENU_BAR, MENU_KEY_LEFT, MENU_CHOSEN, 1},
    {"BarRightMoves", MENU_BAR, MENU_KEY_RIGHT, MENU_CHOSEN, 3},
    {"ScrollingLeftMoves", MENU_SCROLLING, MENU_KEY_LEFT, MENU_CHOSEN, 1},
    {"ScrollingUpMoves", MENU_SCROLLING, MENU_KEY_UP, MENU_CHOSEN, 1},
};

class ExitTest : public MenuTest, public ::testing::WithParamInterface<ExitCase> {};

}  // namespace

TEST_P(ExitTest, KeyEndsOrMoves) {
  const ExitCase& c = GetParam();
  int16_t width = c.kind == MENU_BAR ? 30 : 12;
  int16_t height = c.kind == MENU_BAR ? 1 : 3;
  int16_t menu = shown_menu(c.kind, MENU_COL, MENU_ROW, width, height);
  ItemList list = numbered_items(3);
  script({c.key, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 1), c.result);
  EXPECT_EQ(menu_status, c.status);
  EXPECT_EQ(menu_table[menu]->last, c.result - 1);
}

INSTANTIATE_TEST_SUITE_P(Menu, ExitTest, ::testing::ValuesIn(EXITS),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct MouseCase {
  const char* name;
  int16_t kind;
  int count;
  std::vector<int> blocked;
  int16_t start;
  std::vector<Step> steps;
  int16_t status;
  int16_t result;
  int first;  // item in the first cell of the page at the end
};

// The menu's interior covers columns 11-22 and rows 3-7 (width 12, height 5); a bar
// (kind 1) is one row of four 9-column cells, columns 11-50, row 3.
const MouseCase MICE[] = {
    {"DownThenUpInsideChooses", K2, 20, {}, 0, {mouse_down(15, 5), mouse_up(15, 5)},
     MENU_CHOSEN, 3, 0},
    {"UpInsideOnValueZeroDoesNotChoose", K2, 20, {2}, 0,
     {mouse_down(15, 5), mouse_up(15, 5), ENTER}, MENU_CHOSEN, 0, 0},
    {"DownBelowTheListEnd", K2, 3, {}, 1, {mouse_down(15, 7), ENTER}, MENU_CHOSEN, 2, 0},
    {"DownAboveLinesUp", K2, 20, {}, 3, {mouse_down(15, 1), ENTER}, MENU_CHOSEN, 3, 0},
    {"DownBelowLinesDown", K2, 20, {}, 0, {mouse_down(15, 20), ENTER}, MENU_CHOSEN, 2, 0},
    {"HeldBelowScrolls", K2, 20, {}, 0,
     {mouse_down(15, 20), mouse_down(15, 20), mouse_down(15, 20), mouse_down(15, 20),
      mouse_down(15, 20), mouse_down(15, 20), ENTER},
     MENU_CHOSEN, 7, 2},
    {"DownBesideDoesNothing", K2, 20, {}, 2, {mouse_down(0, 5), ENTER}, MENU_CHOSEN, 3, 0},
    {"UpOutsideScrollingDoesNothing", K2, 20, {}, 2, {mouse_up(40, 5), ENTER}, MENU_CHOSEN, 3,
     0},
    {"UpOutsideVerticalIsEsc", K0, 20, {}, 2, {mouse_up(40, 5)}, MENU_ESCAPE, 0, 0},
    {"BarDownLeftStepsBack", MENU_BAR, 8, {}, 2, {mouse_down(5, 3), ENTER}, MENU_CHOSEN, 2,
     0},
    {"BarDownRightStepsForward", MENU_BAR, 8, {}, 2, {mouse_down(60, 3), ENTER}, MENU_CHOSEN,
     4, 0},
    {"BarDownLeftNotOntoValueZero", MENU_BAR, 8, {1}, 2, {mouse_down(5, 3), ENTER},
     MENU_CHOSEN, 3, 0},
    {"BarUpOutsideIsEsc", MENU_BAR, 8, {}, 2, {mouse_up(5, 3)}, MENU_ESCAPE, 0, 0},
    {"BarStripRightOfTheCellsHoldsNoItem", MENU_BAR, 8, {}, 0,
     {mouse_down(48, 3), mouse_up(48, 3)}, MENU_CHOSEN, 1, 0},
};

class MouseTest : public MenuTest, public ::testing::WithParamInterface<MouseCase> {};

}  // namespace

TEST_P(MouseTest, Ends) {
  const MouseCase& c = GetParam();
  bool bar = c.kind == MENU_BAR;
  int16_t menu = shown_menu(c.kind, MENU_COL, MENU_ROW, bar ? 40 : 12, bar ? 1 : 5);
  ItemList list = numbered_items(c.count, c.blocked);
  script(c.steps);
  EXPECT_EQ(menu_select(menu, list.get(), c.start), c.result);
  EXPECT_EQ(menu_status, c.status);
  EXPECT_EQ(text_at(11, 3, 9), " " + list.texts[c.first] + " ");
}

INSTANTIATE_TEST_SUITE_P(Menu, MouseTest, ::testing::ValuesIn(MICE),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, MouseOnAValueZeroItemMakesItCurrentWithoutTheBar) {
  int16_t menu = shown_menu(MENU_SCROLLING, MENU_COL, MENU_ROW, 12, 5);
  ItemList list = numbered_items(20, {2});
  script({mouse_down(15, 5), mouse_down(0, 5), MENU_KEY_DOWN, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 4);
  for (int row = 3; row < 8; ++row) {
    EXPECT_EQ(attr_at(screen_at_read[1], 11, row), NORMAL) << "no bar on the screen, row " << row;
    EXPECT_EQ(attr_at(screen_at_read[2], 11, row), NORMAL) << "still none after a miss, row " << row;
  }
}

namespace {

struct ScrollToCase {
  const char* name;
  std::vector<int> blocked;
  int16_t start;
  int percent;
  int cur;
  int first;
};

// 20 items in a page of 5: the last line is 19.
const ScrollToCase SCROLL_TOS[] = {
    {"ZeroIsHome", {}, 7, 0, 0, 0},
    {"HalfFromTheTop", {}, 0, 50, 10, 6},
    {"HalfFromTheBottom", {}, 19, 50, 9, 9},
    {"HundredIsEnd", {}, 0, 100, 19, 15},
    {"AboveHundredRunsToTheEnd", {}, 0, 200, 19, 15},
    {"LandingOnValueZeroMovesOn", {10}, 0, 50, 11, 7},
};

class ScrollToTest : public MenuTest, public ::testing::WithParamInterface<ScrollToCase> {};

}  // namespace

TEST_P(ScrollToTest, MovesTheBar) {
  const ScrollToCase& c = GetParam();
  int16_t menu = shown_menu(MENU_SCROLLING, MENU_COL, MENU_ROW, 12, 5);
  ItemList list = numbered_items(20, c.blocked);
  script({SCROLL_TO(c.percent), MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), c.start), c.cur + 1);
  EXPECT_EQ(text_at(11, 3, 9), " " + list.texts[c.first] + " ");
  EXPECT_EQ(attr_at(11, 3 + c.cur - c.first), BAR);
  ASSERT_EQ(hooks.size(), 2u);
  EXPECT_EQ(hooks[0].percent, c.cur * 100 / 19);
}

INSTANTIATE_TEST_SUITE_P(Menu, ScrollToTest, ::testing::ValuesIn(SCROLL_TOS),
                         [](const auto& info) { return std::string(info.param.name); });

// In a one-row bar of four cells a line, Home onto a value-0 item goes down a line, to
// the end, and up again; with the first and last column all value 0 those skips would
// bounce for ever. The bar stops where the last skip left it, and later keys work.
TEST_F(MenuTest, SkipsThatFindNoItemEndInsteadOfHanging) {
  int16_t menu = shown_menu(MENU_BAR, MENU_COL, MENU_ROW, 40, 1);
  ItemList list = numbered_items(8, {0, 3, 4, 7});
  script({MENU_KEY_HOME, KEY_MENU_QUERY, MENU_KEY_RIGHT, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 1), 6);
  EXPECT_EQ(status_at_read[2], 3) << "Home left the bar on a value-0 item";
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(menu_table[menu]->last, 5) << "Right then skipped to the next choosable item";
}
