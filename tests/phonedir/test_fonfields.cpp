// The field codec: a record's columns read as values, values checked and written back.
#include "phonedir/fonfields.h"

#include "tests/phonedir/fon_random.h"

namespace {

// Reads a field through a buffer of FON_VALUE_SIZE and builds the string from the returned length,
// so a NUL byte inside a value survives, as with a port column that holds '\0'. It also checks
// that the value is terminated at that length.
std::string get(const PhoneEntry* e, FonField f) {
  char out[FON_VALUE_SIZE];
  size_t len = fon_field_get(e, f, out);
  EXPECT_EQ(out[len], '\0');
  return std::string(out, len);
}

// Copies the raw columns into an entry. The line must hold at least sizeof e bytes, because memcpy
// takes no notice of the string's length.
PhoneEntry entry_of(const std::string& line) {
  PhoneEntry e;
  std::memcpy(&e, line.data(), sizeof e);
  return e;
}

// Takes the whole entry with an explicit length, NUL bytes included, so a comparison of two
// results covers columns that belong to no field as well.
std::string bytes_of(const PhoneEntry& e) {
  return std::string(reinterpret_cast<const char*>(&e), sizeof e);
}

// Puts value into f of an entry and returns the reason of a refusal, "" when taken.
std::string put(PhoneEntry* e, FonField f, const std::string& value) {
  // The value goes in with its size, so an embedded NUL reaches the codec instead of ending the
  // value early.
  FonFieldError err{};
  return fon_field_put(e, f, value.data(), value.size(), &err) == 0 ? "" : err.reason;
}

TEST(FonFields, ReadsEveryFieldOfARecord) {
  // The name has leading blanks, quotes, a comma and bytes above 0x7F, which must come back
  // unchanged. " 19200E72 " is split into speed, parity, data bits and stop bits, and "3G8" into
  // prefix, protocol and port.
  PhoneEntry e = entry_of(fon_line("  Caf\x82 \"Ink\", Ltd \xC9\xCD\xBB", "555-0100 x",
                                   " 19200E72 ", "  417", "  03-07-94", "3G8"));
  // These are 11 characters without a terminator. Reading drops the trailing blank but keeps the
  // leading one and the double blank inside.
  std::memcpy(e.aux_text, " aux  text ", 11);
  const std::pair<FonField, std::string> expected[] = {
      {FON_FIELD_NAME, "  Caf\x82 \"Ink\", Ltd \xC9\xCD\xBB"},
      {FON_FIELD_PHONE, "555-0100 x"},
      {FON_FIELD_BAUD, "19200"},
      {FON_FIELD_PARITY, "E"},
      {FON_FIELD_DATA_BITS, "7"},
      {FON_FIELD_STOP_BITS, "2"},
      {FON_FIELD_PREFIX, "3"},
      {FON_FIELD_PROTOCOL, "G"},
      {FON_FIELD_PORT, "8"},
      {FON_FIELD_CONNECTIONS, "417"},
      {FON_FIELD_LAST_CALL, "1994-03-07"},
      {FON_FIELD_MEMO, ""},
      {FON_FIELD_AUX_TEXT, " aux  text"},
      {FON_FIELD_TERM_OPTIONS, "ANNM"},
      {FON_FIELD_TERM_SWITCHES, "YY"},
  };
  // A value that was read must also be accepted when put back. The writes go into the same entry,
  // so the later reads also show that the earlier puts left their columns alone.
  for (const auto& [field, value] : expected) {
    EXPECT_EQ(get(&e, field), value) << fon_field_name(field);
    // The memo is a field by name, but its text is not kept in the record: it reads as "" and a
    // put is refused.
    EXPECT_EQ(put(&e, field, value), field == FON_FIELD_MEMO ? "is not a column of the record" : "")
        << fon_field_name(field);
  }
}

TEST(FonFields, EmptyMarkersAndTheYearWindow) {
  // The placeholder columns of phone and date read as "", while the dashes of the name are
  // returned as they stand.
  PhoneEntry empty = entry_of(fon_empty_line());
  EXPECT_TRUE(fon_entry_is_empty(&empty));
  EXPECT_EQ(get(&empty, FON_FIELD_PHONE), "");
  EXPECT_EQ(get(&empty, FON_FIELD_LAST_CALL), "");
  EXPECT_EQ(get(&empty, FON_FIELD_NAME), std::string(29, '-'));
  // Twenty-five dashes followed by a letter are a name, so the record is in use.
  PhoneEntry named = entry_of(fon_line(std::string(25, '-') + "x"));
  EXPECT_FALSE(fon_entry_is_empty(&named));

  // Columns hold month, day and a two-digit year. Years 80 to 99 belong to 19xx and 00 to 79 to
  // 20xx, so "12-31-79" is 2079 and "01-01-80" is 1980.
  const std::pair<const char*, const char*> dates[] = {
      {"  12-31-79", "2079-12-31"}, {"  01-01-80", "1980-01-01"}, {"  02-29-00", "2000-02-29"},
      {"  07-04-99", "1999-07-04"}, {"  02-29-96", "1996-02-29"}};
  for (const auto& [cols, value] : dates) {
    PhoneEntry e = entry_of(fon_line("A", "1", "  2400N81 ", "    0", cols));
    EXPECT_EQ(get(&e, FON_FIELD_LAST_CALL), value) << cols;
    // The value goes into a different entry, so the columns compared below can only come from the
    // put, including the two leading blanks.
    PhoneEntry back = entry_of(fon_line("A"));
    EXPECT_EQ(put(&back, FON_FIELD_LAST_CALL, value), "");
    EXPECT_EQ(std::string(back.last_call, 10), cols);
  }
}

// What a value becomes in its columns.
TEST(FonFields, WritesValuesInTheirColumns) {
  // Column and width are byte offsets into the record, counted from 0. Text is set to the left and
  // numbers to the right, and an empty phone or date becomes its dotted placeholder. Fifteen
  // blanks are a phone value of their own, distinct from "".
  struct Case {
    FonField field;
    const char* value;
    int column, width;
    const char* columns;
  } cases[] = {
      {FON_FIELD_NAME, " Lead", 0, 30, " Lead                         "},
      {FON_FIELD_PHONE, "", 60, 15, ". ... ... .... "},
      {FON_FIELD_PHONE, "1-800", 60, 15, "1-800          "},
      {FON_FIELD_PHONE, "               ", 60, 15, "               "},
      {FON_FIELD_BAUD, "100", 75, 6, "   100"},
      {FON_FIELD_BAUD, "1200", 75, 6, "  1200"},
      {FON_FIELD_BAUD, "119200", 75, 6, "119200"},
      {FON_FIELD_BAUD, "999900", 75, 6, "999900"},
      {FON_FIELD_CONNECTIONS, "0", 95, 5, "    0"},
      {FON_FIELD_CONNECTIONS, "99999", 95, 5, "99999"},
      {FON_FIELD_LAST_CALL, "", 100, 10, "  ..-..-.."},
      {FON_FIELD_LAST_CALL, "2000-02-29", 100, 10, "  02-29-00"},
      {FON_FIELD_TERM_OPTIONS, " a\xDB ", 85, 4, " a\xDB "},
  };
  for (const Case& c : cases) {
    // Name and phone are filled to their full width with x, so a short value must blank out what
    // it does not cover: "1-800" has to clear ten old characters.
    PhoneEntry e = entry_of(fon_line(std::string(30, 'x'), std::string(15, 'x')));
    std::string before = bytes_of(e);
    ASSERT_EQ(put(&e, c.field, c.value), "") << c.value;
    std::string after = bytes_of(e);
    EXPECT_EQ(after.substr(c.column, c.width), c.columns) << c.value;
    // The parts before and after the field are joined and compared, so one changed byte on either
    // side fails.
    EXPECT_EQ(after.substr(0, c.column) + after.substr(c.column + c.width),
              before.substr(0, c.column) + before.substr(c.column + c.width))
        << c.value << ": other columns changed";
    EXPECT_EQ(get(&e, c.field), c.value);
  }
}

TEST(FonFields, RefusesWhatIsNotAValue) {
  // Numbers have one accepted spelling: "019200", " 19200" and "+2400" are refused although they
  // could be parsed. 2100 is no leap year, so its February 29 fails as a day before the year range
  // is looked at.
  struct Case {
    FonField field;
    // A std::string carries the cases with a NUL byte, such as "nul\0" with length 4, which a
    // plain C string would cut short.
    std::string value;
    const char* reason;
  } cases[] = {
      {FON_FIELD_NAME, std::string(31, 'a'), "is 31 characters, more than 30"},
      {FON_FIELD_NAME, "tab\there", "holds a control character"},
      {FON_FIELD_MEMO, std::string("nul\0", 4), "holds a control character"},
      {FON_FIELD_MEMO, std::string(31, 'm'), "is 31 characters, more than 30"},
      {FON_FIELD_AUX_TEXT, "del\x7f", "holds a control character"},
      {FON_FIELD_PHONE, "1234567890123456", "is 16 characters, more than 15"},
      {FON_FIELD_PHONE, "...........",
       "holds more than 10 '.' and would read as no phone number"},
      {FON_FIELD_BAUD, "12345", "is not a speed"},
      {FON_FIELD_BAUD, "0", "is not a speed"},
      {FON_FIELD_BAUD, "1000000", "is not a speed"},
      {FON_FIELD_BAUD, "019200", "is not a speed"},
      {FON_FIELD_BAUD, " 19200", "is not a speed"},
      {FON_FIELD_BAUD, "", "is not a speed"},
      {FON_FIELD_BAUD, "+2400", "is not a speed"},
      {FON_FIELD_PARITY, "n", "is not a parity (N, O or E)"},
      {FON_FIELD_PARITY, "NO", "is not a parity (N, O or E)"},
      {FON_FIELD_PARITY, std::string("\0", 1), "is not a parity (N, O or E)"},
      {FON_FIELD_DATA_BITS, "6", "is not a number of data bits (7 or 8)"},
      {FON_FIELD_STOP_BITS, "0", "is not a number of stop bits (1 or 2)"},
      {FON_FIELD_PREFIX, "5", "is not a dial prefix (1 to 4)"},
      {FON_FIELD_PROTOCOL, "z", "is not a protocol (Z S T Y G B X M R C 1 2)"},
      {FON_FIELD_PROTOCOL, "3", "is not a protocol (Z S T Y G B X M R C 1 2)"},
      {FON_FIELD_PORT, "9", "is not a COM port (1 to 8)"},
      {FON_FIELD_PORT, "0", "is not a COM port (1 to 8)"},
      {FON_FIELD_CONNECTIONS, "100000", "is not a number of connections (0 to 99999)"},
      {FON_FIELD_CONNECTIONS, "-1", "is not a number of connections (0 to 99999)"},
      {FON_FIELD_CONNECTIONS, "007", "is not a number of connections (0 to 99999)"},
      {FON_FIELD_LAST_CALL, "1994-3-7", "is not a date (YYYY-MM-DD)"},
      {FON_FIELD_LAST_CALL, "03-07-1994", "is not a date (YYYY-MM-DD)"},
      {FON_FIELD_LAST_CALL, "1994-02-30", "is not a day of the calendar"},
      {FON_FIELD_LAST_CALL, "2100-02-29", "is not a day of the calendar"},
      {FON_FIELD_LAST_CALL, "1979-12-31", "is outside the years 1980 to 2079"},
      {FON_FIELD_LAST_CALL, "2080-01-01", "is outside the years 1980 to 2079"},
      {FON_FIELD_TERM_OPTIONS, "ANN", "is not 4 characters"},
      {FON_FIELD_TERM_SWITCHES, "Y\nY", "holds a control character"},
  };
  for (const Case& c : cases) {
    PhoneEntry e = entry_of(fon_line("Keep"));
    std::string before = bytes_of(e);
    FonFieldError err{};
    // The check works without an entry and must give the same reason as the put below.
    EXPECT_EQ(fon_field_check(c.field, c.value.data(), c.value.size(), &err), -1) << c.value;
    EXPECT_STREQ(err.reason, c.reason) << fon_field_name(c.field) << " " << c.value;
    // A put to the memo is refused for not being a column, whatever the text, so its reason would
    // differ from the one the check gives.
    if (c.field != FON_FIELD_MEMO) {
      EXPECT_EQ(put(&e, c.field, c.value), c.reason);
    }
    EXPECT_EQ(bytes_of(e), before) << c.value << ": a refused value was written";
  }
}

// Columns that hold no value of their kind read as their own text, and that text is
// refused, so that it is never written back as something else.
TEST(FonFields, MalformedColumnsReadAsTheirTextAndAreRefused) {
  struct Case {
    FonField field;
    int column, width;
    std::string columns;
  } cases[] = {
      {FON_FIELD_BAUD, 75, 6, "019200"},   {FON_FIELD_BAUD, 75, 6, "2400  "},
      {FON_FIELD_BAUD, 75, 6, "   000"},   {FON_FIELD_BAUD, 75, 6, "  24 0"},
      {FON_FIELD_PARITY, 81, 1, "n"},      {FON_FIELD_PROTOCOL, 90, 1, "?"},
      {FON_FIELD_PORT, 91, 1, std::string(1, '\0')},
      {FON_FIELD_CONNECTIONS, 95, 5, "   -1"}, {FON_FIELD_CONNECTIONS, 95, 5, "5    "},
      {FON_FIELD_CONNECTIONS, 95, 5, "     "}, {FON_FIELD_CONNECTIONS, 95, 5, "00005"},
      {FON_FIELD_LAST_CALL, 100, 10, "  13-01-94"}, {FON_FIELD_LAST_CALL, 100, 10, "  02-30-94"},
      {FON_FIELD_LAST_CALL, 100, 10, "  ..-01-94"}, {FON_FIELD_LAST_CALL, 100, 10, "03-07-94  "},
      {FON_FIELD_PHONE, 60, 15, "..............."},
      {FON_FIELD_NAME, 0, 30, std::string(30, '\0')},
      {FON_FIELD_TERM_SWITCHES, 92, 2, std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    std::string line = fon_line("Name");
    // The columns are set directly in the raw line, since a put would refuse these values.
    line.replace(c.column, c.width, c.columns);
    PhoneEntry e = entry_of(line);
    std::string value = get(&e, c.field);
    // For columns that are all blank, find_last_not_of returns npos and adding 1 wraps to 0, which
    // gives "".
    std::string trimmed = c.columns.substr(0, c.columns.find_last_not_of(' ') + 1);
    EXPECT_TRUE(value == c.columns || value == trimmed) << fon_field_name(c.field) << " '" << value << "'";
    // This also rules out trimming where it would hide the defect: "2400  " must keep its blanks,
    // because "2400" is a speed that would be taken. The error pointer may be null when only the
    // verdict is wanted.
    EXPECT_EQ(fon_field_check(c.field, value.data(), value.size(), nullptr), -1)
        << fon_field_name(c.field) << " '" << c.columns << "' was taken";
  }
}

// Any well-formed record, its values put into a record of other bytes, comes back
// byte for byte.
TEST(FonFields, RandomRecordsRebuildByteForByte) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(24);
  for (int round = 0; round < 2000; round++) {
    PhoneEntry original = entry_of(fon_random_record(rng));
    PhoneEntry rebuilt;
    // Even rounds start from '#' bytes and odd ones from zeros, so a byte that no put writes shows
    // up as a difference.
    std::memset(&rebuilt, round % 2 ? 0 : '#', sizeof rebuilt);
    for (int f = 0; f < FON_FIELDS; f++) {
      if (f == FON_FIELD_MEMO) continue;
      std::string value = get(&original, static_cast<FonField>(f));
      ASSERT_EQ(put(&rebuilt, static_cast<FonField>(f), value), "")
          << fon_field_name(static_cast<FonField>(f)) << " '" << value << "' of\n"
          << bytes_of(original);
    }
    // The field puts leave out the bytes between and after the fields, such as the two that follow
    // the date. Without this call they would still hold the fill.
    fon_field_put_frame(&rebuilt);
    ASSERT_EQ(bytes_of(rebuilt), bytes_of(original));
  }
}

TEST(FonFields, NamesAndWidths) {
  EXPECT_EQ(fon_field_by_name("last_call"), FON_FIELD_LAST_CALL);
  EXPECT_EQ(fon_field_by_name("term_switches"), FON_FIELD_TERM_SWITCHES);
  // Lookup is by exact case, and an unknown name gives -1.
  EXPECT_EQ(fon_field_by_name("Name"), -1);
  EXPECT_EQ(fon_field_by_name("number"), -1);
  // Going from number to name and back also proves that no two fields share a name.
  for (int f = 0; f < FON_FIELDS; f++)
    EXPECT_EQ(fon_field_by_name(fon_field_name(static_cast<FonField>(f))), f);
  EXPECT_EQ(fon_field_width(FON_FIELD_PHONE), 15);
  // Ten fits both forms of a date: "  03-07-94" in the columns and "1994-03-07" as a value.
  EXPECT_EQ(fon_field_width(FON_FIELD_LAST_CALL), 10);
  EXPECT_EQ(fon_field_width(FON_FIELD_MEMO), MEMO_MAX);
}

}  // namespace
