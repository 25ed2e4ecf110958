// The scanner of configuration lines: what it finds in a piece, and the pieces it cuts
// a file into.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/dosfile.h"
#include "install/cfg_scan.h"
#include "install/cfg_settings.h"
#include "scratch_dir.h"

namespace {

struct PieceCase {
  const char* text;
  const char* key;
  const char* spelled;
  int16_t read_code;
  int16_t write_code;
  int value_at;
  int comment_at;
};

const PieceCase PIECES[] = {
    {"  Port = 3   % modem line\n", "port", "Port", CFG_PORT, CFG_PORT, 9, 13},
    {"port=3\n", "port", "port", CFG_PORT, CFG_PORT, 5, -1},  // the line feed is no comment
    {"MENU = 1,2%x", "menu", "MENU", CFG_MENU, CFG_MENU, 7, 10},
    {"p`ort=1", "port", "port", CFG_PORT, CFG_PORT, 6, -1},
    // Quotes keep a key's case for the reader; the writer folds every letter.
    {"\"Port\" = 3", "Port", "Port", 0, CFG_PORT, 9, -1},
    {"\"port\"=3", "port", "port", CFG_PORT, CFG_PORT, 7, -1},
    // A key that is not in the table, or not followed by "=".
    {"bawd=1 % x", "bawd", "bawd", 0, 0, 5, 7},
    {"Port 3=1", "port", "Port", 0, 0, -1, -1},
    {"% port=3", "", "", 0, 0, -1, -1},
    {"", "", "", 0, 0, -1, -1},
    // A "%" inside quotes or behind the escape is not a comment; an unclosed quote runs
    // to the end.
    {"protocol=\"Z%x\" % c", "protocol", "protocol", CFG_PROTOCOL, CFG_PROTOCOL, 9, 15},
    {"parity=`%e % c", "parity", "parity", CFG_PARITY, CFG_PARITY, 7, 11},
    {"protocol=\"Z % c", "protocol", "protocol", CFG_PROTOCOL, CFG_PROTOCOL, 9, -1},
    {"port=\t2 % c", "port", "port", CFG_PORT, CFG_PORT, 5, 8},  // tab is not a blank
};

TEST(ScanPiece, FindsKeyCodesValueAndComment) {
  for (const PieceCase& c : PIECES) {
    SCOPED_TRACE(c.text);
    CfgPiece p;
    cfg_scan_text(c.text, std::strlen(c.text), &p);
    EXPECT_STREQ(p.key, c.key);
    EXPECT_STREQ(p.spelled, c.spelled);
    EXPECT_EQ(p.read_code, c.read_code);
    EXPECT_EQ(p.write_code, c.write_code);
    EXPECT_EQ(p.value_at, c.value_at);
    EXPECT_EQ(p.comment_at, c.comment_at);
  }
}

struct Piece {
  std::string bytes;
  int line;
  bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* os) {
  *os << "line " << p.line << " " << testing::PrintToString(p.bytes);
}

// A line longer than a piece is cut into pieces of one line, a CR LF pair counts as
// the one line feed it reads as, a NUL byte is part of a piece's length, and the reading
// stops at a Ctrl-Z, on the line where it stands.
TEST(ScanFile, CutsPiecesAndCountsLines) {
  ScratchDir dir;
  write_bytes("qv.cfg", "port=1\r\n" + std::string(100, 'a') + "\r\nb=" + std::string(1, '\0') +
                            "x\r\nlast\x1a" + "tail\r\n");
  DosFile* f = dos_fopen("qv.cfg", "r");
  ASSERT_NE(f, nullptr);
  CfgScan scan;
  cfg_scan_begin(&scan, f);
  std::vector<Piece> pieces;
  while (cfg_scan_next(&scan)) {
    pieces.push_back({std::string(scan.piece.text, scan.piece.len), scan.piece.line});
  }
  EXPECT_EQ(dos_ferror(f), 0);
  dos_fclose(f);
  const std::vector<Piece> expected = {
      {"port=1\n", 1},
      {std::string(79, 'a'), 2},
      {std::string(21, 'a') + "\n", 2},
      {"b=" + std::string(1, '\0') + "x\n", 3},
      {"last", 4},
  };
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(scan.line, 4);
}

}  // namespace
