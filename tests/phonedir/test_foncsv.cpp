// qvphone --list, --export and --import on the built program: the field mapping both
// ways, the exact round trip, refused CSV files, and the table.
#include <sys/stat.h>
#include <unistd.h>

#include "programs/qvphone.h"
#include "phonedir/fonsort.h"
#include "tests/phonedir/fon_random.h"
#include "tests/programs/run_program.h"

namespace {

using FonCsv = ScratchDir;

const std::string HEADER =
    "number,name,phone,baud,parity,data_bits,stop_bits,prefix,protocol,port,connections,"
    "last_call,memo,aux_text,term_options,term_switches\r\n";

std::string with_aux(std::string line, const std::string& aux) {
  line.replace(30, 30, fon_col(aux, 30));
  return line;
}

// Awkward names: a comma and quotes with a code page 437 letter, leading blanks, box
// characters; an empty phone and date; an empty entry between them.
std::vector<std::string> awkward_lines() {
  std::string l1 = fon_line("Caf\x82, \"Ink\" & Co", "555-0100", " 19200E71 ", "   12",
                            "  03-07-94", "2G3");
  std::string l2 = fon_line("  Lead blanks", ". ... ... ....", "  2400N81 ", "    0",
                            "  ..-..-..", "1Z1");
  std::string l4 = with_aux(fon_line("\xC9\xCD\xBB Box \xBA\xC8\xBC", "555-0104", "119200N82 ",
                                     "99999", "  12-31-79", "421"),
                            " aux");
  l4.replace(85, 4, " A N");
  return {l1, l2, fon_empty_line(), l4};
}

std::string directory_of(const std::vector<std::string>& lines, const std::string& empty) {
  std::string s;
  for (int n = 0; n < FON_RECORDS; n++) s += n < static_cast<int>(lines.size()) ? lines[n] : empty;
  return s;
}

const std::string AWKWARD_CSV =
    HEADER +
    "1,\"Caf\xC3\xA9, \"\"Ink\"\" & Co\",555-0100,19200,E,7,1,2,G,3,12,1994-03-07,"
    "\"memo, with \"\"quotes\"\"\",,ANNM,YY\r\n"
    "2,\"  Lead blanks\",,2400,N,8,1,1,Z,1,0,,,,ANNM,YY\r\n"
    "4,\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Box \xE2\x95\x91\xE2\x95\x9A\xE2\x95\x9D,555-0104,"
    "119200,N,8,2,4,2,1,99999,2079-12-31,\xE2\x94\x82 box memo,\" aux\",\" A N\",YY\r\n";

struct Files {
  std::string fon, mem;
};

class Directory {
 public:
  explicit Directory(const std::filesystem::path& dir) : dir_(dir) {}
  void write(const std::string& fon, const std::string& mem) {
    write_file(path("qv.fon"), fon);
    if (mem.empty()) {
      std::filesystem::remove(path("qv.mem"));
    } else {
      write_file(path("qv.mem"), mem);
    }
  }
  Files read() const {
    return {read_file(path("qv.fon")),
            std::filesystem::exists(path("qv.mem")) ? read_file(path("qv.mem")) : "(none)"};
  }

 private:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// The built qvphone, run in the test's folder.
#define qvphone(...) run_in(dir, __VA_ARGS__)
ProgramRun run_in(const std::filesystem::path& dir, std::vector<std::string> args,
                  const std::string& input = "") {
  return run_program("qvphone", args, input, dir.string());
}

TEST_F(FonCsv, ExportMapsEveryFieldOfAwkwardEntries) {
  Directory d(dir);
  d.write(directory_of(awkward_lines(), fon_empty_line()),
          "1:memo, with \"quotes\"\r\n4:\xB3 box memo\r\n");
  ProgramRun r = qvphone({"--export", "qv.fon"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, AWKWARD_CSV);

  ProgramRun all = qvphone({"--export", "--all", "qv.fon"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 101);
  EXPECT_NE(all.out.find("\r\n3,-----------------------------,,2400,N,8,1,1,Z,2,0,,,,ANNM,YY\r\n"),
            std::string::npos);
}

// The rows go back into other entries of a directory: the columns they name replace
// the fields, the rest of the directory stays.
TEST_F(FonCsv, ImportPutsEveryFieldBack) {
  Directory d(dir);
  std::string target_empty = fon_empty_line("  1200O72 ", "4X8");
  std::string target = directory_of({fon_line("Old one"), fon_line("Old two")}, target_empty);
  d.write(target, "2:old memo\r\n3:stays\r\n");
  write_file(path("in.csv"), AWKWARD_CSV);
  ProgramRun r = qvphone({"--import", "in.csv", "qv.fon"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "qv.fon: 3 rows imported\n");
  Files after = d.read();
  std::vector<std::string> lines = awkward_lines();
  for (int n : {1, 2, 4}) {
    EXPECT_EQ(after.fon.substr((n - 1) * 112, 112), lines[n - 1]) << "entry " << n;
  }
  EXPECT_EQ(after.fon.substr(2 * 112, 112), target_empty);
  EXPECT_EQ(after.fon.substr(4 * 112), target.substr(4 * 112));
  EXPECT_EQ(after.mem, "1:memo, with \"quotes\"\r\n3:stays\r\n4:\xB3 box memo\r\n");
}

// A file as a spreadsheet or a script writes it: a byte order mark, LF line ends, a
// few columns in another order, rows without numbers, a last line without a line end.
TEST_F(FonCsv, ImportTakesAnySubsetOfColumnsInAnyOrder) {
  Directory d(dir);
  std::string stamped = fon_empty_line("  9600E71 ", "3S4");
  d.write(directory_of({fon_line("Keep me"), stamped, fon_line("Third", "555-0003")}, stamped),
          "1:first\r\n");
  write_file(path("in.csv"),
             "\xEF\xBB\xBFmemo,phone,name,number\n"
             "new memo,555-9999,Fresh,\n"
             ",,\"Second, new\",\n"
             ",,Replaced,3\n"
             "\n"
             "note,1-800,\"Multi\"\"quote\",1");
  ProgramRun r = qvphone({"--import", "in.csv", "qv.fon"});
  ASSERT_EQ(r.status, 0) << r.err;
  Files after = d.read();
  auto record = [&](int n) { return after.fon.substr((n - 1) * 112, 112); };
  // Unnumbered rows take the lowest empty entries that no row names: 2, then 4.
  EXPECT_EQ(record(2), fon_line("Fresh", "555-9999", "  9600E71 ", "    0", "  ..-..-..", "3S4"));
  EXPECT_EQ(record(4), fon_line("Second, new", ". ... ... ....", "  9600E71 ", "    0",
                                "  ..-..-..", "3S4"));
  // A row with a number replaces what its columns name; an empty phone is no phone.
  EXPECT_EQ(record(3), fon_line("Replaced", ". ... ... ...."));
  EXPECT_EQ(record(1), fon_line("Multi\"quote", "1-800"));
  EXPECT_EQ(record(5), stamped);
  EXPECT_EQ(after.mem, "1:note\r\n2:new memo\r\n");
}

// An empty memo column removes the memo; when the last goes, the memo file is written
// empty so that the memos do not come back.
TEST_F(FonCsv, ImportRemovesMemos) {
  Directory d(dir);
  d.write(directory_of({fon_line("A"), fon_line("B")}, fon_empty_line()), "1:a\r\n2:b\r\n");
  write_file(path("in.csv"), "number,name,memo\r\n1,A,\r\n");
  ASSERT_EQ(qvphone({"--import", "in.csv", "qv.fon"}).status, 0);
  EXPECT_EQ(d.read().mem, "2:b\r\n");
  write_file(path("in.csv"), "number,name,memo\r\n2,B,\r\n");
  ASSERT_EQ(qvphone({"--import", "in.csv", "qv.fon"}).status, 0);
  EXPECT_EQ(d.read().mem, "");
}

TEST_F(FonCsv, ImportReadsStandardInput) {
  Directory d(dir);
  d.write(directory_of({}, fon_empty_line()), "");
  ProgramRun r = qvphone({"--import", "-", "qv.fon"}, "name\r\nPiped BBS\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.read().fon.substr(0, 112), fon_line("Piped BBS", ". ... ... ....", "  2400N81 ", "    0",
                                                  "  ..-..-..", "1Z2"));
  EXPECT_EQ(d.read().mem, "(none)");  // no memos before or after: no memo file made
  r = qvphone({"--import", "-", "qv.fon"}, "name\r\n\"open\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qvphone: standard input:2: name: a quote left open\n");
}

// Every fault of a CSV file is refused with the file, its line and its column, and
// neither the directory nor the memo file is touched.
TEST_F(FonCsv, BadFilesAreRefusedWithTheirLine) {
  const struct {
    std::string csv;
    std::string message;
  } cases[] = {
      {"name,baud\r\nA,2400\r\nB,12345\r\n", "entries.csv:3: baud: 12345 is not a speed"},
      {"name,parity\r\nA,X\r\n", "entries.csv:2: parity: X is not a parity (N, O or E)"},
      {"name,data_bits,stop_bits\r\nA,8,3\r\n",
       "entries.csv:2: stop_bits: 3 is not a number of stop bits (1 or 2)"},
      {"name,prefix\r\nA,5\r\n", "entries.csv:2: prefix: 5 is not a dial prefix (1 to 4)"},
      {"name,protocol\r\nA,q\r\n",
       "entries.csv:2: protocol: q is not a protocol (Z S T Y G B X M R C 1 2)"},
      {"name,port\r\nA,9\r\n", "entries.csv:2: port: 9 is not a COM port (1 to 8)"},
      {"name,connections\r\nA,100000\r\n",
       "entries.csv:2: connections: 100000 is not a number of connections (0 to 99999)"},
      {"name,last_call\r\nA,1993-02-29\r\n",
       "entries.csv:2: last_call: 1993-02-29 is not a day of the calendar"},
      {"name,last_call\r\nA,2080-01-01\r\n",
       "entries.csv:2: last_call: 2080-01-01 is outside the years 1980 to 2079"},
      {"name\r\n" + std::string(31, 'n') + "\r\n",
       "entries.csv:2: name: " + std::string(31, 'n') + " is 31 characters, more than 30"},
      {"name,phone\r\nA,\xE2\x94\x80" + std::string(15, '1') + "\r\n",
       "entries.csv:2: phone: \xE2\x94\x80" + std::string(15, '1') + " is 16 characters, more than 15"},
      {"name,memo\r\nA,\"two\r\nlines\"\r\n", "entries.csv:2: memo: two\\r\\nlines holds a control character"},
      {"name\r\nA\x01\r\n", "entries.csv:2: name: A\\x01 holds a control character"},
      {"name,aux_text\r\nA,\t\r\n", "entries.csv:2: aux_text: \\x09 holds a control character"},
      // The glyph of a line end is taken in a record's column but not in a memo.
      {"name,memo\r\nA\xE2\x97\x99,x\xE2\x97\x99y\r\n",
       "entries.csv:2: memo: x\xE2\x97\x99y holds a character the memo file cannot hold"},
      {"name\r\n\xE2\x82\xAC 5\r\n", "entries.csv:2: name: \xE2\x82\xAC is not in code page 437"},
      {"name\r\nCaf\xE9\r\n", "entries.csv:2: name: is not UTF-8 text"},
      {"number,name\r\n7,A\r\n\r\n7,B\r\n", "entries.csv:4: number: entry 7 is given twice (also on line 2)"},
      {"number,name\r\n101,A\r\n", "entries.csv:2: number: 101 is not an entry number (1 to 100)"},
      {"number,name\r\n07,A\r\n", "entries.csv:2: number: 07 is not an entry number (1 to 100)"},
      // The number as the file spells it (a no-break space), not as code page 437 holds it.
      {"number,name\r\n1\xC2\xA0,A\r\n", "entries.csv:2: number: 1\xC2\xA0 is not an entry number (1 to 100)"},
      {"name,speed\r\n", "entries.csv:1: unknown column \"speed\""},
      {"Name,NAME\r\n", "entries.csv:1: column name named twice"},  // any letter case
      {"n\xE7me\r\n", "entries.csv:1: unknown column \"n\\xE7me\""},
      {"name,phone,name\r\n", "entries.csv:1: column name named twice"},
      {"phone\r\n555\r\n", "entries.csv:1: the header names no name column"},
      {"", "entries.csv: no header row"},
      {"name,phone\r\nA,1,2\r\n", "entries.csv:2: more fields than the header's 2"},
      {"name,phone\r\nA\r\n", "entries.csv:2: 1 field where the header has 2"},
      {"name,phone\r\nA,\"555\r\n", "entries.csv:2: phone: a quote left open"},
      {"name,phone\r\nA,5\"55\r\n",
       "entries.csv:2: phone: a quote inside a field that is not quoted whole, or after its "
       "closing quote"},
      {"name,phone\r\nA,\"555\" x\r\n",
       "entries.csv:2: phone: a quote inside a field that is not quoted whole, or after its "
       "closing quote"},
      {"name\r\nA\r\nB\r\nC\r\n", "entries.csv:4: no empty entry is left for this row"},
      {"name,memo\r\nA,\"" + std::string(70000, 'm'), "entries.csv:2: memo: a field of more than 65536 bytes"},
  };
  // Entries 1-97 in use, 98 and 99 empty, 100 in use: two rows without a number fit.
  std::vector<std::string> lines;
  for (int n = 1; n <= 100; n++)
    lines.push_back(n == 98 || n == 99 ? fon_empty_line() : fon_line("BBS " + std::to_string(n)));
  const std::string fon = directory_of(lines, "");
  const std::string mem = "5:five\r\n";
  Directory d(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    d.write(fon, mem);
    write_file(path("entries.csv"), c.csv);
    ProgramRun r = qvphone({"--import", "entries.csv", "qv.fon"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qvphone: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
    Files after = d.read();
    EXPECT_TRUE(after.fon == fon && after.mem == mem) << "a file was touched";
  }
  ProgramRun missing = qvphone({"--import", "none.csv", "qv.fon"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "qvphone: none.csv: No such file or directory\n");
  write_file(path("entries.csv"), "name\r\nA\r\n");
  ProgramRun no_directory = qvphone({"--import", "entries.csv", "none.fon"});
  EXPECT_EQ(no_directory.status, 2);
  EXPECT_EQ(no_directory.err.rfind("qvphone: Cannot open phone directory: none.fon", 0), 0u) << no_directory.err;
}

// A CR alone, an LF and a CR LF each end a line, so the fault is named on its line
// whatever line ends the file was saved with; a blank line counts too.
TEST_F(FonCsv, LineNumbersCountEveryKindOfLineEnd) {
  Directory d(dir);
  d.write(directory_of({}, fon_empty_line()), "");
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const std::string csv =
        "name,memo,baud" + end + "A,x,2400" + end + end + "B,\"y\",2400" + end + "C,y,12345" + end;
    write_file(path("entries.csv"), csv);
    ProgramRun r = qvphone({"--import", "entries.csv", "qv.fon"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qvphone: entries.csv:5: baud: 12345 is not a speed\n");
  }
}

// Export then import gives the directory's fields back byte for byte over any other
// directory, whose columns outside the fields (84 and 94) stay its own, and the memo
// file as a save writes it; export then import over the same directory changes nothing.
// The text fields hold control codes (exported as their glyphs) and the columns outside
// the fields any byte.
TEST_F(FonCsv, RoundTripOverRandomDirectories) {
  std::mt19937 rng(2024);
  Directory d(dir);
  for (int round = 0; round < 12; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string fon, mem, other;
    for (int n = 1; n <= FON_RECORDS; n++) {
      fon += fon_random_record(rng, true);
      std::string memo = round % 4 == 3 ? "" : fon_random_memo(rng, true);
      if (!memo.empty()) mem += std::to_string(n) + ":" + memo + "\r\n";
    }
    for (int n = 1; n <= FON_RECORDS; n++) other += fon_random_record(rng, true);
    d.write(fon, mem);
    ProgramRun all = qvphone({"--export", "--all", "qv.fon"});
    ASSERT_EQ(all.status, 0) << all.err;
    ProgramRun some = qvphone({"--export", "qv.fon"});
    ASSERT_EQ(some.status, 0) << some.err;
    write_file(path("all.csv"), all.out);
    write_file(path("some.csv"), some.out);

    for (const char* csv : {"some.csv", "all.csv"}) {
      SCOPED_TRACE(csv);
      struct stat before {};
      stat(path("qv.fon").c_str(), &before);
      ProgramRun same = qvphone({"--import", csv, "qv.fon"});
      ASSERT_EQ(same.status, 0) << same.err;
      EXPECT_NE(same.out.find(", nothing changed"), std::string::npos) << same.out;
      struct stat after {};
      stat(path("qv.fon").c_str(), &after);
      EXPECT_EQ(after.st_ino, before.st_ino) << "the directory was replaced";
      Files unchanged = d.read();
      EXPECT_TRUE(unchanged.fon == fon) << "the directory changed";
      EXPECT_EQ(unchanged.mem, mem.empty() ? "(none)" : mem);
    }

    // Over another directory (shorter than a whole one the second time, the rest read
    // as empty entries) with memos of its own.
    std::string base = round % 2 ? other : other.substr(0, 44 * FON_RECORD_SIZE);
    d.write(base, "9:other memo\r\n100:more\r\n");
    ProgramRun back = qvphone({"--import", "all.csv", "qv.fon"});
    ASSERT_EQ(back.status, 0) << back.err;
    Files rebuilt = d.read();
    std::string expected = fon;
    for (int n = 0; n < FON_RECORDS; n++) {
      bool held = static_cast<size_t>(n + 1) * FON_RECORD_SIZE <= base.size();
      for (int column : {84, 94}) expected[n * FON_RECORD_SIZE + column] = held ? base[n * FON_RECORD_SIZE + column] : ' ';
    }
    ASSERT_TRUE(rebuilt.fon == expected) << "the directory was not rebuilt";
    EXPECT_EQ(rebuilt.mem, mem);
  }
}

// A row that empties an entry gives it the values of an empty entry in every field it
// does not give (its line settings and the columns outside the fields kept), and so
// does a row without a number that takes an empty entry: nothing of the board that was
// there comes back. The header's names are taken in any letter case.
TEST_F(FonCsv, AnEmptiedEntryKeepsNothingOfItsBoard) {
  std::string old_board = fon_line("Old Board", "555-0100", " 19200E71 ", "   42", "  03-07-94", "2G3");
  old_board.replace(30, 5, "stale");  // aux_text
  old_board.replace(85, 4, "XQXQ");   // term_options
  old_board[84] = '#';
  const std::string fon = directory_of({fon_line("Keep"), fon_line("Keep too"), old_board}, fon_line("Other"));
  Directory d(dir);
  d.write(fon, "3:old memo\r\n");
  write_file(path("clear.csv"), "Number,NAME\r\n3,-----------------------------\r\n");
  ProgramRun cleared = qvphone({"--import", "clear.csv", "qv.fon"});
  ASSERT_EQ(cleared.status, 0) << cleared.err;
  std::string empty = fon_empty_line();
  empty.replace(75, 10, old_board.substr(75, 10));  // the line settings stay
  empty.replace(89, 3, old_board.substr(89, 3));
  empty[84] = '#';
  Files after = d.read();
  EXPECT_EQ(after.fon.substr(2 * FON_RECORD_SIZE, FON_RECORD_SIZE), empty);
  EXPECT_EQ(after.mem, "");

  // A new board without a number lands in the emptied entry and inherits nothing; the
  // names of the header in capitals.
  std::string half_cleared = fon;
  half_cleared.replace(2 * FON_RECORD_SIZE, 29, std::string(29, '-'));  // a name emptied by hand
  d.write(half_cleared, "3:old memo\r\n");
  write_file(path("new.csv"), "Name,Phone\r\nBrand New Board,555-0199\r\n");
  ProgramRun added = qvphone({"--import", "new.csv", "qv.fon"});
  ASSERT_EQ(added.status, 0) << added.err;
  std::string expected = empty;
  expected.replace(0, 30, fon_col("Brand New Board", 30));
  expected.replace(60, 15, fon_col("555-0199", 15));
  after = d.read();
  EXPECT_EQ(after.fon.substr(2 * FON_RECORD_SIZE, FON_RECORD_SIZE), expected);
  EXPECT_EQ(after.fon.substr(0, 2 * FON_RECORD_SIZE), fon.substr(0, 2 * FON_RECORD_SIZE));
  EXPECT_EQ(after.mem, "");
}

// The table of the entries in use, cut to the width given.
TEST_F(FonCsv, ListShowsTheEntriesInUse) {
  Directory d(dir);
  d.write(directory_of(awkward_lines(), fon_empty_line()), "1:not listed\r\n");
  ProgramRun r = qvphone({"--list", "qv.fon"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "# Name             Phone    Line       Pfx Pro COM Calls Last call\n"
            "1 Caf\xC3\xA9, \"Ink\" & Co 555-0100 19200 E71  2   G   3      12 1994-03-07\n"
            "2   Lead blanks             2400 N81   1   Z   1       0\n"
            "4 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Box \xE2\x95\x91\xE2\x95\x9A\xE2\x95\x9D"
            "      555-0104 119200 N82 4   2   1   99999 2079-12-31\n");

  // Narrower: the names are cut, with a marker, and nothing else moves.
  int saved = dup(1);
  ASSERT_EQ(freopen(path("list.txt").c_str(), "w", stdout), stdout);
  int status = qvphone_list(path("qv.fon").c_str(), 60);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(status, QVPHONE_EXIT_OK);
  EXPECT_EQ(read_file(path("list.txt")),
            "# Name      Phone    Line       Pfx Pro COM Calls Last call\n"
            "1 Caf\xC3\xA9, \"I\xE2\x80\xA6 555-0100 19200 E71  2   G   3      12 1994-03-07\n"
            "2   Lead b\xE2\x80\xA6          2400 N81   1   Z   1       0\n"
            "4 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Box \xE2\x80\xA6 555-0104 119200 N82 4   2   1   99999 "
            "2079-12-31\n");
}

// Output that cannot be written (a full disk) is a failure, not a short file.
TEST_F(FonCsv, OutputThatCannotBeWrittenFails) {
  Directory d(dir);
  d.write(directory_of(awkward_lines(), fon_empty_line()), "");
  for (const char* form : {"--list", "--export"}) {
    ProgramRun r = run_program_with("qvphone", {form, "qv.fon"}, "", dir.string(), [] {
      int full = open("/dev/full", O_WRONLY);
      if (full >= 0) dup2(full, 1);
    });
    EXPECT_EQ(r.status, 1) << form;
    EXPECT_EQ(r.err, "qvphone: standard output: No space left on device\n") << form;
  }
}

TEST_F(FonCsv, OptionsGoTogetherOnlyAsTheyShould) {
  Directory d(dir);
  d.write(directory_of({}, fon_empty_line()), "");
  const std::vector<std::string> wrong[] = {
      {"--list", "--export", "qv.fon"},
      {"--all", "qv.fon"},
      {"--all", "--list", "qv.fon"},
      {"--export"},
      {"--list", "qv.fon", "other.fon"},
      {"--import"},
  };
  for (const auto& args : wrong) {
    ProgramRun r = qvphone(args);
    EXPECT_EQ(r.status, 1) << args[0] << " " << args.size();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Try 'qvphone --help' for more information."), std::string::npos) << r.err;
  }
  ProgramRun help = qvphone({"--help"});
  for (const char* word : {"--list", "--export", "--all", "--import CSV_FILE", "qvphone --import bbs.csv qv.fon"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

}  // namespace
