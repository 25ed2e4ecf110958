// Writes a large, realistic usage log for the qvstat benchmark: sessions of one to
// four calls to some sixty BBSes, online periods, transfers in every protocol, the
// odd comment line, CR LF line ends. With --short, a log of short lines (about 35
// bytes): each session one call, Begin, Online, Connect, two transfers, Offline and
// End, as a terminal writes them with short names. Same seed, same file.
//
//   gen_usage_log [--short] <file> <megabytes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Must never be zero: the shifts and exclusive ors would keep it zero, and every draw would then
// give 0.
uint64_t rng_state = 0x9E3779B97F4A7C15ull;

// Gives 0 to n - 1, so n must not be 0. Each draw moves the one shared state on, so adding or
// dropping a draw anywhere changes everything written after it.
uint32_t rnd(uint32_t n) {
  rng_state ^= rng_state << 13;
  rng_state ^= rng_state >> 7;
  rng_state ^= rng_state << 17;
  return static_cast<uint32_t>(rng_state % n);
}

const char* const BBS_WORDS[] = {"Night", "Owl",    "Harbour", "Lights", "Midnight", "Express",
                                 "Blue",  "Wave",   "Castle",  "Rock",   "Data",     "Dungeon",
                                 "Iron",  "Bridge", "Silver",  "Lake",   "Pixel",    "Forge",
                                 "North", "Star",   "Amber",   "Gate",   "Quiet",    "Harbor"};
constexpr int BBS_COUNT = 60;
// Filled by main before the first session. The longest name, such as "Midnight Midnight Node 2",
// takes 25 bytes with its terminator.
char bbs_names[BBS_COUNT][32];

// A letter's repeats are its weight in the draw: Z stands for 6 of the 22 places.
const char PROTOCOLS[] = "ZZZZZZYYYGGBBXXMRCS12T";
const char* const FILES[] = {"NEWFILES.ZIP", "GAMES.ARC", "MAIL.PKT", "REPLY.QWK", "UTILS.LZH",
                             "DOOR.ZIP",     "PICS.GIF",  "SDK.ZIP",  "README.TXT", "NODELIST.ARJ"};
const char* const FOLDERS[] = {"C:\\QV\\DOWNLOAD\\", "C:\\QV\\UPLOAD\\", "D:\\FILES\\NEW\\",
                               "C:\\MAIL\\INBOUND\\"};
const int SPEEDS[] = {1200, 2400, 9600, 14400, 19200};
const char* const LINKS[] = {"", "/ARQ", "/ARQ/V42BIS", "/ARQ/LAPM/V42BIS"};

// The clock of the log: seconds of the day and a calendar day.
struct Clock {
  int32_t sec;
  int year, month, day;
};

int month_days(int y, int m) {
  static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : DAYS[m - 1];
}

// Carries whole days into the date one at a time; seconds must not be negative. For example, 20
// seconds after 23:59:50 on 28 February 1996 gives second 10 of the 29th, a leap day.
void advance(Clock* c, int32_t seconds) {
  c->sec += seconds;
  while (c->sec >= 86400) {
    c->sec -= 86400;
    if (++c->day > month_days(c->year, c->month)) {
      c->day = 1;
      if (++c->month > 12) {
        c->month = 1;
        c->year++;
      }
    }
  }
}

FILE* out;
uint64_t written = 0;

// Stamps the text with the clock as it stands and does not move it; callers advance it afterwards.
// The whole line must fit the buffer, because n is the length snprintf wanted, and that many bytes
// are written and counted.
void put_line(const Clock* c, const char* text) {
  char line[160];
  int n = snprintf(line, sizeof line, "%02d:%02d:%02d %02d-%02d-%02d  %s\r\n", c->sec / 3600,
                   c->sec / 60 % 60, c->sec % 60, c->month, c->day, c->year % 100, text);
  fwrite(line, 1, static_cast<size_t>(n), out);
  written += static_cast<uint64_t>(n);
}

void put_transfer(Clock* c) {
  char text[160];
  char code = PROTOCOLS[rnd(sizeof PROTOCOLS - 1)];
  int32_t kbytes = 1 + static_cast<int32_t>(rnd(900));
  // 300 K with a divisor of 2 and 10 seconds of overhead take 160 seconds, and the rate printed is
  // 1 + 307200 / 161 = 1909. The time can come out as 0, which is why the rate divides by seconds
  // + 1.
  int32_t seconds = kbytes / (1 + static_cast<int32_t>(rnd(4))) + static_cast<int32_t>(rnd(20));
  bool receive = rnd(3) != 0;
  snprintf(text, sizeof text, "%s %c %s%s (%dK, %d cps, %u errors)  %02d:%02d:%02d",
           receive ? "Receive" : "Send", code, FOLDERS[rnd(4)], FILES[rnd(10)], kbytes,
           1 + kbytes * 1024 / (seconds + 1), rnd(3), seconds / 3600, seconds / 60 % 60,
           seconds % 60);
  put_line(c, text);
  // The line carries the start time, so the clock moves past the transfer only now, plus a gap of
  // up to 29 seconds.
  advance(c, seconds + static_cast<int32_t>(rnd(30)));
}

void put_call(Clock* c) {
  char text[80];
  snprintf(text, sizeof text, "Connect to %s", bbs_names[rnd(BBS_COUNT)]);
  put_line(c, text);
  advance(c, 5 + static_cast<int32_t>(rnd(20)));
  snprintf(text, sizeof text, "Online at %d baud%s", SPEEDS[rnd(5)], LINKS[rnd(4)]);
  put_line(c, text);
  advance(c, 10 + static_cast<int32_t>(rnd(120)));
  // None to six transfers.
  for (uint32_t t = rnd(7); t > 0; t--) put_transfer(c);
  advance(c, 30 + static_cast<int32_t>(rnd(600)));
}

void put_session(Clock* c) {
  put_line(c, "Begin session");
  advance(c, 20 + static_cast<int32_t>(rnd(60)));
  for (uint32_t k = 1 + rnd(4); k > 0; k--) {
    put_call(c);
    // Every call but the last gets its Offline line. The last, at k == 1, goes without it one time
    // in five.
    if (k > 1 || rnd(5) != 0) {  // now and then the session ends while online
      put_line(c, "Offline");
      advance(c, 5 + static_cast<int32_t>(rnd(60)));
    }
  }
  put_line(c, "End session");
  if (rnd(8) == 0) {
    // A blank line has no time stamp, so it bypasses put_line and its two bytes are counted by
    // hand.
    fputs("\r\n", out);
    written += 2;
  }
  advance(c, 600 + static_cast<int32_t>(rnd(20000)));
}

const char* const SHORT_NAMES[] = {"Owl", "Lake", "Forge", "Amber", "Pixel", "Gate", "Rock", "Star"};

void put_short_transfer(Clock* c) {
  char text[64];
  int32_t kbytes = 1 + static_cast<int32_t>(rnd(99));
  // At most 49 + 9 = 58 seconds, so hours and minutes print as 00.
  int32_t seconds = kbytes / 2 + static_cast<int32_t>(rnd(10));
  snprintf(text, sizeof text, "%s %c (%dK) %02d:%02d:%02d", rnd(3) != 0 ? "Receive" : "Send",
           PROTOCOLS[rnd(sizeof PROTOCOLS - 1)], kbytes, seconds / 3600, seconds / 60 % 60,
           seconds % 60);
  put_line(c, text);
  advance(c, seconds + 5);
}

// Here the Online line comes before the Connect line, the reverse of put_call.
void put_short_session(Clock* c) {
  char text[64];
  put_line(c, "Begin session");
  advance(c, 10 + static_cast<int32_t>(rnd(20)));
  snprintf(text, sizeof text, "Online at %d", SPEEDS[rnd(5)]);
  put_line(c, text);
  advance(c, 5);
  snprintf(text, sizeof text, "Connect to %s", SHORT_NAMES[rnd(8)]);
  put_line(c, text);
  advance(c, 20 + static_cast<int32_t>(rnd(60)));
  put_short_transfer(c);
  put_short_transfer(c);
  put_line(c, "Offline");
  advance(c, 5);
  put_line(c, "End session");
  advance(c, 600 + static_cast<int32_t>(rnd(20000)));
}

}  // namespace

int main(int argc, char** argv) {
  bool short_lines = argc == 4 && strcmp(argv[1], "--short") == 0;
  // After the shift the file is argv[1] and the size argv[2] in both forms. argc keeps its old
  // value, hence the 4 below.
  if (short_lines) argv++;
  if (argc != (short_lines ? 4 : 3)) {
    fprintf(stderr, "usage: gen_usage_log [--short] <file> <megabytes>\n");
    return 2;
  }
  // Megabytes are decimal, a million bytes each. A word that is no number gives 0, and the file
  // then holds only its heading.
  uint64_t target = strtoull(argv[2], nullptr, 10) * 1000 * 1000;
  out = fopen(argv[1], "wb");
  if (out == nullptr) {
    perror(argv[1]);
    return 1;
  }
  // Has to come before the first write to the stream.
  setvbuf(out, nullptr, _IOFBF, 1 << 20);
  for (int i = 0; i < BBS_COUNT; i++) {
    snprintf(bbs_names[i], sizeof bbs_names[i], "%s %s %s", BBS_WORDS[rnd(24)], BBS_WORDS[rnd(24)],
             i % 3 == 0 ? "BBS" : i % 3 == 1 ? "Online" : "Node 2");
  }
  Clock c = {8 * 3600, 1996, 3, 1};
  // The heading is not counted in written. The size is checked only between sessions, so the log
  // ends with a whole session, usually a little past the target.
  fputs("Usage log\r\n", out);
  while (written < target) short_lines ? put_short_session(&c) : put_session(&c);
  // The last buffered lines reach the file only here, so a full disk may show up first at this
  // call.
  if (fclose(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
