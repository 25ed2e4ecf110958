// Read, write with every setting asked for, read again: the rewritten file gives the
// same settings, every line piece that sets no key the program owns comes out byte for
// byte, an owned one keeps its text before the value and its comment, and so do a
// byte-order mark at the start and a Ctrl-Z with all that follows it; the save writes
// what its plan said.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dosfile.h"
#include "dos/dostext.h"
#include "fuzz/fuzz_scratch.h"
#include "install/cfg_change.h"
#include "install/cfg_file.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"

namespace {

constexpr int LINE_SIZE = 80;

// The line pieces of a file as the reader and the writer take them.
std::vector<std::string> pieces(const std::string& path) {
  std::vector<std::string> out;
  DosFile* f = dos_fopen(path.c_str(), "r");
  if (!f) fuzz::fail("cannot reopen a file");
  dos_text_begin(f);  // a byte-order mark is not part of the first line
  char line[LINE_SIZE];
  // Pieces may hold NUL bytes: their length comes from the stored bytes they took, one
  // fewer when a CR LF pair became the final line feed.
  for (long before = dos_ftell(f); dos_fgets(line, LINE_SIZE, f);) {
    long after = dos_ftell(f);
    size_t len = static_cast<size_t>(after - before);
    if (len >= 2 && line[len - 2] == '\n') --len;
    if (len >= LINE_SIZE || line[len] != '\0') fuzz::fail("a piece of unknown length");
    out.emplace_back(line, len);
    before = after;
  }
  dos_fclose(f);
  return out;
}

// The writer's new text for each piece, as the plan tells it.
struct Outcome {
  std::string piece;
  std::string text;
};

void collect(void* ctx, const CfgPiece& old, const char* text, size_t len) {
  static_cast<std::vector<Outcome>*>(ctx)->push_back({std::string(old.text, old.len), std::string(text, len)});
}

// The comment an owned piece keeps: from its comment's % to its end, line feed left
// out; "" when there is none.
std::string kept_comment(const CfgPiece& piece) {
  if (piece.comment_at < 0) return "";
  size_t end = piece.len - (piece.len > 0 && piece.text[piece.len - 1] == '\n');
  return std::string(piece.text + piece.comment_at, end - piece.comment_at);
}

bool ends_line(const std::string& s) { return !s.empty() && s.back() == '\n'; }

// Each piece comes out as it was, or, for an owned one, with the old text up to the
// value and the old comment kept (dropped only after a value that ends in a bare
// escape, which the line end must follow), and a line end only where the piece had
// one; after a rewritten piece whose value ran on, the next piece loses the rest of
// that value. Returns whether a rewritten piece left its line running on.
bool check_outcomes(const std::vector<Outcome>& outcomes) {
  bool running_on = false;
  bool after_run_on = false;
  for (const Outcome& o : outcomes) {
    bool dropped_tail = after_run_on;
    after_run_on = false;
    if (o.text == o.piece) continue;
    if (dropped_tail) {
      if (o.piece.compare(o.piece.size() - o.text.size(), o.text.size(), o.text) != 0) {
        fuzz::fail("a piece after a rewritten one lost more than the old value");
      }
      continue;
    }
    CfgPiece piece;
    cfg_scan_text(o.piece.c_str(), o.piece.size(), &piece);
    if (piece.write_code == 0 || cfg_is_text_code(piece.write_code)) fuzz::fail("a copied line changed");
    const std::string& line = o.text;
    if (line.compare(0, piece.value_at, o.piece, 0, piece.value_at) != 0) {
      std::fprintf(stderr, "piece [%s]\nwritten [%s]\n", o.piece.c_str(), line.c_str());
      fuzz::fail("an owned line lost its text before the value");
    }
    std::string body = line.substr(0, line.size() - ends_line(line));
    bool bare_escape = !body.empty() && body.back() == CFG_ESCAPE;
    std::string comment = kept_comment(piece);
    if (!bare_escape && (body.size() < comment.size() ||
                         body.compare(body.size() - comment.size(), comment.size(), comment) != 0)) {
      std::fprintf(stderr, "piece [%s]\nwritten [%s]\n", o.piece.c_str(), line.c_str());
      fuzz::fail("an owned line lost its comment");
    }
    if (!bare_escape && ends_line(line) != ends_line(o.piece)) fuzz::fail("a line end came or went");
    if (!ends_line(o.piece)) {
      // The old value may run on into the next piece when the piece ends in it.
      running_on = true;
      after_run_on = piece.comment_at < 0 && !o.piece.empty() && o.piece.back() != ' ';
    }
  }
  return running_on;
}

// What a list value can carry through the file. A zoom flag is off at 0 and on at any
// other value: a flag read as 25 (a list element that was missing) is written "On" and
// reads back as 1, the same setting. A negative colour (only an odd file gives one, as
// "/21/2-2" does) is written as "-2", which reads back relative to the screen height:
// the format has no form for it, so such a value is left out of the comparison.
void comparable_lists(Settings* a, Settings* b) {
  for (int16_t Settings::*z : {&Settings::dial_zoom, &Settings::terminal_zoom, &Settings::edit_zoom,
                               &Settings::view_zoom, &Settings::back_zoom, &Settings::macro_zoom}) {
    a->*z = a->*z != 0;
    b->*z = b->*z != 0;
  }
  int16_t* x = &a->menubar_text;
  int16_t* y = &b->menubar_text;
  for (; x <= &a->option_item_text; ++x, ++y) {
    if (*x < 0) *x = *y = 0;
  }
}

// The phone path, then every value from end_choice to the last colour (16-bit fields
// and the prefix texts, no padding between them).
bool same_settings(const Settings& first, const Settings& second) {
  if (std::strcmp(first.phone_path, second.phone_path) != 0) return false;
  Settings a = first;
  Settings b = second;
  comparable_lists(&a, &b);
  size_t from = offsetof(Settings, end_choice);
  size_t to = offsetof(Settings, option_item_text) + sizeof a.option_item_text;
  const char* x = reinterpret_cast<const char*>(&a);
  const char* y = reinterpret_cast<const char*>(&b);
  for (size_t i = from; i < to; ++i) {
    if (x[i] != y[i]) {
      std::fprintf(stderr, "settings differ at byte %zu: %d then %d\n", i, x[i], y[i]);
      return false;
    }
  }
  return true;
}

void read_fresh(const std::string& path) {
  cfg_defaults(&settings);
  settings.config_path = "qv.cfg";
  settings.phone_path = "qv.fon";
  if (cfg_read(path.c_str()) != CFG_OK) fuzz::fail("an existing file did not read");
}

}  // namespace

// The bytes a save must carry over as they are: a byte-order mark at the start, and
// from the first Ctrl-Z (where the reading stops) to the end.
void check_kept_bytes(const std::string& old_bytes, const std::string& new_bytes) {
  auto mark = [](const std::string& b) { return b.compare(0, DOS_UTF8_BOM_SIZE, DOS_UTF8_BOM) == 0; };
  if (mark(old_bytes) != mark(new_bytes)) fuzz::fail("the byte-order mark was not kept");
  auto tail = [](const std::string& b) {
    size_t z = b.find('\x1a');
    return z == std::string::npos ? std::string() : b.substr(z);
  };
  if (tail(old_bytes) != tail(new_bytes)) fuzz::fail("the text after a Ctrl-Z changed");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::put_file("qv.cfg", data, size);
  // Refused, as they should be, before anything is written.
  if (fuzz::is_utf16(path) || fuzz::has_cr_lines(path)) return 0;
  read_fresh(path);
  Settings first = settings;
  std::string first_phone = settings.phone_path;
  first.phone_path = first_phone.c_str();
  // Every setting asked for with the value in force, as --set of each would: every line
  // that does not read as that value already is rewritten.
  for (int16_t code = 1; code < CFG_CODES; ++code) cfg_change_ask(code);
  std::vector<Outcome> outcomes;
  CfgChanges changes;
  if (cfg_write_plan(path.c_str(), &changes, collect, &outcomes) != CFG_OK) fuzz::fail("the plan failed");
  std::vector<std::string> old_pieces = pieces(path);
  if (cfg_write(path.c_str()) != CFG_OK) fuzz::fail("the save failed");
  cfg_change_reset();
  check_kept_bytes(std::string(reinterpret_cast<const char*>(data), size), fuzz::get_file(path));

  // Text mode both ways: the comparison sees the text the reader sees.
  std::string written, planned;
  for (const std::string& p : pieces(path)) written += p;
  for (const Outcome& o : outcomes) planned += o.text;
  if (written != planned) fuzz::fail("the save wrote other text than its plan");
  if (outcomes.size() != old_pieces.size()) fuzz::fail("the plan saw other pieces");
  bool running_on = check_outcomes(outcomes);

  // A rewritten piece of a long line moves where the rest of that line is cut into
  // pieces, and the reader takes a piece for a line: only without one does the file
  // read back as it read.
  read_fresh(path);
  if (!running_on && !same_settings(first, settings)) fuzz::fail("the rewritten file reads differently");
  return 0;
}
