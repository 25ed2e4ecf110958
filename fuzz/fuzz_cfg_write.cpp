// Read, write, read again: the rewritten file gives the same settings, every line piece
// that sets no key the program owns comes out byte for byte, an owned one keeps its text
// before the value and its comment, and so do a byte-order mark at the start and a
// Ctrl-Z with all that follows it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dosfile.h"
#include "dos/dosstr.h"
#include "dos/dostext.h"
#include "fuzz/fuzz_scratch.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"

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

// Where the value of a piece begins when the program owns that key's line (the writer
// keeps the text before it), or -1 when the piece is copied.
int owned_value_start(const std::string& piece) {
  char key[CFG_TOKEN_SIZE] = "";
  char brk = 0;
  int quoted = 0;
  int position = 0;
  cfg_next_token(CFG_CASE_KEEP, key, CFG_TOKEN_SIZE, piece.c_str(), CFG_WHITE, CFG_KEY_BREAKS,
                 CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted);
  if (brk != '=') return -1;
  dos_strlwr(key);
  int16_t code = cfg_key_code(key);
  if (code == 0 || cfg_is_text_code(code)) return -1;
  while (piece[position] == ' ') ++position;
  return position;
}

// The comment an owned piece keeps: from its first % outside quotes after the value's
// start to its end, line feed left out; "" when there is none.
std::string kept_comment(const std::string& piece, size_t from) {
  size_t end = piece.size() - (!piece.empty() && piece.back() == '\n');
  bool in_quotes = false;
  for (size_t i = from; i < end; ++i) {
    if (piece[i] == CFG_ESCAPE) {
      ++i;
    } else if (piece[i] == '"') {
      in_quotes = !in_quotes;
    } else if (piece[i] == '%' && !in_quotes) {
      return piece.substr(i, end - i);
    }
  }
  return "";
}

// The rewritten text, as one string read back in text mode, must be the old pieces in
// order, each either unchanged or replaced by one whole line that begins with the old
// text up to the value and ends with the old comment (dropped only after a value that
// ends in a bare escape, which the line end must follow).
void check_copied_lines(const std::vector<std::string>& old_pieces, const std::string& written) {
  size_t at = 0;
  for (const std::string& piece : old_pieces) {
    int value_at = owned_value_start(piece);
    if (value_at < 0) {
      if (written.compare(at, piece.size(), piece) != 0) fuzz::fail("a copied line changed");
      at += piece.size();
      continue;
    }
    size_t end = written.find('\n', at);
    if (end == std::string::npos) fuzz::fail("an owned line has no line end");
    std::string line = written.substr(at, end - at);
    if (line.compare(0, value_at, piece, 0, value_at) != 0) {
      std::fprintf(stderr, "piece [%s]\nwritten [%s]\n", piece.c_str(), line.c_str());
      fuzz::fail("an owned line lost its text before the value");
    }
    std::string comment = kept_comment(piece, value_at);
    bool bare_escape = !line.empty() && line.back() == CFG_ESCAPE;
    if (!bare_escape && (line.size() < comment.size() ||
                         line.compare(line.size() - comment.size(), comment.size(), comment) != 0)) {
      std::fprintf(stderr, "piece [%s]\nwritten [%s]\n", piece.c_str(), line.c_str());
      fuzz::fail("an owned line lost its comment");
    }
    at = end + 1;
  }
  if (at != written.size()) fuzz::fail("the rewritten file has extra text");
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
  if (fuzz::is_utf16(path)) return 0;  // refused, as it should be, before anything is written
  read_fresh(path);
  Settings first = settings;
  std::string first_phone = settings.phone_path;
  first.phone_path = first_phone.c_str();
  std::vector<std::string> old_pieces = pieces(path);
  if (cfg_write(path.c_str()) != CFG_OK) fuzz::fail("the save failed");
  check_kept_bytes(std::string(reinterpret_cast<const char*>(data), size), fuzz::get_file(path));

  // Text mode both ways: the comparison sees the text the reader sees.
  std::string written;
  for (const std::string& p : pieces(path)) written += p;
  check_copied_lines(old_pieces, written);

  read_fresh(path);
  if (!same_settings(first, settings)) fuzz::fail("the rewritten file reads differently");
  return 0;
}
