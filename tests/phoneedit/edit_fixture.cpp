/*
 * Builders turn keys, text, mouse reports and pastes into Script entries, and run_on queues a
 * whole script on the virtual PC before it starts the editor. While the editor runs, record copies
 * each presented picture into at_read, reached through the file-wide pointer recording. Afterwards
 * shown and last_form_entry search those pictures, while field_of and record_of cut records out of
 * directory bytes. SetUp must come before a run that needs fresh samples and an empty at_read.
 */
#include "edit_fixture.h"

#include <cstdlib>
#include <cstring>

#include "phonedir/fonfile.h"

#include "menu/menu.h"
#include "menu/menu_keys.h"
#include "pc/pc.h"
#include "pc/pcview.h"
#include "phoneedit/edit.h"
#include "programs/qvphone.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "screen/win.h"
#include "tests/term/paste_bytes.h"

namespace {

// Points at the current fixture's at_read from SetUp to TearDown and is null otherwise; the hook
// is a plain function and has no fixture of its own to reach.
std::vector<Screen>* recording = nullptr;

void record() {
  if (recording == nullptr) return;
  PcView v = pc_view();
  Screen s;
  for (int r = 0; r < 25; ++r) {
    std::string t;
    // The low byte of a cell is its character, the high byte its attribute, which is dropped here.
    for (int c = 0; c < 80; ++c) t += static_cast<char>(v.cells[r * 80 + c] & 0xFF);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row is stored as
    // an empty string.
    s.rows.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
  }
  s.cursor_col = v.cursor_col;
  s.cursor_row = v.cursor_row;
  s.cursor_start = v.cursor_start;
  s.cursor_end = v.cursor_end;
  s.cursor_hidden = v.cursor_hidden;
  recording->push_back(s);
}

Input mouse(TermMouseAction action, int button, int col, int row) {
  return {Input::MOUSE, 0, {action, button, 0, col, row}, {}};
}

}  // namespace

Script keys(std::initializer_list<int> list) {
  Script s;
  for (int k : list) s.push_back({Input::KEY, k, {}, {}});
  return s;
}

Script typed(const std::string& text) {
  Script s;
  // Taken as unsigned char, a code above 7Fh stays positive: AEh becomes key 174, not a negative
  // number.
  for (unsigned char c : text) s.push_back({Input::KEY, c, {}, {}});
  return s;
}

Script pause_keys() { return {{Input::PAUSE, 0, {}, {}}}; }

Script unmapped_key() { return {{Input::UNMAPPED, 0, {}, {}}}; }

Script pasted(const std::string& text) { return {{Input::PASTE, 0, {}, paste_of(text)}}; }

Script typed_utf8(const std::string& text) {
  TermKeyDecoder d;
  term_keydec_init(&d, 0);
  Script s;
  for (unsigned char b : text) {
    int key = term_keydec_feed(&d, b);
    // A negative result means that this byte yields no key, so a character of several bytes does
    // not add an entry for each.
    if (key >= 0) s.push_back({Input::KEY, key, {}, {}});
  }
  return s;
}

Script click(int col, int row, int button) {
  return {mouse(TERM_MOUSE_PRESS, button, col, row), mouse(TERM_MOUSE_RELEASE, button, col, row)};
}

Script wheel_down(int col, int row) {
  return {mouse(TERM_MOUSE_WHEEL_DOWN, TERM_MOUSE_NO_BUTTON, col, row)};
}

std::string field_of(const std::string& bytes, int n, FonField f) {
  PhoneEntry e;
  // Records count from 1, so record 3 starts at 2 * FON_RECORD_SIZE. Nothing checks the length:
  // bytes must reach past record n.
  std::memcpy(&e, bytes.data() + (n - 1) * FON_RECORD_SIZE, sizeof e);
  char out[FON_VALUE_SIZE];
  fon_field_get(&e, f, out);
  return out;
}

std::string record_of(const std::string& bytes, int n) {
  return bytes.substr(static_cast<size_t>(n - 1) * FON_RECORD_SIZE, FON_RECORD_SIZE);
}

bool EditTest::shown(const std::string& text) const {
  for (const Screen& s : at_read) {
    for (const std::string& row : s.rows) {
      if (row.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

int EditTest::last_form_entry() const {
  for (auto s = at_read.rbegin(); s != at_read.rend(); ++s) {
    for (const std::string& row : s->rows) {
      size_t at = row.find(" Entry ");
      // The 7 skips " Entry " itself, and atoi stops at the blank after the number: " Entry 19 "
      // gives 19.
      if (at != std::string::npos) return std::atoi(row.c_str() + at + 7);
    }
  }
  return 0;
}

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Tests with a table of cases call this again for each case. It rewrites only the two sample
// files; anything else a test put in dir stays.
void EditTest::SetUp() {
  win_reset();
  pc_reset(PC_VGA, 3);
  vid_reset();
  scr_reset();
  menu_term();
  menu_input_reset();
  write_bytes(dir.path("qv.fon"), sample("qv.fon"));
  write_bytes(dir.path("qv.mem"), sample("qv.mem"));
  at_read.clear();
  recording = &at_read;
  pc_present_hook = record;
}

void EditTest::TearDown() {
  pc_present_hook = nullptr;
  recording = nullptr;
  menu_bind(nullptr, nullptr, nullptr);
}

int EditTest::run(const Script& script) { return run_on("qv.fon", script); }

int EditTest::run_on(const std::string& path, const Script& script) {
  // The script is queued in full before the editor starts, so it must itself hold the keys that
  // leave the editor.
  for (const Input& in : script) {
    int r = in.kind == Input::KEY        ? pc_push_key(in.key)
            : in.kind == Input::MOUSE    ? pc_push_mouse(in.mouse)
            : in.kind == Input::UNMAPPED ? pc_push_unmapped()
            : in.kind == Input::PASTE    ? pc_push_paste(in.paste)
                                         : pc_push_pause();
    EXPECT_EQ(r, 0);
  }
  return qvphone_edit(path.c_str());
}

std::string EditTest::file(const std::string& name) const { return read_bytes(dir.path(name)); }

std::string EditTest::sample(const std::string& name) {
  return read_bytes(std::string(QV_SOURCE_DIR) + "/examples/" + name);
}
