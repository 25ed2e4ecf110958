// Reading the log into the totals: sessions, online periods, transfers, the BBS table.
#include <cstring>

#include "tests/usagestat/usage_fixture.h"

namespace {

using usage_test::read_log;

// One log line of 12-22-26 at the given time.
std::string L(const char* time, const std::string& rest) {
  // The eight-character time fills columns 0-7, and the eleven fixed characters put the date at
  // 9-16 and rest at column 19, where the keyword is looked for. A time of another length would
  // shift every later column, and the newline lets calls be joined with + into a whole log.
  return std::string(time) + " 12-22-26  " + rest + "\n";
}

// The lookup is exact, so Alpha and ALPHA are different entries, and it stays within the used
// slots. The pointer leads into the live table, so it is good only until the next read_log or
// usage_clear. An absent name gives null, hence the ASSERT_NE before a test dereferences the
// result.
const BbsStat* slot(const char* name) {
  for (int32_t i = 0; i < usage_totals.bbs_used; i++) {
    if (strcmp(usage_totals.bbs[i].name, name) == 0) return &usage_totals.bbs[i];
  }
  return nullptr;
}

// session and online are the expected sums in seconds, compared separately because either can be
// zero while the other is not.
struct TimeCase {
  const char* what;
  std::string log;
  int32_t session, online;
};

TEST(UsageReadLog, SessionAndOnlineTimes) {
  // Most wrong readings would change a sum. In the over-long case 254 x's fill one kept piece, so
  // the next piece starts with 10:30:00; taken as a line of its own it would restart the session
  // and give 1800, not 3600. The case with zero bytes passes its length, 33, because a string
  // built from the bare literal would end at the first of them.
  const TimeCase cases[] = {
      {"end before begin adds nothing",
       L("10:00:00", "Begin session") + L("09:00:00", "End session"), 0, 0},
      {"end without begin", L("10:00:00", "Online") + L("10:30:00", "End session"), 0, 0},
      {"online closed by the end of the session",
       L("10:00:00", "Begin session") + L("10:00:00", "Online") + L("10:30:00", "End session"),
       1800, 1800},
      {"offline closes the period, end adds nothing more",
       L("10:00:00", "Begin session") + L("10:05:00", "Online") + L("10:15:00", "Offline") +
           L("10:30:00", "End session"),
       1800, 600},
      {"second offline counts again from the same online",
       L("10:00:00", "Begin session") + L("10:00:00", "Online") + L("10:10:00", "Offline") +
           L("10:20:00", "Offline") + L("10:30:00", "End session"),
       1800, 600 + 1200},
      {"offline without online adds nothing",
       L("10:00:00", "Offline") + L("10:00:00", "Begin session") + L("10:01:00", "End session"),
       60, 0},
      {"session open at the end of the log is not counted",
       L("10:00:00", "Begin session") + L("10:00:00", "Online") + L("11:00:00", "Offline"), 0,
       3600},
      {"a new begin forgets the open session",
       L("09:00:00", "Begin session") + L("09:10:00", "Online") + L("10:00:00", "Begin session") +
           L("10:20:00", "End session"),
       1200, 0},
      {"session across midnight",
       "23:50:00 12-22-26  Begin session\n00:10:00 12-23-26  End session\n", 1200, 0},
      {"eight zero bytes at the date column read field by field, as 00-00-00 does",
       std::string("10:00:00 \0\0\0\0\0\0\0\0  Begin session\n", 33) +
           "10:30:00 00-00-00  End session\n",
       1800, 0},
      {"session across the year 2000",
       "23:00:00 12-31-99  Begin session\n01:00:00 01-01-00  End session\n", 7200, 0},
      {"stamps in another layout are read field by field like the usual ones",
       "10.00.00 12/22/26  Begin session\n 10:30:00 12-22-26  not examined\n"
       "10:30:00 12-22-26  End session\n",
       1800, 0},
      {"dated line of another kind is ignored, not a session start",
       L("10:00:00", "Begin session") + L("10:30:00", "Hangup") + L("11:00:00", "End session"),
       3600, 0},
      {"rest of an over-long line is ignored though it begins with a digit",
       L("10:00:00", "Begin session") + std::string(USAGE_LINE_MAX - 1, 'x') +
           L("10:30:00", "Begin session") + L("11:00:00", "End session"),
       3600, 0},
      {"lines not beginning with a digit are skipped",
       L("10:00:00", "Begin session") + "\n  10:30:00 12-22-26  Begin session\n" +
           "Begin session\n" + L("11:00:00", "End session"),
       3600, 0},
  };
  // read_log clears the totals before it reads, so no case inherits seconds from the one before,
  // and the order of the table does not matter.
  for (const TimeCase& c : cases) {
    read_log(c.log);
    EXPECT_EQ(usage_totals.session_seconds, c.session) << c.what;
    EXPECT_EQ(usage_totals.online_seconds, c.online) << c.what;
  }
}

// Offline ends the link between time and BBS as well as the period. Alpha gets 10:00:20 to
// 10:10:20, 600 seconds; the next 600 follow that Offline with no new Connect and reach only the
// overall sum; Beta gets 10:22:00 to 10:52:00, closed by End session.
TEST(UsageReadLog, OnlineTimeGoesToTheBbsConnectedSinceTheLastOffline) {
  read_log(L("10:00:00", "Begin session") + L("10:00:10", "Connect to Alpha") +
           L("10:00:20", "Online") + L("10:10:20", "Offline") + L("10:10:30", "Online") +
           L("10:20:30", "Offline") + L("10:21:00", "Connect to Beta") + L("10:22:00", "Online") +
           L("10:52:00", "End session"));
  EXPECT_EQ(usage_totals.online_seconds, 600 + 600 + 1800);
  ASSERT_NE(slot("Alpha"), nullptr);
  ASSERT_NE(slot("Beta"), nullptr);
  EXPECT_EQ(slot("Alpha")->online_seconds, 600);  // the second period followed its Offline
  EXPECT_EQ(slot("Beta")->online_seconds, 1800);
  EXPECT_EQ(slot("Alpha")->connections, 1);
}

// A transfer feeds up to three sums: overall seconds, the counters of its protocol code, and the
// kilobytes of the current BBS. The log has lines that miss one or more of these, to show that the
// others are still kept.
TEST(UsageReadLog, TransfersCountPerProtocolAndPerCurrentBbs) {
  const int Z = 'Z', Y = 'Y', X = 'X';  // protocol codes index the arrays
  read_log(L("10:00:00", "Receive Z EARLY.ZIP (10K)  00:01:00") +  // before any Connect
           L("10:01:00", "Connect to Alpha") +
           L("10:02:00", "Receive Z A.ZIP (5K)  00:00:30") +
           L("10:03:00", "Send Y B.TXT (40000K)  00:20:00") +  // no 16-bit wrap
           L("10:04:00", "Receive X NOSIZE.TXT  00:00:00") +    // no "(", no time
           L("10:05:00", "Send \xE9 C.BIN (7K)  00:00:07") +    // code above 127
           L("10:06:00", "Offline") + L("10:07:00", "Send Z D.TXT (1K)  00:00:01"));
  // 60 seconds of EARLY.ZIP and 30 of A.ZIP; the time before any Connect counts here though no BBS
  // gets its kilobytes.
  EXPECT_EQ(usage_totals.receive_seconds, 90);
  // 1200 + 7 + 1: the send with code E9 adds its 7 seconds although it has no protocol slot.
  EXPECT_EQ(usage_totals.send_seconds, 1208);
  EXPECT_EQ(usage_totals.proto_receive_count[Z], 2);
  EXPECT_EQ(usage_totals.proto_receive_kbytes[Z], 15);
  EXPECT_EQ(usage_totals.proto_send_count[Y], 1);
  EXPECT_EQ(usage_totals.proto_send_kbytes[Y], 40000);
  // A transfer of zero duration and unknown size still counts as one transfer.
  EXPECT_EQ(usage_totals.proto_receive_count[X], 1);
  EXPECT_EQ(usage_totals.proto_receive_kbytes[X], 0);
  EXPECT_EQ(usage_totals.proto_send_count[Z], 1);
  ASSERT_NE(slot("Alpha"), nullptr);
  EXPECT_EQ(slot("Alpha")->received_kbytes, 5);
  EXPECT_EQ(slot("Alpha")->sent_kbytes, 40000 + 7);  // the last send came after Offline
  int32_t counted = 0;
  // Three sends are in the log, but the sum over all 128 slots finds just those of Y and Z, so the
  // third was not folded into some other index.
  for (int c = 0; c < USAGE_PROTOCOLS; c++) counted += usage_totals.proto_send_count[c];
  EXPECT_EQ(counted, 2);  // the code above 127 is in no per-protocol slot
}

struct KbytesCase {
  const char* what;
  std::string line;
  int32_t kbytes;
};

TEST(UsageReadLog, KilobytesFollowTheFirstParenthesisOfTheLine) {
  // The last case works out by columns: 19 for the stamp, 10 for the keyword and code, 220 n's, a
  // space and the parenthesis make 251 characters. A kept piece holds 254, so three digits of
  // 98765 remain. The zero-byte case gives its length, 31, to keep the text behind the zero in the
  // log.
  const KbytesCase cases[] = {
      {"past the first 64 characters", L("10:00:00", "Receive Z " + std::string(60, 'n') + " (12K)  00:00:12"), 12},
      {"past the first 128 characters", L("10:00:00", "Receive Z " + std::string(200, 'n') + " (7K)  00:00:07"), 7},
      {"the first of two", L("10:00:00", "Receive Z A(3).ZIP (5K)  00:00:05"), 3},
      {"one in the stamp columns comes first", "1(:00:00 12-22-26  Receive Z A.ZIP (5K)  00:00:05\n", 0},
      {"a zero byte ends the search", L("10:00:00", std::string("Receive Z A\0.ZIP (5K)  00:00:05", 31)), 0},
      {"none at all", L("10:00:00", "Receive Z A.ZIP 5K  00:00:05"), 0},
      {"seven digits", L("10:00:00", "Receive Z A.ZIP (1234567K)  00:00:05"), 1234567},
      {"eight digits", L("10:00:00", "Receive Z A.ZIP (12345678K)  00:00:05"), 12345678},
      {"no digit after it", L("10:00:00", "Receive Z A.ZIP (K)  00:00:05"), 0},
      {"nothing after it", L("10:00:00", "Receive Z A.ZIP ("), 0},
      {"digits up to the line's end", L("10:00:00", "Receive Z A.ZIP (123"), 123},
      {"digits cut with the line's kept piece", L("10:00:00", "Receive Z " + std::string(220, 'n') + " (98765K)"),
       987},
  };
  for (const KbytesCase& c : cases) {
    read_log(c.line);
    // The count shows that the line was taken as a transfer, so an expected 0 kilobytes comes from
    // reading the size and not from a skipped line.
    EXPECT_EQ(usage_totals.proto_receive_count[int{'Z'}], 1) << c.what;
    EXPECT_EQ(usage_totals.proto_receive_kbytes[int{'Z'}], c.kbytes) << c.what;
  }
}

// Names start at column 30, right after "Connect to ", so the last two Connect lines have none and
// must add no slot. ALPHA and Alpha stay two entries, and ALPHA sorts first although the log names
// Alpha earlier.
TEST(UsageReadLog, BbsNamesAreExactSortedAndCut) {
  read_log(L("10:00:00", "Connect to delta") + L("10:01:00", "Connect to Alpha") +
           L("10:02:00", "Connect to ALPHA") + L("10:03:00", "Connect to Charlie") +
           L("10:04:00", "Connect to Alpha") +
           L("10:05:00", "Connect to A name far longer than the field holds") +
           L("10:06:00", "Connect to A name far longer than the field, again") +
           L("10:07:00", "Connect") + L("10:08:00", "Connect to") +
           L("10:09:00", "Receive Z X.ZIP (3K)  00:00:03"));
  const char* order[] = {"A name far longer than the fi", "ALPHA", "Alpha", "Charlie", "delta"};
  // This has to stop the test on a mismatch, because the checks below index the slots by their
  // expected position.
  ASSERT_EQ(usage_totals.bbs_used, 5);
  for (int i = 0; i < 5; i++) EXPECT_STREQ(usage_totals.bbs[i].name, order[i]);
  EXPECT_EQ(usage_totals.bbs[0].connections, 2);  // both long names cut to the same 29
  EXPECT_EQ(usage_totals.bbs[2].connections, 2);
  EXPECT_EQ(usage_totals.bbs[5].name[0], '\0');  // the free slot that ends the table
  // A Connect without a name leaves no BBS current: the receive counts for none.
  for (int i = 0; i < 5; i++) EXPECT_EQ(usage_totals.bbs[i].received_kbytes, 0) << order[i];
}

// The zero byte cuts the first such name to Gamma, which joins the existing entry, while one
// behind the full name changes nothing. Both strings pass their length, 24, so that the zero
// really reaches the log.
TEST(UsageReadLog, ABbsNameEndsAtAZeroByte) {
  read_log(L("10:00:00", "Connect to Gamma") + L("10:01:00", std::string("Connect to Gamma\0 Node 2", 24)) +
           L("10:02:00", std::string("Connect to Gamma Node 2\0", 24)));
  ASSERT_EQ(usage_totals.bbs_used, 2);
  ASSERT_NE(slot("Gamma"), nullptr);
  ASSERT_NE(slot("Gamma Node 2"), nullptr);
  EXPECT_EQ(slot("Gamma")->connections, 2);
  EXPECT_EQ(slot("Gamma Node 2")->connections, 1);
}

TEST(UsageReadLog, TableGrowsPastItsStaticSlots) {
  std::string log;
  // Well past the 128 static slots, so the table must move while entries already hold counts.
  const int names = 300;
  // Counting down gives the names in reverse, so the ascending order checked below can come only
  // from sorting. Each BBS receives as many kilobytes as its number, which exposes a figure that
  // lands in the wrong slot or is lost in a move.
  for (int i = names - 1; i >= 0; i--) {
    char name[32];
    // The zero padding makes text order equal number order; without it BBS 10 would sort before
    // BBS 9.
    snprintf(name, sizeof name, "BBS %03d", i);
    log += L("10:00:00", std::string("Connect to ") + name);
    log += L("10:00:01", "Receive Z F.ZIP (" + std::to_string(i) + "K)  00:00:01");
  }
  // A name seen before the table had grown must be found again, giving slot 7 a second connection
  // and no 301st entry.
  log += L("10:00:02", "Connect to BBS 007");
  read_log(log);
  ASSERT_EQ(usage_totals.bbs_used, names);
  // Strictly greater, because a free slot has to follow the used ones to end the table.
  EXPECT_GT(usage_totals.bbs_slots, names);
  for (int i = 0; i < names; i++) {
    char name[32];
    snprintf(name, sizeof name, "BBS %03d", i);
    EXPECT_STREQ(usage_totals.bbs[i].name, name);
    EXPECT_EQ(usage_totals.bbs[i].received_kbytes, i) << name;
    EXPECT_EQ(usage_totals.bbs[i].connections, i == 7 ? 2 : 1) << name;
  }
  usage_clear();  // back to the static slots
  EXPECT_EQ(usage_totals.bbs_slots, USAGE_MAX_BBS);
  EXPECT_EQ(usage_totals.bbs_used, 0);
}

}  // namespace
