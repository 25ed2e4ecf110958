/*
 * Resets the virtual PC and screen layers for each test, then copies the screen into that test's
 * list through a present hook. SetUp connects hook and list through one file-wide pointer, and
 * TearDown disconnects them. The free functions build key scripts.
 */
#include "inst_fixture.h"

#include "install/inst_menus.h"

namespace {

std::vector<Picture>* recording = nullptr;

void record() {
  if (recording) recording->push_back(picture_now());
}

}  // namespace

Picture picture_now() {
  PcView v = pc_view();
  Picture p;
  // Copies all 2000 cells, so later drawing cannot alter the picture.
  p.cells.assign(v.cells, v.cells + 80 * 25);
  p.cursor_col = v.cursor_col;
  p.cursor_row = v.cursor_row;
  p.cursor_hidden = v.cursor_hidden;
  return p;
}

void InstallTest::SetUp() {
  win_reset();
  pc_reset(PC_VGA, 3);
  vid_reset();
  scr_reset();
  menu_term();
  cfg_defaults(&settings);
  inst_input_reset();
  // Pictures from before a repeated SetUp stay in the list, since nothing empties it here.
  recording = &at_read;
  pc_present_hook = record;
}

void InstallTest::TearDown() {
  pc_present_hook = nullptr;
  recording = nullptr;
  menu_bind(nullptr, nullptr, nullptr);
}

void InstallTest::keys(const std::vector<int>& list) {
  ASSERT_EQ(pc_push_keys(list.data(), static_cast<int>(list.size())), 0);
}

void InstallTest::windows() {
  win_init();
  inst_create_windows();
  for (int i = 0; i < CFG_DIAL_PREFIXES; ++i) prefix_items[i].text = settings.dial_prefix[i];
  menu_bind(inst_get_key, inst_scroll_hook2, inst_scroll_hook1);
}

std::vector<int> main_item(int index) {
  // Home makes the count independent of where the bar was: index 2 gives Home, Down, Down, Enter.
  std::vector<int> k = {K_HOME};
  k.insert(k.end(), index, K_DOWN);
  k.push_back(K_ENTER);
  return k;
}

std::vector<int> finish(bool save) {
  std::vector<int> k = {K_END, K_ENTER};
  // The End menu opens on Save, so one Down reaches Abort.
  if (!save) k.push_back(K_DOWN);
  k.push_back(K_ENTER);
  return k;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
