// qvinstall --get and --set as a script runs them: what each prints where, what --set
// saves, and what it refuses without touching a file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/programs/run_program.h"

namespace {

// A missing file reads as an empty string, so a file that should exist shows up as a wrong size or
// content.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string sample(const char* name) { return read_file(std::string(QV_SOURCE_DIR) + "/examples/" + name); }

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Joins lines, each ended by CR LF.
std::string dos_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Each test has a fresh folder, and the programs run inside it: that is why arguments and messages
// carry bare names such as qv.cfg, while the test reaches the same files through path().
class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qvscript-test.XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  ProgramRun qvinstall(const std::vector<std::string>& args) { return run_program("qvinstall", args, "", dir_); }
  // The names are sorted because a directory iterator gives them in no fixed order. Folders are
  // listed but not entered. Comparing the whole list also catches a file left behind that no test
  // names. An empty folder gives an empty string.
  std::string listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : " ") + n;
    return all;
  }
  std::string dir_;
};

TEST_F(Script, GetPrintsEverySettingLineOfTheSampleInFileOrder) {
  write_file(path("qv.cfg"), sample("qv.cfg"));
  ProgramRun r = qvinstall({"--get"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Port=2\nBaud=19200\nParity=N\nData=8\nStop=1\nPrefix=2\n"
            "DialPrefix1=ATDP\nDialPrefix2=ATDT\nDialPrefix3=\"ATX3DT 0,\"\n"
            "DialPrefix4=\"ATDT 9,W\"\nProtocol=Z\nVideoType=Color\nVideoHeight=25\n"
            "ScrollBar=On\nMouseType=MSMouse\nMousePort=1\nMouseAcc=Off\nMenuBar=112,31\n"
            "Menu=31,23,95\nHelp=32,32,32,79\nDial=0,1,53,-3,27,19,31,Off\n"
            "Terminal=0,/2-1,78,+1/2-2,15,2,11,48,Off\nEdit=1,2,72,/2,10,2,32,23,79,On\n"
            "View=3,5,72,/2,10,2,32,23,79,Off\nBack=5,5,72,/2,10,2,32,23,79,Off\n"
            "Macro=61,1,17,21,48,48,Off\nOption=49,49,19\n");
  // Reading must leave the file as it was, byte for byte, and put nothing beside it.
  EXPECT_EQ(read_file(path("qv.cfg")), sample("qv.cfg"));
  EXPECT_EQ(listing(), "qv.cfg");
}

// Every key twice, the second line of each winning: both lines show the value in
// force, each under its own spelling of the key.
TEST_F(Script, GetShowsTheValueInForceOnEveryLineOfAKey) {
  // Each row holds a key, the value on its first line, the value on its second, and what --get
  // prints for both. The last two differ where the reader brings a value into its own form: ymodem
  // becomes Y, unquoted AtDt becomes atdt, and the first four items of the terminal list come out
  // as 0,/2-1,78,+1/2-2 though the line says 0,0,0,0.
  const struct {
    const char* key;
    const char* first;
    const char* second;
    const char* shown;
  } keys[] = {
      {"scrollbar", "off", "On", "On"},
      {"prefix", "3", "4", "4"},
      {"dialprefix1", "ATX", "\"AT X\"", "\"AT X\""},
      {"dialprefix2", "\"A\"", "\"a%b\"", "\"a%b\""},
      {"dialprefix3", "\"Q\"", "AtDt", "atdt"},
      {"dialprefix4", "x", "\"q``r`\"s\"", "\"q``r`\"s\""},
      {"protocol", "x", "ymodem", "Y"},
      {"port", "3", "4", "4"},
      {"baud", "2400", "57600", "57600"},
      {"parity", "o", "even", "E"},
      {"data", "8", "7", "7"},
      {"stop", "1", "2", "2"},
      {"videotype", "color", "b&w", "B&W"},
      {"videoheight", "43", "50", "50"},
      {"mousetype", "mousesys", "msmouse", "MSMouse"},
      {"mouseport", "1", "2", "2"},
      {"mouseacc", "off", "on", "On"},
      {"menubar", "1,2", "3,4", "3,4"},
      {"menu", "5,6,7", "8,9,10", "8,9,10"},
      {"help", "1,1,1,1", "1,2,3,4", "1,2,3,4"},
      {"dial", "0,1,53,-3,1,1,1,Off", "0,1,53,-3,1,2,3,on", "0,1,53,-3,1,2,3,On"},
      {"terminal", "0,0,0,0,1,1,1,1,Off", "0,0,0,0,1,2,3,4,On", "0,/2-1,78,+1/2-2,1,2,3,4,On"},
      {"edit", "1,2,72,/2,1,1,1,1,1,Off", "1,2,72,/2,1,2,3,4,5,On", "1,2,72,/2,1,2,3,4,5,On"},
      {"view", "3,5,72,/2,1,1,1,1,1,Off", "3,5,72,/2,5,4,3,2,1,On", "3,5,72,/2,5,4,3,2,1,On"},
      {"back", "5,5,72,/2,1,1,1,1,1,On", "5,5,72,/2,9,8,7,6,5,Off", "5,5,72,/2,9,8,7,6,5,Off"},
      {"macro", "61,1,17,21,1,1,Off", "61,1,17,21,7,8,On", "61,1,17,21,7,8,On"},
      {"option", "1,1,1", "2,3,4", "2,3,4"},
      {"dirquorvane", "a\\", "\"c:\\my dir\\\"", "\"c:\\my dir\\\""},
  };
  // All the first lines are written before all the second ones, so the two lines of a key are
  // never neighbours and the later one must win across the other keys between them.
  std::string file = "% every key twice\r\n", expected_first, expected_second;
  for (const auto& k : keys) file += std::string(k.key) + "=" + k.first + "\r\n";
  file += "\r\n";
  for (const auto& k : keys) {
    std::string upper = k.key;
    // toupper takes only values of an unsigned char or EOF, hence the inner cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The second line is indented, in capitals, with blanks around the equals sign and a comment
    // after the value; of these only the capitals may reach the output. "  SCROLLBAR = On   % the
    // last" prints as SCROLLBAR=On. The quoted "a%b" shows that a percent sign inside quotes
    // starts no comment.
    file += "  " + upper + " = " + k.second + "   % the last\r\n";
    // The first line is expected with the value of the second: prefix=3 prints as prefix=4.
    expected_first += std::string(k.key) + "=" + k.shown + "\n";
    expected_second += upper + "=" + k.shown + "\n";
  }
  write_file(path("twice.cfg"), file);
  ProgramRun r = qvinstall({"--get", "twice.cfg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected_first + expected_second);
  EXPECT_EQ(read_file(path("twice.cfg")), file);
  EXPECT_EQ(listing(), "twice.cfg");
}

// The screens refuse a terminal they cannot drive; --get and --set need none.
TEST_F(Script, GetAndSetNeedNoTerminal) {
  write_file(path("qv.cfg"), "baud=2400 % modem\r\n");
  auto no_terminal = [] { unsetenv("TERM"); };
  ProgramRun get = run_program_with("qvinstall", {"--get"}, "", dir_, no_terminal);
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "baud=2400\n");
  ProgramRun set = run_program_with("qvinstall", {"--set", "baud=9600"}, "", dir_, no_terminal);
  EXPECT_EQ(set.status, 0) << set.err;
  // Only the value is replaced; the comment behind it stays in its column, since 2400 and 9600 are
  // equally long.
  EXPECT_EQ(read_file(path("qv.cfg")), "baud=9600 % modem\r\n");
}

TEST_F(Script, GetOfAMissingFileSaysSoOnStandardError) {
  // A word that is no key and no file is refused as such, not opened as a configuration.
  ProgramRun r = qvinstall({"--get", "nothere.cfg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "qvinstall: --get nothere.cfg: no setting of qv.cfg and no file of that name\n");
  // The default configuration missing is what it always was.
  r = qvinstall({"--get", "baud"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qvinstall: Cannot open configuration file: qv.cfg: No such file or directory\n");
  // Neither refusal may create the file it could not find.
  EXPECT_EQ(listing(), "");
}

// Named keys print in the order asked, under the file's spelling of their first line;
// a key the file lacks is told and makes the status 1, the others still print.
TEST_F(Script, GetPrintsTheKeysAskedFor) {
  write_file(path("qv.cfg"), sample("qv.cfg"));
  // The file name may stand among the keys: qv.cfg is no setting, so it is taken as the file, and
  // Edit after it is still a key.
  ProgramRun r = qvinstall({"--get", "parity", "BAUD", "qv.cfg", "Edit"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Parity=N\nBaud=19200\nEdit=1,2,72,/2,10,2,32,23,79,On\n");
  EXPECT_EQ(r.err, "");
  write_file(path("short.cfg"), "port=3\r\n");
  r = qvinstall({"--get", "baud", "port", "short.cfg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "port=3\n");
  EXPECT_EQ(r.err, "qvinstall: short.cfg has no baud line\n");
}

// A line whose value the reader does not take as written is printed as read, with a
// note on standard error; a value taken in another spelling gets none.
TEST_F(Script, GetNotesTheValuesReadOtherwiseThanWritten) {
  // The first four lines hold values that are not offered and get a note each. None, yes and
  // Zmodem are other spellings of N, On and Z and get none. The notes give the line's number in
  // the file, so the order of these lines matters to the text expected below.
  write_file(path("qv.cfg"), dos_lines({"Port = COM2   % modem", "Baud = 14400", "Data = 6",
                                        "Protocol = Kermit", "Parity = None", "ScrollBar = yes",
                                        "Protocol = Zmodem", "VideoHeight = 43"}));
  ProgramRun r = qvinstall({"--get"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Port=0\nBaud=1200\nData=8\nProtocol=Z\nParity=N\nScrollBar=On\nProtocol=Z\nVideoHeight=43\n");
  EXPECT_EQ(r.err,
            "qvinstall: qv.cfg:1: Port = COM2 is not a COM port qvinstall offers: read as 0\n"
            "qvinstall: qv.cfg:2: Baud = 14400 is not a speed qvinstall offers: read as 1200\n"
            "qvinstall: qv.cfg:3: Data = 6 is not a number of data bits qvinstall offers: read as 8\n"
            "qvinstall: qv.cfg:4: Protocol = Kermit is not a protocol qvinstall offers: read as Z\n");
  // Asking for one key also limits the notes to it: the lines for Port, Data and Protocol are
  // passed over in silence.
  r = qvinstall({"--get", "baud"});
  EXPECT_EQ(r.out, "Baud=1200\n");
  EXPECT_EQ(r.err, "qvinstall: qv.cfg:2: Baud = 14400 is not a speed qvinstall offers: read as 1200\n");
}

// The configuration of the --set tests: most keys, some with comments; no dial line.
const std::vector<std::string> BASE = {
    "% modem",
    "Baud        = 19200    % fast modem",
    "  Port = 2   % modem line",
    "Parity=N",
    "Data=8",
    "Stop=1",
    "Prefix=1",
    "Protocol=S",
    "VideoType=Default",
    "VideoHeight=25",
    "ScrollBar=On",
    "MouseType=None",
    "MousePort=2",
    "MouseAcc=Off",
    "Menu=31,23,95",
    "Edit = 1,2,72,/2,10,2,32,23,79,Off % edit window",
    "DialPrefix1=\"ATDP\"",
};

// The list is taken by value, so BASE itself stays unchanged and calls can be nested to change
// several lines. The index counts from 0: 1 is the Baud line, 15 the Edit line. A line put into
// BASE moves the indexes of the cases that use the lines after it.
std::vector<std::string> with(std::vector<std::string> lines, size_t index, const std::string& line) {
  lines[index] = line;
  return lines;
}

// Each word gets a --set of its own: Baud=9600 and Parity=E become --set Baud=9600 --set Parity=E.
std::vector<std::string> set_words(const std::vector<std::string>& words) {
  std::vector<std::string> args;
  for (const std::string& w : words) args.insert(args.end(), {"--set", w});
  return args;
}

TEST_F(Script, SetChangesTheValueOfTheLineAndStampsThePhoneDirectory) {
  // A new value takes the place of the old one and the comment keeps its column: 19200 and four
  // blanks become 9600 and five. Menu labels are accepted but saved in the file's short form, so
  // "COM 4" is written as 4 and "Batch Ymodem" as B. When a key is given twice, the last word
  // counts: baud=2400, then BAUD = 1200, saves 1200.
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> saved;
  } cases[] = {
      {{"Baud=9600"}, with(BASE, 1, "Baud        = 9600     % fast modem")},
      {{"Baud=9600", "Parity=E"},
       with(with(BASE, 1, "Baud        = 9600     % fast modem"), 3, "Parity=E")},
      {{"baud=2400", "BAUD = 1200"}, with(BASE, 1, "Baud        = 1200     % fast modem")},
      {{"\"port\"=4"}, with(BASE, 2, "  Port = 4   % modem line")},
      {{"parity=even"}, with(BASE, 3, "Parity=E")},
      {{"protocol=zmodem"}, with(BASE, 7, "Protocol=Z")},
      {{"protocol=Ymodem-G"}, with(BASE, 7, "Protocol=G")},
      {{"protocol = Batch Ymodem"}, with(BASE, 7, "Protocol=B")},
      {{"videotype=b&w"}, with(BASE, 8, "VideoType=B&W")},
      {{"videotype=Black & White"}, with(BASE, 8, "VideoType=B&W")},
      {{"port=COM 4"}, with(BASE, 2, "  Port = 4   % modem line")},
      {{"mousetype=MS Mouse"}, with(BASE, 11, "MouseType=MSMouse")},
      {{"videoheight=\"35 EGA\""}, with(BASE, 9, "VideoHeight=35")},
      {{"videoheight=43"}, with(BASE, 9, "VideoHeight=43")},
      {{"scrollbar=OFF"}, with(BASE, 10, "ScrollBar=Off")},
      {{"mousetype=mousesys", "mouseport=1"},
       with(with(BASE, 11, "MouseType=Mousesys"), 12, "MousePort=1")},
      {{"Menu=68,23,95"}, with(BASE, 14, "Menu=68,23,95")},
      {{"edit = 1, 2, 72, /2, 10, 2, 49, 23, 79, on"},
       with(BASE, 15, "Edit = 1,2,72,/2,10,2,49,23,79,On  % edit window")},
      {{"prefix=4", "data=7", "stop=2"},
       with(with(with(BASE, 6, "Prefix=4"), 4, "Data=7"), 5, "Stop=2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // Without this, every case after the first would find the directory made by the one before,
    // and the message would not say that it was created.
    std::filesystem::remove(path("qv.fon"));
    write_file(path("qv.cfg"), dos_lines(BASE));
    ProgramRun r = qvinstall(set_words(c.words));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "qvinstall: saved qv.cfg and created qv.fon: 100 empty entries\n");
    EXPECT_EQ(read_file(path("qv.cfg")), dos_lines(c.saved));
    // 100 entries of 112 bytes each make 11200.
    EXPECT_EQ(read_file(path("qv.fon")).size(), 11200u);
    EXPECT_EQ(listing(), "qv.cfg qv.fon");
  }
}

TEST_F(Script, SetRefusesWhatTheFileOrTheMenusCannotHoldAndTouchesNoFile) {
  // The refusals list every value taken, in menu order, with the menu's label in brackets where it
  // differs from the value. These texts are shared by the cases below.
  const std::string speeds = "300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200";
  const std::string ports = "1 (COM 1), 2 (COM 2), 3 (COM 3), 4 (COM 4), 5 (COM 5), 6 (COM 6), "
                            "7 (COM 7), 8 (COM 8)";
  const std::string protocols =
      "Z (Zmodem), S (SEAlink), T (Telink), Y (Ymodem), G (Ymodem-G), B (Batch Ymodem), "
      "X (Xmodem), M (Modem7), R (Relaxed Xmodem), C (CIS Quick B), 1 (External 1), "
      "2 (External 2)";
  // Some words are refused although part of them could be used. Baud=9600% is no speed with a
  // comment after it. Menu=31,23 lacks a number, and the refusal shows what a save would have made
  // of it. The Edit list has 70 where the window's position needs 72. Baud= with 80 zeros is 85
  // characters long, over the 79 of a line.
  const struct {
    std::vector<std::string> words;
    std::string why;  // of the last word
  } cases[] = {
      {{"Baud9600"}, "not KEY=VALUE"},
      {{"Bawd=9600"}, "'bawd' is not a setting of qv.cfg"},
      {{"% x=1"}, "'% x=1' is not a setting of qv.cfg"},
      {{"\"Port\"=4"}, "'Port' is not a setting of qv.cfg"},  // quotes keep the case
      {{"DialPrefix1=ATDT"}, "a save never rewrites the dial prefix lines; edit them in the file"},
      {{"dirquorvane=c:\\"}, "a save never rewrites the dirquorvane line; edit it in the file"},
      {{"dial=0,1,53,-3,27,19,31,On"}, "qv.cfg has no dial line, and a save adds none"},
      // Any word that is neither the file's form nor a menu's label, with what is taken.
      {{"Baud=9601"}, "not a speed: " + speeds},
      {{"Baud=119200"}, "not a speed: " + speeds},
      {{"Baud=9600 fast"}, "not a speed: " + speeds},
      {{"Baud=9600%"}, "not a speed: " + speeds},
      {{"Parity=x"}, "not a parity: N (None), O (Odd), E (Even)"},
      {{"Parity=Noodle"}, "not a parity: N (None), O (Odd), E (Even)"},
      {{"protocol=Gopher"}, "not a protocol: " + protocols},
      {{"protocol=q"}, "not a protocol: " + protocols},
      {{"data=9"}, "not a number of data bits: 7, 8"},
      {{"port=0"}, "not a COM port: " + ports},
      {{"port=COM2x"}, "not a COM port: " + ports},
      {{"prefix=5"}, "not a dial prefix number: 1, 2, 3, 4"},
      {{"videoheight=24"},
       "not a video height: 25 (25 Standard), 26 (26 CGA,EGA), 27 (27 CGA), 28 (28 CGA), "
       "29 (29 CGA), 30 (30 CGA), 31 (31 CGA), 32 (32 CGA), 35 (35 EGA), 43 (43 EGA), 50 (50 VGA)"},
      {{"videotype=Mono"}, "not a video type: Default, Color, B&W (Black & White)"},
      {{"videotype=colour"}, "not a video type: Default, Color, B&W (Black & White)"},
      {{"mousetype=Logitech"}, "not a mouse type: None, Mousesys (Mouse System), MSMouse"},
      {{"mouseport=0"}, "not a mouse port: 1 (COM 1), 2 (COM 2)"},
      {{"scrollbar=no"}, "not an on/off value: On, Off"},
      {{"Menu=31,23"}, "a save would write menu=31,23,25; give the value as the file holds it"},
      {{"Menu=300,23,95"}, "colour 300 lies outside 0-255"},
      {{"Edit=1,2,70,/2,10,2,32,23,79,On"},
       "the list must begin with the window's position 1,2,72,/2, as the file's does"},
      {{"Baud=" + std::string(80, '0')}, "longer than a line of qv.cfg (79 characters)"},
      // An accepted word before a refused one is not saved either.
      {{"Baud=9600", "Bawd=1"}, "'bawd' is not a setting of qv.cfg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // Both files are written anew for each case, so one case cannot hide or cause a change in the
    // next.
    write_file(path("qv.cfg"), dos_lines(BASE));
    write_file(path("qv.fon"), sample("qv.fon"));
    ProgramRun r = qvinstall(set_words(c.words));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The refused word stands last in every case, which is why the message is built from
    // words.back().
    EXPECT_EQ(r.err, "qvinstall: --set " + c.words.back() + ": " + c.why + "\n");
    // This holds also for the case whose first word, Baud=9600, is acceptable: all the words must
    // pass before anything is saved.
    EXPECT_EQ(read_file(path("qv.cfg")), dos_lines(BASE));
    EXPECT_EQ(read_file(path("qv.fon")), sample("qv.fon"));
    EXPECT_EQ(listing(), "qv.cfg qv.fon");
  }
}

// Asking for the value in force changes nothing, in any spelling, and writes neither
// file; asking for it over a line the reader could not take rewrites that line and
// stamps the setting, so that the file and the directory say the same.
TEST_F(Script, SetOfTheValueInForceWritesNothing) {
  // BASE already holds each of these values: None is its N, and on is its On.
  for (const char* word : {"Baud=19200", "Parity=None", "parity=n", "ScrollBar=on", "Menu=31,23,95"}) {
    SCOPED_TRACE(word);
    write_file(path("qv.cfg"), dos_lines(BASE));
    write_file(path("qv.fon"), sample("qv.fon"));
    ProgramRun r = qvinstall({"--set", word});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "qvinstall: nothing changed\n");
    EXPECT_EQ(read_file(path("qv.cfg")), dos_lines(BASE));
    EXPECT_EQ(read_file(path("qv.fon")), sample("qv.fon"));
  }
  // 14400 is not offered and is read as 1200, so the value asked for is already in force, yet the
  // line does not say so. The save must therefore write. The comment keeps its column here too:
  // 14400 and two blanks become 1200 and three.
  write_file(path("qv.cfg"), dos_lines(with(BASE, 1, "Baud = 14400  % not in the menu")));
  ProgramRun r = qvinstall({"--set", "Baud=1200"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(path("qv.cfg")), dos_lines(with(BASE, 1, "Baud = 1200   % not in the menu")));
  // The directory on disk is still the sample written in the last round of the loop above, so the
  // sample serves as the state before the save.
  const std::string old_fon = sample("qv.fon"), fon = read_file(path("qv.fon"));
  // The sizes must agree before the loop cuts out records, as substr throws when it starts past
  // the end.
  ASSERT_EQ(fon.size(), old_fon.size());
  for (size_t i = 0; i < 100; ++i) {
    // The speed takes 6 characters from offset 75 of a record, padded on the left with blanks. For
    // entry 2, which starts at byte 112, that is bytes 187 to 192. The rest of each record must be
    // as before.
    std::string expected = old_fon.substr(i * 112, 112).replace(75, 6, "  1200");
    EXPECT_EQ(fon.substr(i * 112, 112), expected) << "entry " << i + 1;
  }
}

// The text of a DOS text file as a reader sees it: CR LF as LF.
std::string text_of(const std::string& bytes) {
  std::string t;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before an LF is dropped. A lone CR, or one that is the last byte, stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    t += bytes[i];
  }
  return t;
}

// What the directory's line settings changed from and to: "qv.fon: baud 19200 -> 9600
// in 3 entries" for each field and pair of values, fields in record order, pairs in
// the order of the first entry that has them.
std::string directory_changes(const std::string& before, const std::string& after) {
  // The offsets count from 0 within a record of 112 bytes and must agree with its layout. The
  // order of the rows is the order of the lines in the result.
  const struct {
    const char* name;
    int at, width;
  } fields[] = {{"baud", 75, 6}, {"parity", 81, 1},   {"data_bits", 82, 1}, {"stop_bits", 83, 1},
                {"prefix", 89, 1}, {"protocol", 90, 1}, {"port", 91, 1}};
  std::string lines;
  for (const auto& f : fields) {
    // A list searched from the front, not a map: a map would sort the pairs, while the output
    // needs them in the order in which they first occur.
    std::vector<std::pair<std::string, int>> pairs;
    for (int n = 0; n < 100; ++n) {
      auto value = [&](const std::string& fon) {
        std::string v = fon.substr(n * 112 + f.at, f.width);
        // The leading blanks that pad a value are cut off, so "  1200" shows as 1200.
        return v.substr(v.find_first_not_of(' '));
      };
      std::string pair = value(before) + " -> " + value(after);
      // An entry that already had the new value is not counted, so a field that changes nowhere
      // gives no line.
      if (value(before) == value(after)) continue;
      auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == pair; });
      if (it == pairs.end()) pairs.push_back({pair, 1}); else ++it->second;
    }
    for (const auto& [pair, count] : pairs) {
      lines += std::string("qv.fon: ") + f.name + " " + pair + " in " + std::to_string(count) +
               (count == 1 ? " entry\n" : " entries\n");
    }
  }
  return lines;
}

// --dry-run writes nothing and shows what the same --set then does: the diff that
// diff -u gives of the configuration before and after, and the directory's changes.
TEST_F(Script, DryRunShowsWhatTheSaveThenDoes) {
  // The last case asks for the speed the sample already has. Both the diff and the list of
  // directory changes are then empty, and the program must say that nothing would change.
  const std::vector<std::vector<std::string>> cases = {
      {"Baud=9600", "Parity=E", "Protocol=Ymodem-G"},
      {"Port=3", "MouseAcc=On", "Option=1,2,3"},
      {"VideoHeight=43"},
      {"Baud=19200"},
  };
  for (const auto& words : cases) {
    SCOPED_TRACE(testing::PrintToString(words));
    write_file(path("qv.cfg"), sample("qv.cfg"));
    write_file(path("qv.fon"), sample("qv.fon"));
    std::vector<std::string> args = set_words(words);
    args.push_back("--dry-run");
    // The dry run comes first and is checked to have left both files alone, so the real save below
    // starts from the same state and its result can be compared with what the dry run showed.
    ProgramRun dry = qvinstall(args);
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(read_file(path("qv.cfg")), sample("qv.cfg"));
    EXPECT_EQ(read_file(path("qv.fon")), sample("qv.fon"));
    EXPECT_EQ(listing(), "qv.cfg qv.fon");

    ProgramRun save = qvinstall(set_words(words));
    ASSERT_EQ(save.status, 0) << save.err;
    // The old text comes from the sample, since the save has already replaced qv.cfg. Both texts
    // are given plain LF ends, so the diff has no CR in its lines.
    write_file(path("old.txt"), text_of(sample("qv.cfg")));
    write_file(path("new.txt"), text_of(read_file(path("qv.cfg"))));
    // The two labels replace the file names and times in the diff's heading; otherwise it would
    // show old.txt, new.txt and times that change with every run.
    std::string command = "cd " + dir_ + " && diff -u --label qv.cfg --label qv.cfg old.txt new.txt";
    std::string expected_diff;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      // The output is read in pieces until fread returns 0, so a diff longer than the buffer is
      // taken whole.
      for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) expected_diff.append(buf, n);
      pclose(p);
    }
    std::string expected = expected_diff + directory_changes(sample("qv.fon"), read_file(path("qv.fon")));
    EXPECT_EQ(dry.out, expected);
    EXPECT_EQ(dry.err, expected.empty() ? "qvinstall: nothing would change\n" : "");
    // The helper files must go before the next round, whose listing expects qv.cfg and qv.fon
    // alone.
    std::filesystem::remove(path("old.txt"));
    std::filesystem::remove(path("new.txt"));
  }
  // A missing directory would be made.
  std::filesystem::remove(path("qv.fon"));
  ProgramRun dry = qvinstall({"--set", "Baud=2400", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  // The diff of the configuration may be printed as well, so the line is searched for, not
  // compared with the whole output.
  EXPECT_NE(dry.out.find("qv.fon: would be created: 100 empty entries\n"), std::string::npos) << dry.out;
  EXPECT_EQ(listing(), "qv.cfg");
  // Without a --set there is nothing to try out, so the option alone is an error.
  ProgramRun alone = qvinstall({"--dry-run"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.err, "qvinstall: --dry-run goes with --set\n");
}

// Where the files went: a qv.fon beside the configuration that is not the one used, and
// a configuration argument that QVCFG overrides, are told; the rules stay as they are.
TEST_F(Script, NotesSayWhichFilesAreUsed) {
  std::filesystem::create_directory(path("qv"));
  std::filesystem::create_directory(path("home"));
  write_file(path("qv/qv.cfg"), "Baud=19200\r\n");
  write_file(path("qv/qv.fon"), sample("qv.fon"));
  write_file(path("home/other.cfg"), "Baud=19200\r\n");
  // The cases build on each other and must run in this order. The first saves to a new qv.fon in
  // home and leaves the one in qv as the sample, so the second still finds its four entries with
  // 9600 and changes the other 96.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--set", "Baud=2400"},
       "qvinstall: the phone directory used is qv.fon; ../qv/qv.fon beside the configuration is not "
       "(give it as the second argument to use it)\n"
       "qvinstall: saved ../qv/qv.cfg and created qv.fon: 100 empty entries\n"},
      {{"--set", "Baud=9600", "other.cfg", "../qv/qv.fon"},
       "qvinstall: QVCFG names the configuration, ../qv/qv.cfg: other.cfg was not used\n"
       "qvinstall: saved ../qv/qv.cfg and ../qv/qv.fon: 96 entries changed\n"},  // 4 had 9600
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // The program runs in home, so ../qv/qv.cfg leads to the folder beside it and a bare qv.fon
    // means the one in home.
    ProgramRun r = run_program_with("qvinstall", c.args, "", path("home"),
                                    [] { setenv("QVCFG", "../qv/qv.cfg", 1); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
  }
  // other.cfg was named in the second case but must stay untouched, since QVCFG took its place.
  EXPECT_EQ(read_file(path("home/other.cfg")), "Baud=19200\r\n");
  EXPECT_EQ(read_file(path("home/qv.fon")).size(), 11200u);
  // The directory beside the configuration, named: nothing to note.
  ProgramRun named = qvinstall({"--set", "Baud=1200", "qv/qv.cfg", "qv/qv.fon"});
  // The second case left 9600 in every entry, so a change to 1200 now counts all 100.
  EXPECT_EQ(named.err, "qvinstall: saved qv/qv.cfg and qv/qv.fon: 100 entries changed\n");
}

TEST_F(Script, SetTakesItsPathsAsTheScreensDo) {
  // The dirquorvane line of b.cfg points to this folder, so a save through b.cfg puts qv.fon in
  // it.
  std::filesystem::create_directory(path("tel"));
  write_file(path("a.cfg"), "port=1\r\n");
  write_file(path("b.cfg"), "port=1\r\ndirquorvane=tel/\r\n");
  // QVCFG wins over CONFIG_FILE; PHONE_DIRECTORY names the phone directory.
  ProgramRun r = run_program_with("qvinstall", {"--set", "port=3", "b.cfg", "x.fon"}, "", dir_,
                                  [] { setenv("QVCFG", "a.cfg", 1); });
  EXPECT_EQ(r.status, 0) << r.err;
  // The change landed in a.cfg although b.cfg was the argument. The directory went to x.fon and
  // not into tel, since a.cfg has no dirquorvane line.
  EXPECT_EQ(read_file(path("a.cfg")), "port=3\r\n");
  EXPECT_EQ(read_file(path("b.cfg")), "port=1\r\ndirquorvane=tel/\r\n");
  EXPECT_EQ(read_file(path("x.fon")).size(), 11200u);
  // A dirquorvane line wins over PHONE_DIRECTORY.
  r = qvinstall({"--set", "port=4", "b.cfg", "y.fon"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(path("b.cfg")), "port=4\r\ndirquorvane=tel/\r\n");
  EXPECT_EQ(read_file(path("tel/qv.fon")).size(), 11200u);
  // There is no y.fon, so the second run did not use that argument. The directory inside tel does
  // not show, because only the top folder is listed.
  EXPECT_EQ(listing(), "a.cfg b.cfg tel x.fon");
}

TEST_F(Script, AFailedSetSaveSaysSoOnStandardError) {
  // The save's own checks come first: a folder in the phone directory's place stops it
  // before either file is written.
  write_file(path("qv.cfg"), "port=1\r\n");
  std::filesystem::create_directory(path("qv.fon"));
  ProgramRun r = qvinstall({"--set", "port=2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // Only the beginning is compared; the reason that follows is left open.
  EXPECT_EQ(r.err.rfind("qvinstall: cannot save qv.fon: ", 0), 0u) << r.err;
  EXPECT_EQ(read_file(path("qv.cfg")), "port=1\r\n");
  // The qv.fon listed here is the folder made above. Nothing else may remain after the failed
  // save.
  EXPECT_EQ(listing(), "qv.cfg qv.fon");

  // With --set, a bare word can only be a path, so the missing file is reported as one that cannot
  // be opened. With --get the same word could also have been a key, and the message differs.
  ProgramRun missing = qvinstall({"--set", "port=2", "nothere.cfg"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "qvinstall: Cannot open configuration file: nothere.cfg: No such file or directory\n");
}

TEST_F(Script, GetAndSetTogetherAreRefused) {
  // The file exists and port=2 is a good value, so the only ground for a refusal is the two
  // options together.
  write_file(path("qv.cfg"), "port=1\r\n");
  ProgramRun r = qvinstall({"--get", "--set", "port=2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "qvinstall: --get and --set cannot be given together\n");
  EXPECT_EQ(read_file(path("qv.cfg")), "port=1\r\n");
  EXPECT_EQ(listing(), "qv.cfg");
}

}  // namespace
