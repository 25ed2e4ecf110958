// The configuration tokenizer on arbitrary lines and token sizes, then the whole reader
// on the input as a qv.cfg file.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/cfg_token.h"

namespace {

// Scans line to its end with one break set, as the reader scans keys and values, and
// checks what every scan reports.
void scan_line(const std::string& line, int token_size, int case_mode, const char* breaks) {
  int position = 0;
  for (int guard = 0; guard <= static_cast<int>(line.size()) + 1; ++guard) {
    char token[CFG_TOKEN_SIZE + 8];
    std::memset(token, 'x', sizeof token);
    char brk = 'x';
    int quoted = -1;
    int before = position;
    int end = cfg_next_token(case_mode, token, token_size, line.c_str(), CFG_WHITE, breaks,
                             CFG_QUOTES, CFG_ESCAPE, &brk, &position, &quoted);
    if (end == 1) {
      if (before != static_cast<int>(line.size())) fuzz::fail("end reported inside the line");
      return;
    }
    if (position <= before) fuzz::fail("a scan consumed nothing");
    if (position > static_cast<int>(line.size())) fuzz::fail("position past the line's end");
    if (token_size > 0 && std::strlen(token) > static_cast<size_t>(token_size - 1)) {
      fuzz::fail("token longer than its buffer");
    }
    if (quoted != 0 && quoted != 1) fuzz::fail("quoted flag not set");
    if (brk != 0 && !std::strchr(breaks, brk) && brk != '"') fuzz::fail("unknown break");
  }
  fuzz::fail("the scans never reached the line's end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the token size (1..80) and the case mode.
  int token_size = 1 + data[0] % CFG_TOKEN_SIZE;
  int case_mode = (data[0] >> 6) % 3;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string line = rest.substr(0, rest.find('\0'));
  scan_line(line, token_size, case_mode, CFG_KEY_BREAKS);
  scan_line(line, token_size, case_mode, CFG_ELEMENT_BREAKS);
  scan_line(line, token_size, case_mode, CFG_VALUE_BREAKS);

  std::string path = fuzz::put_file("qv.cfg", data + 1, size - 1);
  cfg_defaults(&settings);
  settings.config_path = "qv.cfg";
  settings.phone_path = "qv.fon";
  int read = cfg_read(path.c_str());
  if (read != CFG_OK && !fuzz::is_utf16(path) && !fuzz::has_cr_lines(path)) {
    fuzz::fail("an existing file did not read");
  }
  if (std::strlen(settings.phone_path) >= 4096) fuzz::fail("phone path out of bounds");
  return 0;
}
