// The pieces of the toolkit that put a question, show lines to read and ask for a text.
#include <cstring>

#include "menu/menu_ask.h"
#include "menu/menu_pager.h"
#include "menu/menu_prompt.h"
#include "menu_fixture.h"
#include "pc/pctime.h"
#include "screen/win.h"

namespace {

const MenuItem YES_NO[] = {{'Y', "Yes", 1}, {'N', "No", 2}, {0, nullptr, 0}};

// The screen rows showing text s, as (row, column) of its first cell.
std::vector<std::pair<int, int>> where(const std::vector<uint16_t>& screen, const std::string& s) {
  std::vector<std::pair<int, int>> at;
  for (int r = 0; r < 25; ++r) {
    std::string row = text_at(screen, 0, r, 80);
    size_t c = row.find(s);
    if (c != std::string::npos) at.emplace_back(r, static_cast<int>(c));
  }
  return at;
}

TEST_F(MenuTest, AQuestionFitsItsAnswersAndStartsWhereTheCallerSays) {
  int16_t menu = menu_ask_create(NORMAL, BAR);
  ASSERT_GT(menu, 0);
  std::vector<uint16_t> before = screen_now();
  // Enter takes the answer the bar starts on: No.
  script({MENU_KEY_ENTER});
  EXPECT_EQ(menu_ask(menu, YES_NO, " Clear entry 12? ", 1), 2);
  const std::vector<uint16_t>& shown = screen_at_read[0];
  // One answer a row, the box as wide as the title, the bar across the whole box.
  auto yes = where(shown, " Yes ");
  auto no = where(shown, " No ");
  ASSERT_EQ(yes.size(), 1u);
  ASSERT_EQ(no.size(), 1u);
  EXPECT_EQ(no[0].first, yes[0].first + 1);
  auto title = where(shown, " Clear entry 12? ");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].first, yes[0].first - 1);
  int left = yes[0].second, width = static_cast<int>(std::strlen(" Clear entry 12? ")) + 2;
  for (int c = left; c < left + width; ++c) {
    EXPECT_EQ(attr_at(shown, c, no[0].first), BAR) << "column " << c;
    EXPECT_EQ(attr_at(shown, c, yes[0].first), NORMAL) << "column " << c;
  }
  EXPECT_EQ(text_at(shown, left + width, no[0].first, 1), "\xB3");
  // Esc is 0, a hot key its answer; the screen is as it was after each.
  script({MENU_KEY_ESC});
  EXPECT_EQ(menu_ask(menu, YES_NO, " Sure? ", 1), 0);
  script({'y'});
  EXPECT_EQ(menu_ask(menu, YES_NO, " Sure? ", 1), 1);
  EXPECT_EQ(screen_now(), before);
}

std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

std::vector<const char*> pointers(const std::vector<std::string>& v) {
  std::vector<const char*> p;
  for (const std::string& s : v) p.push_back(s.c_str());
  return p;
}

TEST_F(MenuTest, LinesThatFitCloseOnAnyKeyMoreScrollFirst) {
  int16_t win = menu_pager_create(NORMAL);
  ASSERT_GT(win, 0);
  std::vector<uint16_t> before = screen_now();
  auto few = numbered_lines(3);
  auto few_p = pointers(few);
  // Down closes a window whose lines all fit.
  script({MENU_KEY_DOWN});
  menu_pager(win, " Notes ", few_p.data(), 3);
  EXPECT_EQ(where(screen_at_read[0], "line 3").size(), 1u);
  EXPECT_EQ(where(screen_at_read[0], "any key closes").size(), 1u);
  EXPECT_EQ(screen_now(), before);
  // 30 lines: Down scrolls one, End shows the last; a press waits for its release,
  // which closes.
  auto many = numbered_lines(30);
  auto many_p = pointers(many);
  script({MENU_KEY_DOWN, MENU_KEY_END, mouse_down(1, 1), mouse_up(1, 1)});
  menu_pager(win, " Notes ", many_p.data(), 30);
  ASSERT_EQ(screen_at_read.size(), 4u);
  EXPECT_EQ(where(screen_at_read[0], "line 1 ").size(), 1u);
  EXPECT_TRUE(where(screen_at_read[0], "line 22").empty());
  EXPECT_TRUE(where(screen_at_read[1], "line 1 ").empty());
  EXPECT_EQ(where(screen_at_read[1], "line 22").size(), 1u);
  EXPECT_EQ(where(screen_at_read[2], "line 30").size(), 1u);
  EXPECT_EQ(where(screen_at_read[2], "PgUp PgDn scroll").size(), 1u);
  EXPECT_EQ(screen_now(), before);
}

TEST_F(MenuTest, APromptTakesTheTextOnEnterAndDropsItOnEsc) {
  int16_t status = win_create(0, 24, 80, 1, BAR, 0);
  win_show(status);
  MenuField f;
  menu_field_set(&f, "", 20, 21);
  long tones = pc_speaker_tones();
  // A control character is refused with the bell; the mouse and F1 pass over.
  script({'a', 'b', 1, KEY_MOUSE_DOWN, 0x3B00, MENU_KEY_BACKSPACE, 'c', MENU_KEY_ENTER});
  EXPECT_EQ(menu_prompt(status, 0, " Find: ", &f, BAR), 1);
  EXPECT_STREQ(f.text, "ac");
  EXPECT_EQ(pc_speaker_tones() - tones, 1);
  EXPECT_EQ(text_at(screen_at_read[0], 0, 24, 8), " Find:  ");
  EXPECT_EQ(text_at(screen_now(), 0, 24, 10), " Find: ac ");
  script({'x', MENU_KEY_ESC});
  EXPECT_EQ(menu_prompt(status, 0, " Find: ", &f, BAR), 0);
  EXPECT_STREQ(f.text, "acx");
}

}  // namespace
