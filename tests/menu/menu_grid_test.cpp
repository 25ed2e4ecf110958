// The grid loop of a bar with more than one row: column-major items, moves, column
// scrolling, hot keys, mouse and proportional moves. The menu is a kind-1 bar at (10, 2)
// with an interior of 30 x 3: three columns of 9-column cells, "Item nn" with value
// nn + 1; 14 items make five columns, the last one 4.
#include "menu/menu_run.h"
#include "menu_fixture.h"

namespace {

constexpr int ROWS = 3;
constexpr int COLS = 3;
constexpr int COUNT = 14;

constexpr int16_t UP = MENU_KEY_UP, DOWN = MENU_KEY_DOWN, LEFT = MENU_KEY_LEFT,
                  RIGHT = MENU_KEY_RIGHT, HOME = MENU_KEY_HOME, END = MENU_KEY_END,
                  PGUP = MENU_KEY_PGUP, PGDN = MENU_KEY_PGDN, ENTER = MENU_KEY_ENTER;

struct GridCase {
  const char* name;
  std::vector<int> blocked;
  int16_t start;
  std::vector<Step> steps;  // then Enter
  int cur;
  int top;  // first page column shown
};

const GridCase GRID_MOVES[] = {
    {"StartPage", {}, 10, {}, 10, 1},
    {"DownInAColumn", {}, 0, {DOWN}, 1, 0},
    {"DownFromTheBottomToTheNextColumn", {}, 2, {DOWN}, 3, 0},
    {"DownAtThePageEndScrolls", {}, 8, {DOWN}, 9, 1},
    {"UpFromTheTopToThePreviousColumn", {}, 3, {UP}, 2, 0},
    {"UpOnFirstStays", {}, 0, {UP}, 0, 0},
    {"UpAtThePageStartScrollsBack", {}, 10, {LEFT, LEFT, UP, UP}, 2, 0},
    {"RightByAColumn", {}, 1, {RIGHT}, 4, 0},
    {"RightAtTheLastPageColumnScrolls", {}, 7, {RIGHT}, 10, 1},
    {"RightPastTheLastItemIsEnd", {}, 11, {RIGHT}, 13, 2},
    {"LeftByAColumn", {}, 4, {LEFT}, 1, 0},
    {"LeftOnFirstColumnStays", {}, 1, {LEFT}, 1, 0},
    {"LeftAtThePageStartScrollsBack", {}, 10, {LEFT, LEFT, LEFT}, 1, 0},
    {"End", {}, 0, {END}, 13, 2},
    {"Home", {}, 13, {HOME}, 0, 0},
    {"PgDnMovesAPage", {}, 1, {PGDN}, 10, 3},
    {"PgUpMovesAPage", {}, 1, {PGDN, PGUP}, 1, 0},
    {"PgUpOnTheFirstPageIsHome", {}, 5, {PGUP}, 0, 0},
    {"PgDnNearTheEndIsEnd", {}, 6, {PGDN}, 13, 2},
    {"BarRestsOnValueZero", {1}, 0, {DOWN}, 1, 0},
    {"MouseDownPicksTheCell", {}, 0, {mouse_down(21, 5)}, 5, 0},
    {"MouseRightOfTheInteriorMovesRight", {}, 7, {mouse_down(60, 4)}, 10, 1},
    {"MouseLeftOfTheInteriorMovesLeft", {}, 10, {mouse_down(2, 4)}, 7, 1},
    // Screen columns 38-40 lie right of the last cell column and hold no item.
    {"MouseInTheStripRightOfTheCellsPicksNothing", {}, 4, {mouse_down(39, 4)}, 4, 0},
    // The bar stays off until the next event brings it back.
    {"MouseLeftOnTheFirstColumnStays", {}, 1, {mouse_down(2, 4), 'z'}, 1, 0},
    {"ScrollToHalf", {}, 0, {SCROLL_TO(50)}, 6, 0},
    {"ScrollToHalfFromTheEnd", {}, 13, {SCROLL_TO(50)}, 7, 2},
    {"ScrollToHundred", {}, 0, {SCROLL_TO(100)}, 13, 2},
    {"ScrollToZero", {}, 13, {SCROLL_TO(0)}, 0, 0},
};

bool menu_is_blocked(const std::vector<int>& blocked, int item) {
  for (int b : blocked) {
    if (b == item) return true;
  }
  return false;
}

class GridTest : public MenuTest, public ::testing::WithParamInterface<GridCase> {
 protected:
  int16_t grid_menu() { return shown_menu(MENU_BAR, 10, 2, 30, ROWS); }
};

}  // namespace

TEST_P(GridTest, EndsOn) {
  const GridCase& c = GetParam();
  int16_t menu = grid_menu();
  ItemList list = numbered_items(COUNT, c.blocked);
  std::vector<Step> steps = c.steps;
  steps.push_back(ENTER);
  script(steps);
  int value = menu_is_blocked(c.blocked, c.cur) ? 0 : c.cur + 1;
  EXPECT_EQ(menu_select(menu, list.get(), c.start), value);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(menu_table[menu]->last, c.cur);
  // Every cell of the page, column by column: its item, the bar only on cur.
  for (int col = 0; col < COLS; ++col) {
    for (int row = 0; row < ROWS; ++row) {
      int item = (c.top + col) * ROWS + row;
      std::string text = item < COUNT ? " " + list.texts[item] + " " : std::string(9, ' ');
      int x = 11 + col * 9, y = 3 + row;
      EXPECT_EQ(text_at(x, y, 9), text) << "page cell " << col << "," << row;
      EXPECT_EQ(attr_at(x, y), item == c.cur ? BAR : NORMAL) << "page cell " << col << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, GridTest, ::testing::ValuesIn(GRID_MOVES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, GridHotKeyEndsWithoutRedrawing) {
  int16_t menu = shown_menu(MENU_BAR, 10, 2, 30, ROWS);
  ItemList list = numbered_items(COUNT);
  list.items[4].hot_key = 'h';
  script({DOWN, 'H'});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 5);
  EXPECT_EQ(menu_status, MENU_HOTKEY);
  EXPECT_EQ(menu_table[menu]->last, 1);
  EXPECT_EQ(screen_now(), screen_at_read[1]);
}

TEST_F(MenuTest, GridMouseUpChoosesOnlyInside) {
  int16_t menu = shown_menu(MENU_BAR, 10, 2, 30, ROWS);
  ItemList list = numbered_items(COUNT);
  script({mouse_down(12, 4), mouse_up(60, 4), KEY_MENU_QUERY, mouse_up(12, 4)});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 2);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(status_at_read[3], 1) << "a release outside neither chose nor left";
}

TEST_F(MenuTest, GridEscTakesTheBarOff) {
  int16_t menu = shown_menu(MENU_BAR, 10, 2, 30, ROWS);
  ItemList list = numbered_items(COUNT);
  script({RIGHT, MENU_KEY_ESC});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 0);
  EXPECT_EQ(menu_status, MENU_ESCAPE);
  EXPECT_EQ(menu_table[menu]->last, 3);
  EXPECT_EQ(attr_at(20, 3), NORMAL);
}
