// The menu table, creating menus, and showing and hiding them.
#include <cstring>

#include "menu_fixture.h"
#include "pc/pc.h"
#include "pc/pcport.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"

// SetUp has already run menu_init, so the first call here is a second start. The 3 stored in
// record 5 shows whether that start cleared the record, which comparing the pointer alone would
// miss.
TEST_F(MenuTest, TableLivesFromInitToTerm) {
  ASSERT_NE(menu_table, nullptr);
  for (int slot = 0; slot < WIN_MAX; ++slot) ASSERT_NE(menu_table[slot], nullptr) << slot;
  Menu* record = menu_table[5];
  record->last = 3;
  EXPECT_EQ(menu_init(), 0);
  EXPECT_EQ(menu_table[5], record) << "a second start keeps the table and its records";
  EXPECT_EQ(record->last, 3);
  EXPECT_EQ(menu_term(), 0);
  EXPECT_EQ(menu_table, nullptr);
  EXPECT_EQ(menu_term(), -1) << "no table any more";
  EXPECT_EQ(menu_init(), 0) << "the window toolkit is already up: win_init's -1 is accepted";
}

// The three attributes differ (7, 0x1F, 112), so a mix-up of text, frame and bar would show. One
// number indexes both tables: menu_table[menu] and win_table[menu] belong to the same menu.
TEST_F(MenuTest, CreateFillsTheRecordAndAFramedHiddenWindow) {
  int16_t menu = menu_create(MENU_SCROLLING, 2, 2, 18, 15, 7, 0x1F, 112, nullptr);
  ASSERT_GT(menu, 0);
  const Menu& rec = *menu_table[menu];
  EXPECT_EQ(rec.kind, MENU_SCROLLING);
  EXPECT_EQ(rec.normal_attr, 7);
  EXPECT_EQ(rec.bar_attr, 112);
  EXPECT_EQ(rec.width, 18);
  EXPECT_EQ(rec.height, 15);
  EXPECT_EQ(rec.last, 0);

  const Window& win = *win_table[menu];
  EXPECT_EQ(win.hidden, 1);
  EXPECT_EQ(win.attr, 7);
  EXPECT_EQ(win.frame_attr, 0x1F);
  EXPECT_EQ(win.buf_width, 18);
  EXPECT_EQ(win.buf_height, 15);
  EXPECT_EQ(std::memcmp(win.frame, DEFAULT_FRAME, WIN_FRAME_LEN), 0);
  EXPECT_TRUE(win.cursor_top & 0x20) << "the text cursor is hidden";

  EXPECT_EQ(menu_set_kind(menu, MENU_BAR), MENU_BAR);
  EXPECT_EQ(rec.kind, MENU_BAR);
}

TEST_F(MenuTest, CreateTakesTheGivenFrame) {
  const char* frame = "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC";
  int16_t menu = menu_create(MENU_VERTICAL, 0, 0, 10, 3, 7, 7, 112, frame);
  ASSERT_GT(menu, 0);
  EXPECT_EQ(std::memcmp(menu_set_frame(menu, nullptr), frame, WIN_FRAME_LEN), 0);
}

// Widths 0 and 2 are refused and 3 is accepted, which pins the smallest width from both sides. A
// refusal is reported as 0, so callers test for a number above 0.
TEST_F(MenuTest, CreateRefusesNarrowMenusAndWindowsThatDoNotFit) {
  EXPECT_EQ(menu_create(MENU_SCROLLING, 0, 0, 2, 5, 7, 7, 112, nullptr), 0);
  EXPECT_EQ(menu_create(MENU_SCROLLING, 0, 0, 0, 5, 7, 7, 112, nullptr), 0);
  EXPECT_EQ(menu_create(MENU_SCROLLING, 70, 0, 9, 5, 7, 7, 112, nullptr), 0)
      << "70 + 9 + 2 columns do not fit on 80";
  EXPECT_EQ(menu_create(MENU_SCROLLING, 0, 0, 3, 5, 7, 7, 112, nullptr), 1)
      << "the refused menus took no window slot";
}

TEST_F(MenuTest, TitleFooterAndClearReachTheWindow) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 4, 13, 3);
  menu_set_title(menu, " COM ");
  menu_set_footer(menu, "end");
  EXPECT_STREQ(menu_set_title(menu, nullptr), " COM ");
  EXPECT_STREQ(menu_set_footer(menu, nullptr), "end");
  // Both texts are centred on the frame's 15 columns, 13 inside plus 2: the title starts at 10 +
  // (15 - 5) / 2 = 15, the footer at 10 + (15 - 3) / 2 = 16. The bottom frame row is 4 + 3 + 1 =
  // 8.
  EXPECT_EQ(text_at(15, 4, 5), " COM ");
  EXPECT_EQ(text_at(16, 8, 3), "end");

  win_put_text_at(menu, 0, 0, "xyz", 7, 3);
  menu_clear(menu);
  EXPECT_EQ(text_at(11, 5, 3), "   ");
}

// A CGA shows a rectangle with the whole-rows effect by blanking the display through its
// mode control port; the plain copy never touches that port.
TEST_F(MenuTest, ShowAndHideUseThePlainCopyAndKeepTheOptions) {
  // SetUp chose a VGA, so the PC and the window toolkit start over on a CGA. The menu table from
  // SetUp stays in use, so only win_init is called.
  win_reset();
  pc_reset(PC_CGA, 3);
  vid_reset();
  scr_reset();
  ASSERT_EQ(win_init(), 0);
  int16_t menu = menu_create(MENU_SCROLLING, 10, 4, 13, 3, 7, 7, 112, nullptr);
  int16_t plain = win_create(40, 4, 10, 3, 7, 7);
  win_option(WIN_OPT_SHOW, EFFECT_ROWS);
  win_option(WIN_OPT_HIDE, EFFECT_ROWS);

  // Read after the resets and option calls, so that only showing and hiding can change the count.
  long writes = pc_port_writes(PC_PORT_MODE_CONTROL);
  menu_show(menu);
  EXPECT_EQ(win_at_depth(0), menu);
  EXPECT_EQ(static_cast<uint8_t>(text_at(10, 4, 1)[0]), 0xDA) << "the frame is on the screen";
  menu_hide(menu);
  EXPECT_EQ(win_table[menu]->hidden, 1);
  EXPECT_EQ(text_at(10, 4, 1), " ");
  EXPECT_EQ(pc_port_writes(PC_PORT_MODE_CONTROL), writes);
  EXPECT_EQ(win_option(WIN_OPT_SHOW, -1), EFFECT_ROWS);
  EXPECT_EQ(win_option(WIN_OPT_HIDE, -1), EFFECT_ROWS);

  // The control for the equality above: under the same options an ordinary window does write to
  // the port, so an unchanged count really means the plain copy.
  win_show(plain);
  EXPECT_GT(pc_port_writes(PC_PORT_MODE_CONTROL), writes) << "the port does show the effect";
}

TEST_F(MenuTest, DestroyFreesTheWindowAndKeepsTheRecord) {
  int16_t menu = shown_menu(MENU_SCROLLING, 10, 4, 13, 3);
  menu_destroy(menu);
  EXPECT_EQ(win_table[menu]->buffer, nullptr);
  EXPECT_EQ(win_at_depth(0), 0);
  EXPECT_NE(menu_table[menu], nullptr);
  EXPECT_EQ(menu_create(MENU_SCROLLING, 0, 0, 5, 5, 7, 7, 112, nullptr), menu)
      << "the slot is handed out again";
}
