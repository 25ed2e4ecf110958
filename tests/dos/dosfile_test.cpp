#include "dos/dosfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <string>
#include <unistd.h>
#include <vector>

#include "dos/dosfault.h"
#include "scratch.h"

namespace {

// Every piece dos_fgets returns for a buffer of n bytes.
std::vector<std::string> read_pieces(DosFile* f, int n) {
  std::vector<std::string> pieces;
  std::vector<char> buf(static_cast<size_t>(n));
  while (dos_fgets(buf.data(), n, f)) pieces.emplace_back(buf.data());
  return pieces;
}

std::vector<std::string> pieces_of(const Scratch& s, const std::string& bytes, const char* mode,
                                   int n) {
  write_file(s.path("in"), bytes);
  DosFile* f = dos_fopen(s.path("in").c_str(), mode);
  EXPECT_NE(f, nullptr);
  if (!f) return {};
  auto pieces = read_pieces(f, n);
  EXPECT_EQ(dos_ferror(f), 0);
  EXPECT_EQ(dos_fclose(f), 0);
  return pieces;
}

using Pieces = std::vector<std::string>;

TEST(DosFileRead, TextLinesAsDosReadsThem) {
  Scratch s;
  struct Case {
    const char* name;
    std::string bytes;
    int n;
    Pieces want;
  };
  const Case cases[] = {
      {"crlf", "a=1\r\nb=2\r\n", 80, {"a=1\n", "b=2\n"}},
      {"lf only", "a\nb", 80, {"a\n", "b"}},
      {"lone cr stays", "a\rb\r\r\n", 80, {"a\rb\r\n"}},
      {"ctrl-z ends", "one\r\ntwo\x1a" "three\r\n", 80, {"one\n", "two"}},
      {"ctrl-z first", std::string("\x1a" "x"), 80, {}},
      {"long line in pieces", std::string(10, 'x') + "\r\n", 4, {"xxx", "xxx", "xxx", "x\n"}},
      {"cr lf after a full piece", "abc\r\nd", 4, {"abc", "\n", "d"}},
      {"cr lf fills the last place", "ab\r\n", 4, {"ab\n"}},
      {"empty lines", "\r\n\r\n", 80, {"\n", "\n"}},
      {"nul bytes pass", std::string("a\0b\n", 4), 80, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pieces_of(s, c.bytes, "r", c.n), c.want);
  }
}

TEST(DosFileRead, BinaryModePassesEveryByte) {
  Scratch s;
  EXPECT_EQ(pieces_of(s, "a\r\nb\x1a" "c\r", "rb", 80), (Pieces{"a\r\n", "b\x1a" "c\r"}));
}

// Binary reads larger than the stream's buffer, after a short one that left bytes in
// it: every byte once and in order, the position counted, and short reads after them.
TEST(DosFileRead, LargeBinaryReadsMixedWithShortOnes) {
  Scratch s;
  std::mt19937 rng(7);
  std::string bytes(300000, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  write_file(s.path("big"), bytes);
  DosFile* f = dos_fopen(s.path("big").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string got(bytes.size(), '\0');
  size_t at = 0;
  for (size_t n : {size_t{10}, size_t{150000}, size_t{1}, size_t{70000}}) {
    ASSERT_EQ(dos_fread(&got[at], 1, n, f), n) << "at " << at;
    at += n;
    EXPECT_EQ(dos_ftell(f), static_cast<long>(at));
  }
  int c = dos_getc(f);
  EXPECT_EQ(c, static_cast<unsigned char>(bytes[at]));
  got[at++] = static_cast<char>(c);
  EXPECT_EQ(dos_fread(&got[at], 1, bytes.size(), f), bytes.size() - at);  // up to the end
  EXPECT_TRUE(got == bytes);  // (300000 bytes: no dump of them)
  EXPECT_EQ(dos_fread(&got[0], 1, 100000, f), 0u);
  EXPECT_EQ(dos_ferror(f), 0);
  dos_fclose(f);
}

// A CR at the very end of one buffer fill and its LF at the start of the next, and
// Ctrl-Z and line lengths far beyond the buffer, as a gigabyte log would have them.
TEST(DosFileRead, LinesAcrossBufferBoundaries) {
  Scratch s;
  std::string bytes;
  std::vector<std::string> lines;
  for (size_t len : {65535u, 1u, 70000u, 0u, 200000u, 3u}) {
    std::string line(len, 'q');
    for (size_t i = 0; i < len; i += 97) line[i] = static_cast<char>('a' + i % 26);
    if (len == 70000) line[5000] = '\r';  // a lone CR is kept
    bytes += line + "\r\n";
    lines.push_back(line + "\n");
  }
  write_file(s.path("big"), bytes + "\x1a" "junk\r\n");

  DosFile* f = dos_fopen(s.path("big").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<char> buf(300000);
  for (const std::string& want : lines) {
    ASSERT_NE(dos_fgets(buf.data(), static_cast<int>(buf.size()), f), nullptr);
    EXPECT_EQ(std::string(buf.data()), want);
  }
  EXPECT_EQ(dos_fgets(buf.data(), 80, f), nullptr);
  EXPECT_EQ(dos_getc(f), DOS_EOF);
  dos_fclose(f);

  // The same file character by character gives the same text.
  f = dos_fopen(s.path("big").c_str(), "r");
  std::string text;
  for (int c; (c = dos_getc(f)) != DOS_EOF;) text += static_cast<char>(c);
  dos_fclose(f);
  std::string joined;
  for (auto& l : lines) joined += l;
  EXPECT_EQ(text, joined);
}

// DOS text as a plain model: the bytes up to the first Ctrl-Z, each CR LF pair read
// as one LF, then cut into fgets pieces of at most n - 1 characters.
Pieces model_pieces(const std::string& raw, int n) {
  std::string text;
  size_t end = raw.find('\x1a');
  std::string data = raw.substr(0, end);
  for (size_t i = 0; i < data.size(); i++) {
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
    text += data[i];
  }
  Pieces pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    if (c == '\n' || static_cast<int>(piece.size()) == n - 1) pieces.push_back(std::exchange(piece, ""));
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Random text of CRs, LFs, a rare Ctrl-Z and letters, over several buffer fills, read
// with many line limits: the fast and the careful paths of the reader must agree
// with the model wherever pairs, limits and buffer ends fall.
TEST(DosFileRead, RandomTextMatchesTheModel) {
  Scratch s;
  std::mt19937 rng(2026);
  for (int round = 0; round < 12; round++) {
    std::string raw;
    size_t size = 1000 + rng() % 200000;
    bool lone_crs = round % 2 == 0;
    while (raw.size() < size) {
      unsigned r = rng() % 100;
      if (r < 6) raw += "\r\n";
      else if (r < 8) raw += '\n';
      else if (r < 9 && lone_crs) raw += '\r';
      else raw += static_cast<char>('a' + r % 26);
    }
    if (round % 3 == 0) raw[rng() % raw.size()] = '\x1a';
    for (int n : {2, 3, 16, 17, 80, 255, 70000}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));
      ASSERT_EQ(pieces_of(s, raw, "r", n), model_pieces(raw, n));
    }
    std::string joined;
    for (auto& p : model_pieces(raw, 80)) joined += p;
    DosFile* f = dos_fopen(s.path("in").c_str(), "r");
    std::string by_char;
    for (int c; (c = dos_getc(f)) != DOS_EOF;) by_char += static_cast<char>(c);
    dos_fclose(f);
    EXPECT_EQ(by_char, joined);
  }
}

TEST(DosFileWrite, TextModeWritesCrLfBinaryWritesBytes) {
  Scratch s;
  DosFile* t = dos_fopen(s.path("t").c_str(), "w");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(dos_fputs("port=1\n\n", t), 0);
  EXPECT_EQ(dos_fprintf(t, "%s=%ld\n", "baud", 9600L), 10);
  EXPECT_EQ(dos_fwrite("x\ny", 1, 3, t), 3u);
  EXPECT_EQ(dos_fwrite_raw("\x1a" "a\nb\r\n", 6, t), 6u);  // raw bytes stay as they are
  EXPECT_EQ(dos_fputs("\n", t), 0);
  EXPECT_EQ(dos_fclose(t), 0);
  EXPECT_EQ(read_file(s.path("t")), "port=1\r\n\r\nbaud=9600\r\nx\r\ny\x1a" "a\nb\r\n\r\n");

  DosFile* b = dos_fopen(s.path("b").c_str(), "wb");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(dos_fprintf(b, "%d:%s\r\n", 7, "memo\n"), 9);
  EXPECT_EQ(dos_fclose(b), 0);
  EXPECT_EQ(read_file(s.path("b")), "7:memo\n\r\n");

  // A long formatted text is written whole.
  DosFile* l = dos_fopen(s.path("l").c_str(), "wb");
  std::string big(3000, 'z');
  EXPECT_EQ(dos_fprintf(l, "<%s>", big.c_str()), 3002);
  dos_fclose(l);
  EXPECT_EQ(read_file(s.path("l")), "<" + big + ">");
}

// A peek shows the bytes as stored and leaves them to the next read.
TEST(DosFileRead, PeekConsumesNothing) {
  Scratch s;
  write_file(s.path("p"), "ab\r\ncd\x1a" "ef");
  DosFile* f = dos_fopen(s.path("p").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char peek[16] = "";
  EXPECT_EQ(dos_fpeek(f, peek, 3), 3u);
  EXPECT_EQ(std::string(peek, 3), "ab\r");
  EXPECT_EQ(dos_fpeek(f, peek, sizeof peek), 6u);  // not past the Ctrl-Z
  EXPECT_EQ(std::string(peek, 6), "ab\r\ncd");
  EXPECT_EQ(read_pieces(f, 80), (Pieces{"ab\n", "cd"}));
  EXPECT_EQ(dos_fpeek(f, peek, sizeof peek), 0u);
  dos_fclose(f);
}

TEST(DosFileWrite, AppendAndReplace) {
  Scratch s;
  write_file(s.path("f"), "old\r\n");
  DosFile* a = dos_fopen(s.path("f").c_str(), "a");
  dos_fputs("more\n", a);
  dos_fclose(a);
  EXPECT_EQ(read_file(s.path("f")), "old\r\nmore\r\n");
  DosFile* w = dos_fopen(s.path("f").c_str(), "wb");
  dos_fputs("new", w);
  dos_fclose(w);
  EXPECT_EQ(read_file(s.path("f")), "new");
}

TEST(DosFileUpdate, ReadThenWriteInPlaceAndSeek) {
  Scratch s;
  write_file(s.path("f"), "0123456789");
  DosFile* f = dos_fopen(s.path("f").c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  char buf[4] = {};
  EXPECT_EQ(dos_fread(buf, 1, 3, f), 3u);
  EXPECT_EQ(dos_ftell(f), 3);
  EXPECT_EQ(dos_fwrite("ab", 1, 2, f), 2u);  // lands at offset 3, not after the read-ahead
  EXPECT_EQ(dos_ftell(f), 5);
  EXPECT_EQ(dos_getc(f), '5');
  EXPECT_EQ(dos_fseek(f, -2, SEEK_END), 0);
  EXPECT_EQ(dos_getc(f), '8');
  EXPECT_EQ(dos_fseek(f, 0, SEEK_SET), 0);
  EXPECT_EQ(dos_fread(buf, 2, 2, f), 2u);
  EXPECT_EQ(std::string(buf, 4), "012a");
  EXPECT_EQ(dos_fclose(f), 0);
  EXPECT_EQ(read_file(s.path("f")), "012ab56789");
}

TEST(DosFileUpdate, TextPositionsCountStoredBytes) {
  Scratch s;
  write_file(s.path("f"), "ab\r\ncd\r\n\x1a");
  DosFile* f = dos_fopen(s.path("f").c_str(), "r");
  char line[80];
  dos_fgets(line, sizeof line, f);
  long mark = dos_ftell(f);
  EXPECT_EQ(mark, 4);
  dos_fgets(line, sizeof line, f);
  EXPECT_EQ(dos_fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(dos_fseek(f, mark, SEEK_SET), 0);  // also leaves the Ctrl-Z end behind
  ASSERT_NE(dos_fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "cd\n");
  dos_fclose(f);
}

TEST(DosFileOpen, ExclusiveCreateNeverFollowsALink) {
  Scratch s;
  write_file(s.path("victim"), "keep");
  ASSERT_EQ(symlink(s.path("victim").c_str(), s.path("qvcfg.$$$").c_str()), 0);
  EXPECT_EQ(dos_fopen(s.path("qvcfg.$$$").c_str(), "wx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  ASSERT_EQ(symlink(s.path("nowhere").c_str(), s.path("dangling").c_str()), 0);
  EXPECT_EQ(dos_fopen(s.path("dangling").c_str(), "wbx"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(s.path("nowhere")));
  EXPECT_EQ(read_file(s.path("victim")), "keep");

  DosFile* f = dos_fopen(s.path("new").c_str(), "wx");
  ASSERT_NE(f, nullptr);
  dos_fputs("a\n", f);
  EXPECT_EQ(dos_fclose(f), 0);
  EXPECT_EQ(read_file(s.path("new")), "a\r\n");
  EXPECT_EQ(dos_fopen(s.path("new").c_str(), "rx"), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

TEST(DosFileOpen, Failures) {
  Scratch s;
  errno = 0;
  EXPECT_EQ(dos_fopen(s.path("missing").c_str(), "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos_fopen(s.dir.c_str(), "r"), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(dos_fopen(s.path("x").c_str(), "q"), nullptr);
  EXPECT_EQ(dos_fopen(s.path("x").c_str(), "rz"), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(dos_fopen((s.dir + "/no/such/folder/f").c_str(), "w"), nullptr);
}

// A pipe as a text stream: DOS text rules as for a file, and closing the stream leaves
// the descriptor it was made from open.
TEST(DosFileOpen, AnOpenDescriptorBecomesAStream) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const char bytes[] = "one\r\ntwo\n\x1athree\n";
  ASSERT_EQ(write(p[1], bytes, sizeof bytes - 1), static_cast<ssize_t>(sizeof bytes - 1));
  close(p[1]);
  DosFile* f = dos_fdopen(p[0], "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_pieces(f, 80), (Pieces{"one\n", "two\n"}));
  EXPECT_EQ(dos_ferror(f), 0);
  EXPECT_EQ(dos_fclose(f), 0);
  char c;
  EXPECT_EQ(read(p[0], &c, 1), 0) << "the descriptor was closed with the stream";
  close(p[0]);

  errno = 0;
  EXPECT_EQ(dos_fdopen(p[0], "r"), nullptr);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(dos_fdopen(STDIN_FILENO, "rz"), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

TEST(DosFileFault, DiskFullPartWayIsAnErrorNotASuccess) {
  Scratch s;
  DosFile* f = dos_fopen(s.path("f").c_str(), "w");
  ASSERT_NE(f, nullptr);
  dos_fault_set(DOS_FAULT_WRITE, 3);
  EXPECT_EQ(dos_fputs("abc\n", f), 0);  // still in the buffer
  EXPECT_EQ(dos_fflush(f), -1);
  EXPECT_NE(dos_ferror(f), 0);
  EXPECT_EQ(dos_fclose(f), -1);  // the lost bytes are not forgotten at close
  EXPECT_EQ(read_file(s.path("f")), "abc");

  // A write bigger than the buffer reports the items it could not write.
  f = dos_fopen(s.path("g").c_str(), "wb");
  dos_fault_set(DOS_FAULT_WRITE, 1000);
  std::vector<char> big(200000, 'x');
  EXPECT_LT(dos_fwrite(big.data(), 100, 2000, f), 2000u);
  EXPECT_EQ(dos_fclose(f), -1);
}

TEST(DosFileFault, ReadErrorAndOpenAndSyncFaults) {
  Scratch s;
  write_file(s.path("f"), "line one\nline two\n");
  dos_fault_set(DOS_FAULT_READ, 0);
  DosFile* f = dos_fopen(s.path("f").c_str(), "r");
  char line[80];
  EXPECT_EQ(dos_fgets(line, sizeof line, f), nullptr);
  EXPECT_NE(dos_ferror(f), 0);
  dos_fclose(f);

  dos_fault_set(DOS_FAULT_OPEN, 1);  // the second open fails, once
  f = dos_fopen(s.path("f").c_str(), "r");
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(dos_fopen(s.path("f").c_str(), "r"), nullptr);
  DosFile* g = dos_fopen(s.path("f").c_str(), "r");
  EXPECT_NE(g, nullptr);
  dos_fclose(g);

  dos_fault_set(DOS_FAULT_SYNC, 0);
  EXPECT_EQ(dos_fsync(f), -1);
  EXPECT_EQ(dos_fsync(f), 0);
  dos_fclose(f);
}

}  // namespace
