// The log's lines as DOS text: CR LF, Ctrl-Z, the 254-character pieces, and lines
// that straddle the reader's blocks.
#include <random>

#include "tests/usagestat/usage_fixture.h"
#include "usagestat/usage_lines.h"

namespace {

using usage_test::ScratchDir;

std::vector<std::string> lines_of(const std::string& bytes, const char* mode = "rb") {
  ScratchDir dir;
  DosFile* f = dos_fopen(dir.write("lines.txt", bytes).c_str(), mode);
  EXPECT_NE(f, nullptr);
  std::vector<std::string> lines;
  if (f == nullptr) return lines;
  usage_lines_start(f);
  UsageSpan span;
  while (usage_next_span(&span)) {
    // Each line starts where the one before it said the next one would; the last
    // one's next is the span's end.
    const char* span_end = span.end;
    const char* told = span.pos;
    usage_span_lines(&span, [&](const char* text, int32_t len, const char* next) {
      EXPECT_EQ(text, told) << "line " << lines.size();
      lines.emplace_back(text, static_cast<size_t>(len));
      told = next;
    });
    EXPECT_EQ(told, span_end);
  }
  dos_fclose(f);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(UsageLines, DosTextLineEnds) {
  const struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty file", "", {}},
      {"LF and CR LF", "a\nb\r\nc\n", {"a", "b", "c"}},
      {"blank lines", "\n\r\n\n", {"", "", ""}},
      {"last line without a line end", "a\r\nlast", {"a", "last"}},
      {"a lone CR stays", "a\rb\r\r\n", {"a\rb\r"}},
      {"CR at the very end stays", "a\r", {"a\r"}},
      {"Ctrl-Z ends the file", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"Ctrl-Z at the start", std::string("\x1a" "a\n"), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_of(c.bytes), c.lines) << c.what;
}

TEST(UsageLines, LongLinesKeepTheirFirst254Characters) {
  const std::string p253(253, 'a'), p254(254, 'b'), p255(255, 'c');
  const std::string huge = "9" + std::string(600000, 'd');  // longer than a block
  const struct {
    const char* what;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"253 fit", p253 + "\r\nz\r\n", {p253, "z"}},
      {"254 fit", p254 + "\r\nz\r\n", {p254, "z"}},
      {"255 lose the last", p255 + "\nz\n", {p255.substr(0, 254), "z"}},
      {"rest dropped though it begins with a digit", p254 + "12:00:00\nz\n", {p254, "z"}},
      {"longer than a block", huge + "\r\nz\r\n", {huge.substr(0, 254), "z"}},
      {"long last line", p255 + "end", {p255.substr(0, 254)}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_of(c.bytes), c.lines) << c.what;
}

TEST(UsageLines, LinesAcrossBlocksAndTextModeFiles) {
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 40000; i++) {  // about 1.3 MB: several blocks
    std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '.');
    bytes += line + (i % 3 == 0 ? "\n" : "\r\n");
    expected.push_back(line);
  }
  EXPECT_EQ(lines_of(bytes), expected);
  EXPECT_EQ(lines_of(bytes, "r"), expected);  // a text-mode stream reads the same
}

// The lines a DOS text reader gives for bytes: up to a Ctrl-Z, split at line feeds,
// a CR before a line feed dropped, every line cut to its first 254 characters.
Lines model_lines(const std::string& bytes) {
  std::string data = bytes.substr(0, bytes.find('\x1a'));
  Lines lines;
  size_t start = 0;
  for (size_t lf; (lf = data.find('\n', start)) != std::string::npos; start = lf + 1) {
    std::string line = data.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, USAGE_LINE_MAX - 1));
  }
  if (start < data.size()) lines.push_back(data.substr(start, USAGE_LINE_MAX - 1));
  return lines;
}

// Random text of lines up to max_len characters, with CR LF or LF ends, lone CRs,
// and a Ctrl-Z somewhere when ctrl_z is set.
std::string random_text(std::mt19937* rng, size_t bytes, int max_len, bool ctrl_z) {
  std::string text;
  while (text.size() < bytes) {
    int len = std::uniform_int_distribution<int>(0, max_len)(*rng);
    for (int i = 0; i < len; i++) text += (*rng)() % 40 == 0 ? '\r' : static_cast<char>('a' + (*rng)() % 26);
    text += (*rng)() % 2 == 0 ? "\r\n" : "\n";
  }
  if (ctrl_z) text[(*rng)() % text.size()] = '\x1a';
  return text;
}

TEST(UsageLines, RandomTextReadsAsTheModel) {
  std::mt19937 rng(20261222);
  const struct {
    const char* what;
    int max_len;
    bool ctrl_z;
  } cases[] = {
      {"short lines, many line feeds a step", 6, false},
      {"log-like lines", 120, false},
      {"lines around the 254 cut", 600, false},
      {"a Ctrl-Z somewhere", 120, true},
  };
  for (const auto& c : cases) {
    std::string text = random_text(&rng, 400000, c.max_len, c.ctrl_z);
    EXPECT_EQ(lines_of(text), model_lines(text)) << c.what;
  }
  EXPECT_EQ(lines_of(std::string(200000, '\n')), Lines(200000, "")) << "nothing but line feeds";
}

}  // namespace
