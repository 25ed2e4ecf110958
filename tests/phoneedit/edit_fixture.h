#pragma once
// The phone directory editor on a fresh virtual PC (VGA, 80 x 25), keys and mouse from
// a script, in a scratch folder holding copies of the sample directory and memo file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pckbd.h"
#include "phonedir/fonfields.h"
#include "tests/install/scratch_dir.h"

// PC key words.
constexpr int K_ENTER = 0x1C0D, K_ESC = 0x011B, K_TAB = 0x0F09, K_BACKTAB = 0x0F00;
constexpr int K_UP = 0x4800, K_DOWN = 0x5000, K_HOME = 0x4700, K_END = 0x4F00;
constexpr int K_PGDN = 0x5100, K_INS = 0x5200, K_DEL = 0x5300;
constexpr int K_F2 = 0x3C00, K_F4 = 0x3E00, K_F10 = 0x4400;
constexpr int K_CTRL_UP = 0x8D00, K_CTRL_DOWN = 0x9100, K_BS = 0x0E08;
constexpr int K_LEFT = 0x4B00, K_RIGHT = 0x4D00, K_F1 = 0x3B00, K_F3 = 0x3D00, K_F5 = 0x3F00;
constexpr int K_CTRL_INS = 0x9200, K_CTRL_C = 0x2E03, K_CTRL_F = 0x2106, K_CTRL_U = 0x1615;

// One entry of a script: a key word, a mouse report, a pause (a wait that runs out), a
// character the code page lacks, or a bracketed paste.
struct Input {
  enum Kind { KEY, MOUSE, PAUSE, UNMAPPED, PASTE } kind;
  int key;
  TermMouse mouse;
  TermPaste paste;
};
using Script = std::vector<Input>;

Script keys(std::initializer_list<int> list);
// The characters of a text as typed keys.
Script typed(const std::string& text);
Script pause_keys();
// A character typed that code page 437 lacks.
Script unmapped_key();
// A paste of UTF-8 text, as the terminal brackets it.
Script pasted(const std::string& text);
// A character typed as UTF-8 (through the key decoder: a symbol below 32 is a glyph).
Script typed_utf8(const std::string& text);
Script click(int col, int row, int button = TERM_MOUSE_LEFT);
Script wheel_down(int col, int row);
Script operator+(Script a, const Script& b);

// Field f of record n (1-100) of a directory's bytes, as the field codec reads it.
std::string field_of(const std::string& bytes, int n, FonField f);

// Record n (1-100) of a directory's bytes.
std::string record_of(const std::string& bytes, int n);

// Row `row` of the screen at one key read, trailing blanks removed.
struct Screen {
  std::vector<std::string> rows;
  int cursor_col, cursor_row;
  int cursor_start, cursor_end;  // scan lines
  bool cursor_hidden;
};

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the editor on qv.fon with the script; the exit status.
  int run(const Script& script);
  // The same on the directory at path (relative to the scratch folder).
  int run_on(const std::string& path, const Script& script);
  // The bytes of a file of the scratch folder, and of the samples.
  std::string file(const std::string& name) const;
  static std::string sample(const std::string& name);

  // Whether any screen read so far shows the text, and the entry number of the last
  // entry form shown (its title " Entry N "), 0 for none.
  bool shown(const std::string& text) const;
  int last_form_entry() const;

  ScratchDir dir;
  // The screen at every key read.
  std::vector<Screen> at_read;
};
