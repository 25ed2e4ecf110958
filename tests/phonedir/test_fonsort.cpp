// Ordering of two records under every key and direction, and the selection sort.
#include <cstring>

#include "phonedir/fonsort.h"
#include "tests/phonedir/fon_fixture.h"

namespace {

// The record is copied as raw bytes with no terminator added, so line must hold at least
// sizeof(PhoneEntry) bytes; a shorter one would make the copy read past its end.
PhoneEntry entry(const std::string& line) {
  PhoneEntry e;
  std::memcpy(&e, line.data(), sizeof e);
  return e;
}

// The name starts with a NUL, not with dashes, so the comparison takes this record as a named one
// that precedes any letter, not as an empty entry.
PhoneEntry zero_entry() {
  PhoneEntry e;
  std::memset(&e, 0, sizeof e);
  return e;
}

// Reduces a result to -1, 0 or 1, so the cases depend only on the sign fon_compare returns and not
// on its size.
int sign(int v) { return (v > 0) - (v < 0); }

struct CompareCase {
  const char* what;
  int key;
  bool ascending;
  PhoneEntry a, b;
  int expected;  // sign of fon_compare(a, b)
};

// The cases below fix the limit: 26 dashes still make an empty entry, while 25 dashes are sorted
// as an ordinary name.
const std::string EMPTY = std::string(29, '-');
const std::string NO_PHONE = ". ... ... ....";

std::vector<CompareCase> compare_cases() {
  // Arguments run name, phone, line settings, call count, date; trailing ones may be left out.
  // Each text is given at full column width, blanks included, because the columns are compared by
  // position.
  auto L = [](auto... args) { return entry(fon_line(args...)); };
  // Direction turns only the chosen key round: empty values stay last and ties still go by
  // ascending name. Baud compares as text, so "  2400" precedes " 19200" because the second column
  // is a blank against a 1. Two-digit years run 80 to 99, then 00 to 79, so 01-01-00 follows
  // 12-31-99. With a blank count, reading on into the date would give 12 instead of nothing and
  // put A after B's 5.
  return {
      // Empty entries go last in both directions, under every key.
      {"empty entry last, name asc", SORT_NAME, true, L(EMPTY), L("Zulu"), 1},
      {"empty entry last, name desc", SORT_NAME, false, L("Zulu"), L(EMPTY), -1},
      {"empty entry last, calls desc", SORT_CONNECTIONS, false, L(EMPTY, "1", "  2400N81 ", "  999"),
       L("Zulu"), 1},
      {"two empty entries tie", SORT_LAST_CALL, false, L(EMPTY), L(EMPTY), 0},
      {"fewer dashes first among empties", SORT_NAME, true, L(std::string(26, '-')), L(EMPTY), -1},
      {"25 dashes is a name", SORT_NAME, true, L(std::string(25, '-')), L("Zulu"), -1},
      // Names: case-insensitive, direction applies.
      {"name asc", SORT_NAME, true, L("alpha"), L("Bravo"), -1},
      {"name desc", SORT_NAME, false, L("alpha"), L("Bravo"), 1},
      {"names differing in case tie", SORT_NAME, true, L("Night Owl"), L("NIGHT owl"), 0},
      {"zero-filled record first by name", SORT_NAME, true, zero_entry(), L("Alpha"), -1},
      // Phone: empty numbers last in both directions, ties on thirty columns.
      {"phone asc", SORT_PHONE, true, L("Zulu", "555-0101"), L("Alpha", "555-0199"), -1},
      {"phone desc", SORT_PHONE, false, L("Zulu", "555-0101"), L("Alpha", "555-0199"), 1},
      {"empty phone last, desc", SORT_PHONE, false, L("Alpha", NO_PHONE), L("Zulu", "1"), 1},
      {"two empty phones by name, desc", SORT_PHONE, false, L("Alpha", NO_PHONE),
       L("Zulu", NO_PHONE), -1},
      {"same number ordered by line settings", SORT_PHONE, true, L("Zulu", "555", "  1200N81 "),
       L("Alpha", "555", "  2400N81 "), -1},
      {"same thirty columns tie, names ignored", SORT_PHONE, true, L("Zulu", "555"),
       L("Alpha", "555"), 0},
      // Baud: text of six columns, so blanks before digits.
      {"baud asc", SORT_BAUD, true, L("Zulu", "1", "  2400N81 "), L("Alpha", "1", " 19200N81 "), -1},
      {"baud desc", SORT_BAUD, false, L("Zulu", "1", "  2400N81 "), L("Alpha", "1", " 19200N81 "), 1},
      {"equal baud by name even desc", SORT_BAUD, false, L("Alpha"), L("Zulu"), -1},
      // Connections: whole numbers of the five columns.
      {"calls asc", SORT_CONNECTIONS, true, L("A", "1", "  2400N81 ", "   12"),
       L("B", "1", "  2400N81 ", "    5"), 1},
      {"calls desc", SORT_CONNECTIONS, false, L("A", "1", "  2400N81 ", "   12"),
       L("B", "1", "  2400N81 ", "    5"), -1},
      {"calls beyond 16 bits", SORT_CONNECTIONS, true, L("A", "1", "  2400N81 ", "99999"),
       L("B", "1", "  2400N81 ", "    1"), 1},
      {"blank count does not read the date", SORT_CONNECTIONS, true,
       L("A", "1", "  2400N81 ", "     ", "  12-01-95"), L("B", "1", "  2400N81 ", "    5"), -1},
      {"equal calls by name even desc", SORT_CONNECTIONS, false, L("Zulu"), L("Alpha"), 1},
      // Last call: empty dates last, year then month then day, across 2000.
      {"empty date last, asc", SORT_LAST_CALL, true, L("A"), L("B", "1", "  2400N81 ", "    0",
       "  01-01-90"), 1},
      {"empty date last, desc", SORT_LAST_CALL, false, L("A", "1", "  2400N81 ", "    0",
       "  01-01-90"), L("B"), -1},
      {"two empty dates by name, desc", SORT_LAST_CALL, false, L("Zulu"), L("Alpha"), 1},
      {"year 00 after 99", SORT_LAST_CALL, true, L("A", "1", "  2400N81 ", "    0", "  01-01-00"),
       L("B", "1", "  2400N81 ", "    0", "  12-31-99"), 1},
      {"year 79 after 80", SORT_LAST_CALL, true, L("A", "1", "  2400N81 ", "    0", "  01-01-79"),
       L("B", "1", "  2400N81 ", "    0", "  01-01-80"), 1},
      {"year before month", SORT_LAST_CALL, true, L("A", "1", "  2400N81 ", "    0", "  12-31-94"),
       L("B", "1", "  2400N81 ", "    0", "  01-01-95"), -1},
      {"month before day", SORT_LAST_CALL, true, L("A", "1", "  2400N81 ", "    0", "  02-01-95"),
       L("B", "1", "  2400N81 ", "    0", "  01-28-95"), 1},
      {"day", SORT_LAST_CALL, false, L("A", "1", "  2400N81 ", "    0", "  02-01-95"),
       L("B", "1", "  2400N81 ", "    0", "  02-11-95"), 1},
      {"same date by name even desc", SORT_LAST_CALL, false,
       L("Alpha", "1", "  2400N81 ", "    0", "  02-01-95"),
       L("Zulu", "2", "  2400N81 ", "    0", "  02-01-95"), -1},
      {"unknown key", 7, true, L("Alpha"), L("Zulu"), 0},
  };
}

TEST(FonCompare, OrdersByKeyAndDirection) {
  for (const CompareCase& c : compare_cases()) {
    // fon_compare takes only the two records, so key and direction must be set beforehand, and
    // again for each case.
    fon_sort_order(c.key, c.ascending);
    EXPECT_EQ(sign(fon_compare(&c.a, &c.b)), c.expected) << c.what;
    // The swapped call must give the opposite sign, which catches a comparison that answers -1
    // both ways; a tie must be 0 in both.
    EXPECT_EQ(sign(fon_compare(&c.b, &c.a)), -c.expected) << c.what << " (swapped)";
  }
}

std::vector<std::string> names(int count) {
  std::vector<std::string> v;
  for (int n = 1; n <= count; n++) v.push_back(fon_name(n));
  return v;
}

using Names = std::vector<std::string>;

TEST(FonSort, EqualRecordsFollowTheExchanges) {
  // B1 and B2 tie by name; the exchange of B1 with A puts B2 ahead of it.
  fon_fill({fon_line("bbs", "1"), fon_line("BBS", "2"), fon_line("Aardvark")});
  // Slots count from 0 but hold record numbers from 1: a record n that never moved reads n in
  // from[n - 1].
  int from[FON_RECORDS];
  fon_sort(SORT_NAME, true, from);
  // Aardvark changes places with bbs, giving Aardvark, BBS, bbs; the remaining two tie, so nothing
  // more moves. A stable sort would have put bbs before BBS.
  EXPECT_EQ(names(3), (Names{"Aardvark", "BBS", "bbs"}));
  EXPECT_EQ(fon_name(4), EMPTY);
  // Where each entry came from: the three named ones reversed, the empty ones in place
  // (no empty entry is ever exchanged with another, as no empty one is smaller).
  EXPECT_EQ(std::vector<int>(from, from + 4), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(from[FON_RECORDS - 1], FON_RECORDS);
}

// A count of 0 is still a value: Zero comes after Five but ahead of the empty entry that began as
// record 1.
TEST(FonSort, DescendingCountsThenEmptyEntriesWithTheirMemos) {
  fon_fill({fon_empty_line(), fon_line("Five", "1", "  2400N81 ", "    5"),
            fon_line("Twelve", "1", "  2400N81 ", "   12"),
            fon_line("Zero", "1", "  2400N81 ", "    0")});
  // Memos are set under the numbers the records have before the sort; the last argument is the
  // text's length without its terminator.
  fon_memo_set(2, "five's memo", 11);
  fon_memo_set(3, "twelve's memo", 13);
  fon_memo_set(1, "memo of an empty entry", 22);
  fon_sort(SORT_CONNECTIONS, false);
  EXPECT_EQ(names(4), (Names{"Twelve", "Five", "Zero", EMPTY}));
  EXPECT_STREQ(fon_memo(1), "twelve's memo");
  EXPECT_STREQ(fon_memo(2), "five's memo");
  // Zero had no memo, so the text that stood at number 3 for Twelve must not be left behind.
  EXPECT_STREQ(fon_memo(3), "");
  // The memo of the empty entry went with it: it is somewhere among the empties.
  int found = 0;
  // Adding up the matches shows both a lost memo (0) and a duplicated one (2 or more), without
  // fixing which empty position it reaches.
  for (int n = 4; n <= FON_RECORDS; n++) found += std::strcmp(fon_memo(n), "memo of an empty entry") == 0;
  EXPECT_EQ(found, 1);
}

TEST(FonSort, MemoMovesToTheRecordsNewPosition) {
  std::vector<std::string> lines;
  for (const char* n : {"Golf", "Foxtrot", "Echo", "Delta", "Charlie", "Bravo", "Alpha"})
    lines.push_back(fon_line(n));
  fon_fill(lines);
  fon_memo_set(7, "alpha memo", 10);  // Alpha is record 7
  fon_sort(SORT_NAME, true);
  EXPECT_EQ(fon_name(1), "Alpha");
  EXPECT_STREQ(fon_memo(1), "alpha memo");
  // Golf is now record 7 and never had a memo; a memo copied instead of moved would still show
  // here.
  EXPECT_STREQ(fon_memo(7), "");
}

TEST(FonSort, DescendingDatesThenEmptyDatesByNameThenEmptyEntries) {
  // All columns but name and date are the same, so only those two can decide the order.
  auto dated = [](const char* name, const char* date) {
    return fon_line(name, "1", "  2400N81 ", "    0", date);
  };
  fon_fill({fon_line("Yankee"), dated("Old", "  06-15-89"), fon_empty_line(),
            fon_line("Bravo"), dated("New", "  03-02-01"), dated("Mid", "  11-30-99")});
  fon_sort(SORT_LAST_CALL, false);
  // The dates fall from 2001 through 1999 to 1989. Bravo and Yankee have no date, so they follow
  // in ascending name order although the sort is descending.
  EXPECT_EQ(names(6), (Names{"New", "Mid", "Old", "Bravo", "Yankee", EMPTY}));
}

TEST(FonSort, NewDirectoryStaysAsItIs) {
  fon_fill({});
  for (int n = 1; n <= FON_RECORDS; n++) {
    // The empty records look alike, so exchanging two of them would leave the directory bytes
    // equal; a different memo for each number makes such a move visible.
    std::string memo = "memo " + std::to_string(n);
    fon_memo_set(n, memo.c_str(), memo.size());
  }
  // Takes the whole directory in one copy from record 1, which relies on the records lying one
  // after another in memory.
  std::string before(reinterpret_cast<const char*>(fon_entry(1)), FON_FILE_SIZE);
  // The sorts run on the same data one after another, with the direction alternating from key to
  // key.
  for (int key = SORT_NAME; key <= SORT_LAST_CALL; key++) fon_sort(key, key % 2 == 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fon_entry(1)), FON_FILE_SIZE), before);
  EXPECT_STREQ(fon_memo(1), "memo 1");
  EXPECT_STREQ(fon_memo(100), "memo 100");
}

TEST(FonSort, ZeroFilledRecordsOfAShortFileComeFirstByName) {
  fon_fill({fon_line("Bravo"), fon_empty_line(), fon_line("Alpha")});
  // Overwrites records 4 to 100, which leaves 97 zero-filled ones, two names and one empty entry.
  for (int n = 4; n <= FON_RECORDS; n++) std::memset(fon_entry(n), 0, FON_RECORD_SIZE);
  fon_sort(SORT_NAME, true);
  // The 97 zero-filled records take positions 1 to 97, so Alpha, Bravo and the empty entry land on
  // 98, 99 and 100. The assertion stops at the first wrong record instead of reporting each one.
  for (int n = 1; n <= 97; n++) ASSERT_EQ(fon_entry(n)->name[0], '\0') << "record " << n;
  EXPECT_EQ(names(100).back(), EMPTY);
  EXPECT_EQ(fon_name(98), "Alpha");
  EXPECT_EQ(fon_name(99), "Bravo");
}

}  // namespace
