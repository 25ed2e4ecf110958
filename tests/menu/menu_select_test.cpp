// Starting and ending selections: layout, start item, empty lists, pop-ups, Esc and
// Enter, hot keys, the position hooks and the query event.
#include "menu/menu_run.h"
#include "menu_fixture.h"
#include "pc/pctime.h"
#include "screen/win.h"

namespace {

// The tests make a menu window, queue key words with script, run menu_select or menu_popup on an
// item list, and then compare the return value, menu_status, the stored last item and the screen
// cells. Return values count from 1, with 0 for no choice, while start values, last and list
// indexes count from 0. The tables feed one test body per suite; the single tests cover sequences
// that need their own steps. The script is set before the selection starts, because the selection
// takes its events from it, and reads, screen_at_read and status_at_read then tell what had
// happened by each read.
struct LayoutCase {
  const char* name;
  int16_t kind, width, height;
  std::vector<std::string> texts;
  // In these cases text_width is the longest text, limited to the window width less 2, cell_width
  // is text_width + 2, and a scrolling or bar menu gets width / cell_width columns, so 30 / 7
  // gives 4.
  int16_t text_width, cell_width, cols;
  std::vector<std::string> first_row;  // cell by cell
};

const LayoutCase LAYOUTS[] = {
    {"LongerTextsAreCut", MENU_SCROLLING, 10, 3, {"ABCDEFGHIJKLMN", "ab"}, 8, 10, 1,
     {" ABCDEFGHI"}},
    {"SixteenInEighteen", MENU_SCROLLING, 18, 3, {"COM Parameter   ", "Display"}, 16, 18, 1,
     {" COM Parameter    "}},
    {"BarOf78", MENU_BAR, 78, 1,
     {"File    ", "Edit    ", "View    ", "Go      ", "Tools   ", "Window  ", "Help    "},
     8, 10, 7,
     {" File     ", " Edit     ", " View     ", " Go       ", " Tools    ", " Window   ",
      " Help     "}},
    {"VerticalHasOneColumn", MENU_VERTICAL, 30, 3, {"one", "two", "three"}, 5, 7, 1,
     {" one   "}},
    {"ScrollingFillsTheWidth", MENU_SCROLLING, 30, 3, {"one", "two", "three", "four"}, 5, 7,
     4, {" one   ", " two   ", " three ", " four  "}},
};

class LayoutTest : public MenuTest, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(LayoutTest, CellsOfTheFirstRow) {
  const LayoutCase& c = GetParam();
  int16_t menu = shown_menu(c.kind, 0, 0, c.width, c.height);
  ItemList list = text_items(c.texts);
  script({MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 1);
  EXPECT_EQ(menu_layout.count, static_cast<int16_t>(c.texts.size()));
  EXPECT_EQ(menu_layout.text_width, c.text_width);
  EXPECT_EQ(menu_layout.cell_width, c.cell_width);
  EXPECT_EQ(menu_layout.cols, c.cols);
  for (size_t i = 0; i < c.first_row.size(); ++i) {
    // The window stands at 0,0 and its frame takes column 0, so cells start at column 1. With
    // 7-column cells the third one starts at 1 + 2 * 7 = 15.
    int col = 1 + static_cast<int>(i) * c.cell_width;
    EXPECT_EQ(text_at(col, 1, c.cell_width), c.first_row[i]) << "cell " << i;
    EXPECT_EQ(attr_at(col, 1), i == 0 ? BAR : NORMAL) << "cell " << i;
  }
  // First column after the last cell: 1 + 4 * 7 = 29 in the 30-wide scrolling case. It must still
  // hold character 0, so filling the rest of the line with blanks would fail too.
  int rest = 1 + c.cols * c.cell_width;
  if (rest <= c.width) {
    EXPECT_EQ(text_at(rest, 1, 1)[0], '\0') << "no cell reaches past the last column";
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, LayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct StartCase {
  const char* name;
  // -1 asks for the item stored in last; other values are taken as an index into the list.
  int16_t start;
  int16_t last;
  std::vector<int> blocked;
  int16_t expected;
};

// A start that cannot be used falls back to the top of the list, not to the nearest neighbour:
// with items 0 and 3 blocked, start 3 gives item 1 and not item 4.
const StartCase STARTS[] = {
    {"GivenItem", 3, 0, {}, 3},
    {"MinusOneOnANewMenu", -1, 0, {}, 0},
    {"MinusOneTakesLast", -1, 4, {}, 4},
    {"ValueZeroGoesToTheFirstChoosable", 3, 0, {0, 3}, 1},
    {"BeyondTheListGoesToTheFirstChoosable", 9, 0, {0}, 1},
    {"LastBeyondThisList", -1, 12, {}, 0},
    {"OtherNegativeStartGoesToTheFirstChoosable", -5, 0, {0, 1}, 2},
};

class StartTest : public MenuTest, public ::testing::WithParamInterface<StartCase> {};

}  // namespace

TEST_P(StartTest, BarStartsOn) {
  const StartCase& c = GetParam();
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 8);
  // Planted directly, as if an earlier selection had ended on that item.
  menu_table[menu]->last = c.last;
  ItemList list = numbered_items(6, c.blocked);
  script({MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), c.start), c.expected + 1);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(menu_table[menu]->last, c.expected);
  // The window at 10,2 has a frame, so item 0 is at column 11, row 3. Its eight lines hold all six
  // items, so no scrolling shifts the rows.
  EXPECT_EQ(attr_at(11, 3 + c.expected), BAR);
}

INSTANTIATE_TEST_SUITE_P(Menu, StartTest, ::testing::ValuesIn(STARTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ListWithoutChoosableItemsDrawsNothing) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 8);
  ItemList list = numbered_items(3, {0, 1, 2});
  std::vector<uint16_t> before = screen_now();
  // An empty script is enough, because the selection has to end before it reads a key.
  script({});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 0);
  EXPECT_EQ(menu_status, MENU_EMPTY);
  EXPECT_EQ(reads(), 0);
  EXPECT_EQ(screen_now(), before);
}

TEST_F(MenuTest, NegativeMenuNumberDoesNothing) {
  ItemList list = numbered_items(3);
  // A marker value, so that even a write of an ordinary status would be noticed.
  menu_status = 77;
  script({});
  EXPECT_EQ(menu_select(-1, list.get(), 0), 0);
  EXPECT_EQ(menu_status, 77);
  EXPECT_EQ(reads(), 0);
}

TEST_F(MenuTest, PopupLeavesTheScreenAsItWas) {
  // Gives the pop-up something to cover, so that the comparison at the end proves a restore and
  // not just a blank screen.
  win_puts_attr(0, 7, "background text");
  win_option(WIN_OPT_SHOW, EFFECT_EXPLODE);
  win_option(WIN_OPT_HIDE, EFFECT_IMPLODE);
  int16_t menu = menu_create(MENU_SCROLLING, 0, 0, 12, 4, NORMAL, 7, BAR, nullptr);
  ItemList list = numbered_items(4);
  // Taken after menu_create, so it also fails if the window stays on the screen after the
  // selection.
  std::vector<uint16_t> before = screen_now();
  script({MENU_KEY_DOWN, MENU_KEY_ENTER});
  EXPECT_EQ(menu_popup(menu, list.get(), 0), 2);
  EXPECT_EQ(text_at(screen_at_read[0], 1, 1, 9), " Item 00 ") << "shown while selecting";
  EXPECT_EQ(screen_now(), before);
  // The menu number also indexes win_table, so the window behind the menu can be checked with it.
  EXPECT_EQ(win_table[menu]->hidden, 1);
  EXPECT_EQ(win_option(WIN_OPT_SCROLL, -1), 1);
}

// A glyph (the arrow "←", whose code is that of Esc) and a paste are text: a menu takes
// neither, rings at once for each and goes on; no hot key matches a glyph.
TEST_F(MenuTest, GlyphsAndPastesRingAndNeverActAsKeys) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 8);
  ItemList list = text_items({"Esc item", "Enter item", "Other"}, {27, 13, 'O'});
  long tones = pc_speaker_tones();
  long ticks = pc_tick_reads();
  script({MENU_KEY_GLYPH + 0x1B, MENU_KEY_GLYPH + 0x0D, MENU_KEY_PASTE, MENU_KEY_DOWN,
          MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 2);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(pc_speaker_tones() - tones, 3);
  EXPECT_EQ(pc_tick_reads(), ticks) << "a refusal waited on the clock";
}

TEST_F(MenuTest, EscTakesTheBarOffAndTheNextSelectionStartsThere) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 8);
  ItemList list = numbered_items(6);
  script({MENU_KEY_DOWN, MENU_KEY_DOWN, MENU_KEY_ESC});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 0);
  EXPECT_EQ(menu_status, MENU_ESCAPE);
  EXPECT_EQ(menu_table[menu]->last, 2);
  // Esc clears the bar from the screen, but the position survives in last, which the second
  // selection picks up through -1.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(attr_at(11, 3 + row), NORMAL) << row;

  script({MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), -1), 3);
  EXPECT_EQ(menu_status, MENU_CHOSEN);
  EXPECT_EQ(attr_at(11, 5), BAR) << "Enter leaves the bar on the chosen item";
  // A cell such as " Item 02 " is 9 wide and covers columns 11 to 19, so both of its ends are
  // checked.
  EXPECT_EQ(attr_at(19, 5), BAR);
}

TEST_F(MenuTest, TheRepaintEffectAfterScrollingIsRestored) {
  win_option(WIN_OPT_SCROLL, EFFECT_EXPLODE);
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 3);
  ItemList list = numbered_items(6);
  // Three lines show items 0 to 2, so the third Down has to scroll to reach item 3.
  script({MENU_KEY_DOWN, MENU_KEY_DOWN, MENU_KEY_DOWN, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 4);
  EXPECT_EQ(win_option(WIN_OPT_SCROLL, -1), EFFECT_EXPLODE);
}

namespace {

struct HotKeyCase {
  const char* name;
  int16_t kind;
  // A plain character matches in either case; a value with a high byte is compared as a whole
  // word, so 0x2D78 does not answer to 'x' although its low byte is that letter.
  uint16_t hot_key;  // of item 2 ("Exit")
  int16_t event;
  bool matches;
};

const HotKeyCase HOT_KEYS[] = {
    {"LetterSameCase", MENU_SCROLLING, 'x', 'x', true},
    {"LetterOtherCase", MENU_SCROLLING, 'x', 'X', true},
    {"UpperLetterLowerEvent", MENU_SCROLLING, 'X', 'x', true},
    {"KeyCode", MENU_SCROLLING, 0x2D00, 0x2D00, true},
    {"KeyCodeNotByItsLowByte", MENU_SCROLLING, 0x2D78, 'x', false},
    {"KeyCodeNotAnotherKey", MENU_SCROLLING, 0x2D00, 0x2E00, false},
    {"LetterNotAKeyWord", MENU_SCROLLING, 'x', 0x2D00, false},
    {"PgUpIsAHotKeyOutsideScrollingMenus", MENU_VERTICAL, 0x4900, MENU_KEY_PGUP, true},
    {"PgUpMovesInScrollingMenus", MENU_SCROLLING, 0x4900, MENU_KEY_PGUP, false},
};

class HotKeyTest : public MenuTest, public ::testing::WithParamInterface<HotKeyCase> {};

}  // namespace

TEST_P(HotKeyTest, EndsOnTheMatchedItem) {
  const HotKeyCase& c = GetParam();
  int16_t menu = shown_menu(c.kind, 10, 2, 8, 5);  // one column of 6-cell items
  ItemList list = text_items({"Open", "Save", "Exit"}, {'o', 0, c.hot_key});
  // Enter ends the selection when the event does not match. After a match it must stay unread,
  // which the count of reads shows.
  script({c.event, MENU_KEY_ENTER});
  // Starts on item 1, so a match on item 2 has to move the bar from row 4 to row 5.
  int16_t result = menu_select(menu, list.get(), 1);
  if (c.matches) {
    EXPECT_EQ(result, 3);
    EXPECT_EQ(menu_status, MENU_HOTKEY);
    EXPECT_EQ(menu_table[menu]->last, 2);
    EXPECT_EQ(attr_at(11, 5), BAR) << "the bar moved to the matched item";
    EXPECT_EQ(attr_at(11, 4), NORMAL);
    EXPECT_EQ(reads(), 1);
  } else {
    // The result is left unchecked here, because an event such as PgUp may move the bar before
    // Enter; only the way the selection ended matters.
    EXPECT_EQ(menu_status, MENU_CHOSEN);
    EXPECT_EQ(reads(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, HotKeyTest, ::testing::ValuesIn(HOT_KEYS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, HotKeyOfAnItemOffThePageKeepsTheBarAndLast) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 5);
  ItemList list = numbered_items(20);
  // Five lines show items 0 to 4, so item 15 is not on the page when its key arrives. The result
  // names it, yet the bar and last stay on item 1.
  list.items[15].hot_key = 'q';
  script({MENU_KEY_DOWN, 'Q'});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 16);
  EXPECT_EQ(menu_status, MENU_HOTKEY);
  EXPECT_EQ(menu_table[menu]->last, 1);
  EXPECT_EQ(attr_at(11, 4), BAR);
}

TEST_F(MenuTest, HookTwoThenHookOneAfterEachHandledEvent) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 5);
  ItemList list = numbered_items(20);
  // Five events give three pairs of hook calls: Down, 'z' and End. The query and the final Enter
  // add none.
  script({MENU_KEY_DOWN, 'z', KEY_MENU_QUERY, MENU_KEY_END, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 12), 20);
  ASSERT_EQ(hooks.size(), 6u);
  // The percentage is the current line over the last line index: 13 * 100 / 19 is 68.4, reported
  // as 68.
  const int16_t percents[] = {68, 68, 100};  // line 13 of 19, again, then the last
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hooks[2 * i].hook, 2);
    EXPECT_EQ(hooks[2 * i + 1].hook, 1);
    EXPECT_EQ(hooks[2 * i].menu, menu);
    EXPECT_EQ(hooks[2 * i].percent, percents[i]);
    EXPECT_EQ(hooks[2 * i + 1].percent, percents[i]);
  }
  // The third read comes just after 'z', and row 7 is the bottom one of the five lines, rows 3 to
  // 7.
  EXPECT_EQ(attr_at(screen_at_read[2], 11, 7), BAR) << "an unknown key leaves the bar";
}

TEST_F(MenuTest, HooksOnlyWhileTheMenuIsOnTop) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 5);
  // Showing a second window after the menu puts it on top. The bar still moves and Enter still
  // chooses; only the hooks fall silent.
  win_show(win_create(40, 2, 10, 3, 7, 7));
  ItemList list = numbered_items(20);
  script({MENU_KEY_DOWN, MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 2);
  EXPECT_TRUE(hooks.empty());
}

TEST_F(MenuTest, HooksGetZeroForAOneLineList) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 30, 5);  // three cells a line
  ItemList list = numbered_items(3);
  // With a single line the last line index is 0, so there is nothing to divide by and the hooks
  // get 0. Right makes the one pair of calls.
  script({MENU_KEY_RIGHT, SCROLL_TO(50), MENU_KEY_ENTER});
  EXPECT_EQ(menu_select(menu, list.get(), 0), 2);
  ASSERT_EQ(hooks.size(), 2u) << "an ignored scroll-to calls no hooks";
  EXPECT_EQ(hooks[0].percent, 0);
}

TEST_F(MenuTest, QueryPublishesTheCurrentIndexAndGoesOn) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 2, 12, 5);
  ItemList list = numbered_items(20);
  script({MENU_KEY_DOWN, MENU_KEY_DOWN, KEY_MENU_QUERY, MENU_KEY_DOWN, MENU_KEY_ESC});
  EXPECT_EQ(menu_select(menu, list.get(), 5), 0);
  // Index 3 is the fourth read, the first after the query. Two Downs from item 5 make 7, counted
  // from 0; the Down after it makes last 8.
  EXPECT_EQ(status_at_read[3], 7);
  EXPECT_EQ(menu_status, MENU_ESCAPE);
  EXPECT_EQ(menu_table[menu]->last, 8);
}
