// Questions on a menu fitted to their answers.
#include "menu/menu_ask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "menu/menu_sight.h"
#include "screen/scr.h"
#include "screen/win.h"

namespace {

// The answers as shown: each text filled with blanks to the box's width, so that the
// bar covers the whole row.
char texts[MENU_ASK_ANSWERS][MENU_ASK_WIDTH + 1];
MenuItem shown[MENU_ASK_ANSWERS + 1];

int16_t text_width(const MenuItem* answers, int count, const char* title) {
  size_t widest = title != nullptr ? std::strlen(title) : 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, std::strlen(answers[i].text) + 2);
  return static_cast<int16_t>(std::min<size_t>(widest, MENU_ASK_WIDTH - 2));
}

int fill_answers(const MenuItem* answers, int16_t width) {
  int count = 0;
  for (; count < MENU_ASK_ANSWERS && answers[count].text != nullptr; ++count) {
    std::snprintf(texts[count], sizeof texts[count], "%-*.*s", width, width, answers[count].text);
    shown[count] = {answers[count].hot_key, texts[count], answers[count].value};
  }
  shown[count] = {0, nullptr, 0};
  return count;
}

}  // namespace

int16_t menu_ask_create(int16_t normal_attr, int16_t bar_attr) {
  return menu_create(MENU_SCROLLING, 0, 0, MENU_ASK_WIDTH, MENU_ASK_ANSWERS, normal_attr,
                     normal_attr, bar_attr, nullptr);
}

int16_t menu_ask(int16_t menu, const MenuItem* answers, const char* title, int16_t start) {
  int count = 0;
  while (count < MENU_ASK_ANSWERS && answers[count].text != nullptr) ++count;
  int16_t width = text_width(answers, count, title);
  count = fill_answers(answers, width);
  if (count == 0 || menu < 1 || menu_table == nullptr) return 0;
  // Interior: the texts between the cell's two blanks.
  int16_t inner = static_cast<int16_t>(width + 2);
  int16_t col = static_cast<int16_t>((scr_cols - inner - 2) / 2);
  int16_t row = static_cast<int16_t>((menu_rows_in_sight() - count - 2) / 2);
  // The title first: the frame is built again with it, and the caller's title of an
  // earlier question may be gone.
  menu_set_title(menu, title);
  win_reshape(menu, col, row, inner, static_cast<int16_t>(count), nullptr);
  menu_table[menu]->width = inner;
  menu_table[menu]->height = static_cast<int16_t>(count);
  int16_t v = menu_popup(menu, shown, start);
  menu_set_title(menu, "");
  return menu_status == MENU_CHOSEN || menu_status == MENU_HOTKEY ? v : 0;
}
