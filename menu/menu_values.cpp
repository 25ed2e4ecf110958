// The shared value lists and the pop-up choice of a value.
#include "menu/menu_values.h"

#include <cstring>

#include "screen/win.h"
#include "screen/wintable.h"

namespace {

// Item tables end in a null text, which stops every loop that counts or searches them. menu_pick
// turns a choice from such a table into a value. A menu from menu_create_values starts at its
// list's height with a spare row in the window; after menu_items_with adds an item,
// menu_fit_values on the new list brings that row into use.
constexpr MenuItem END = {0, nullptr, 0};

}  // namespace

const MenuItem menu_port_items[] = {
    {0, "COM 1", 1}, {0, "COM 2", 2}, {0, "COM 3", 3}, {0, "COM 4", 4},
    {0, "COM 5", 5}, {0, "COM 6", 6}, {0, "COM 7", 7}, {0, "COM 8", 8}, END,
};
const MenuItem menu_baud_items[] = {
    {0, "300   ", 3},    {0, "1200  ", 12},   {0, "2400  ", 24},
    {0, "4800  ", 48},   {0, "9600  ", 96},   {0, "19200 ", 192},
    {0, "38400 ", 384},  {0, "57600 ", 576},  {0, "115200", 1152}, END,  // 115200 baud
};
const MenuItem menu_parity_items[] = {{0, "None", 'N'}, {0, "Odd ", 'O'}, {0, "Even", 'E'}, END};
const MenuItem menu_data_items[] = {{0, " 7 ", 7}, {0, " 8 ", 8}, END};
const MenuItem menu_stop_items[] = {{0, " 1 ", 1}, {0, " 2 ", 2}, END};
const MenuItem menu_protocol_items[] = {
    {0, "Zmodem        ", 'Z'}, {0, "SEAlink       ", 'S'}, {0, "Telink        ", 'T'},
    {0, "Ymodem        ", 'Y'}, {0, "Ymodem-G      ", 'G'}, {0, "Batch Ymodem  ", 'B'},
    {0, "Xmodem        ", 'X'}, {0, "Modem7        ", 'M'}, {0, "Relaxed Xmodem", 'R'},
    {0, "CIS Quick B   ", 'C'}, {0, "External 1    ", '1'}, {0, "External 2    ", '2'},
    END,
};

int16_t menu_item_count(const MenuItem* items) {
  int16_t n = 0;
  while (items[n].text) ++n;
  return n;
}

int16_t menu_item_index(const MenuItem* items, int16_t v) {
  for (int16_t i = 0; items[i].text; ++i) {
    if (items[i].value == v) return i;
  }
  // Not -1, which a selection reads as the menu's last item; menu_pick turns -2 into a start on
  // item 0.
  return -2;
}

const char* menu_item_text(const MenuItem* items, int16_t v) {
  int16_t i = menu_item_index(items, v);
  return i < 0 ? nullptr : items[i].text;
}

bool menu_pick(int16_t menu, const MenuItem* items, int16_t start, int16_t* value) {
  if (start < -1 || start >= menu_item_count(items)) start = 0;
  int16_t v = menu_popup(menu, items, start);
  // Esc and a list with nothing selectable both give 0, so the status decides, not v.
  if (menu_status != MENU_CHOSEN) return false;
  *value = v;
  return true;
}

namespace {

int16_t longest_text(const MenuItem* items) {
  int16_t longest = 0;
  for (int i = 0; items[i].text; ++i) {
    int16_t n = static_cast<int16_t>(std::strlen(items[i].text));
    if (n > longest) longest = n;
  }
  return longest;
}

bool ascending(const MenuItem* items) {
  for (int i = 1; items[i].text; ++i) {
    // Equal neighbours count as unordered too.
    if (items[i].value <= items[i - 1].value) return false;
  }
  return true;
}

}  // namespace

int16_t menu_create_values(const MenuItem* items, int16_t col, int16_t row) {
  constexpr int16_t PLAIN = 7, BAR = 112;
  int16_t rows = menu_item_count(items);
  int16_t menu = menu_create(MENU_SCROLLING, col, row, static_cast<int16_t>(longest_text(items) + 2),
                             static_cast<int16_t>(rows + MENU_VALUES_EXTRA), PLAIN, PLAIN, BAR, nullptr);
  // For the eight ports the window is made 9 rows high and cut to 8 here. A failed create passes
  // through, as menu_fit_values ignores 0.
  menu_fit_values(menu, items);
  return menu;
}

void menu_fit_values(int16_t menu, const MenuItem* items) {
  if (menu <= 0 || menu_table == nullptr) return;
  int16_t width = 0, height = 0, rows = menu_item_count(items);
  win_get_buffer_size(menu, &width, &height);
  if (rows > height) rows = height;
  if (rows < 1) rows = 1;
  // Reshaped at the screen's corner, where any size fits, then put back where it was.
  int16_t col = 0, row = 0;
  win_get_pos(menu, &col, &row);
  win_reshape(menu, 0, 0, menu_table[menu]->width, rows, nullptr);
  win_move(menu, col, row);
  win_get_size(menu, &width, &height);
  // lay_out takes the rows of a page from this field, so it must match the height the window
  // really got.
  menu_table[menu]->height = height;
}

const MenuItem* menu_items_with(const MenuItem* items, int16_t v, const char* text, MenuItem* out) {
  int n = menu_item_count(items);
  // Keeps a slot for the new item; the ending item then lands at out[16] at the latest.
  if (n > MENU_VALUES_MAX - 1) n = MENU_VALUES_MAX - 1;
  bool has = menu_item_index(items, v) >= 0;
  int at = n;
  // Speed value 144 passes 3, 12, 24, 48 and 96 and stops at 192, so at is 5. The parity letters
  // do not ascend, so at stays n. The new item keeps the text pointer, so the text must outlive
  // out.
  if (ascending(items)) {
    at = 0;
    while (at < n && items[at].value < v) ++at;
  }
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (!has && i == at) out[k++] = {0, text, v};
    out[k++] = items[i];
  }
  if (!has && at == n) out[k++] = {0, text, v};
  out[k] = {0, nullptr, 0};
  return out;
}
