// qvstat --json: the report's figures as one JSON object, value by value the same as
// the text report of the same log, in the members and the form scripts rely on.
#include <fstream>
#include <iterator>

#include "tests/usagestat/json_fixture.h"
#include "usagestat/usage_json.h"

namespace {

using usage_test::Json;
using usage_test::json_of;
using usage_test::run_qvstat;
using usage_test::run_with;
using usage_test::ScratchDir;

std::string sample_log() {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/examples/usage.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The JSON as the text report's figures: without the protocol codes, which the text
// report does not show (they are checked against the labels below).
Json without_codes(Json j) {
  for (Json& row : j["transfers"]) row.erase("code");
  return j;
}

TEST(UsageJson, FiguresAreTheTextReportsValueByValue) {
  struct Case {
    const char* what;
    std::string log;
    const char* filter;
  };
  const Case cases[] = {
      {"the sample log", sample_log(), nullptr},
      {"the sample log, last three days", sample_log(), "/3"},
      {"no transfer time",
       "10:00:00 12-22-26  Receive Z A.ZIP (5K)  00:00:00\n10:01:00 12-22-26  Send Y B.ZIP (2K)  00:00:00\n", nullptr},
      {"only unknown protocol codes",
       "10:00:00 12-22-26  Receive Q A.ZIP (5K)  00:00:10\n10:01:00 12-22-26  Send 9 B.ZIP (2K)  00:00:05\n", nullptr},
      {"no BBS", "09:00:00 12-22-26  Begin session\n09:00:10 12-22-26  Online\n09:30:00 12-22-26  End session\n",
       nullptr},
      {"an empty log", "", nullptr},
  };
  const UsageDate today = {2026, 12, 7};
  const UsageTime noon = {12, 0, 0, 0};
  usage_set_now(&today, &noon);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::vector<std::string> args = {dir.write("usage.log", c.log)};
    if (c.filter != nullptr) args.push_back(c.filter);
    usage_test::RunResult text = run_qvstat(args);
    ASSERT_EQ(text.status, 0);
    Json json = json_of(run_with(true, USAGE_BY_NONE, args));
    EXPECT_EQ(without_codes(json), usage_test::json_of_text_report(text.output)) << text.output;
  }
  usage_set_now(nullptr, nullptr);
}

TEST(UsageJson, MembersInOrderTwoSpaceIndentedAndNothingElse) {
  ScratchDir dir;
  usage_test::RunResult r = run_with(true, USAGE_BY_NONE, {dir.write("usage.log", sample_log())});
  Json j = json_of(r);
  // The whole output is the object as a JSON library prints it with an indentation
  // of two: no banner, no trailing text, the same spacing.
  EXPECT_EQ(r.output, j.dump(2) + "\n");
  std::vector<std::string> keys;
  for (auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"session_seconds", "online_seconds", "receive_seconds", "send_seconds",
                                            "transfers", "transfer_totals", "bbs", "bbs_totals"}));
  ASSERT_EQ(j["transfers"].size(), 6u);
  EXPECT_EQ(j["transfers"][0], Json::parse(R"({"protocol": "Zmodem", "code": "Z", "received": 2,
      "received_kbytes": 418, "sent": 1, "sent_kbytes": 12})"));
  EXPECT_EQ(j["transfers"][5]["protocol"], "External #1");
  EXPECT_EQ(j["transfers"][5]["code"], "1");
  EXPECT_EQ(j["bbs"][1]["name"], "harbour lights");

  // With no table the totals are null and the rows an empty array.
  Json none = json_of(run_with(true, USAGE_BY_NONE, {dir.write("none.log", "")}));
  EXPECT_TRUE(none["transfer_totals"].is_null());
  EXPECT_EQ(none["transfers"], Json::array());
  EXPECT_EQ(none["bbs"], Json::array());
  EXPECT_EQ(none["bbs_totals"], Json::parse(R"({"count": 0, "connections": 0, "online_seconds": 0,
      "received_kbytes": 0, "sent_kbytes": 0})"));
}

TEST(UsageJson, NamesAreCodePage437AsUtf8WithQuotesAndBackslashesEscaped) {
  ScratchDir dir;
  std::string log =
      "10:00:00 12-22-26  Connect to Say \"Hi\" \\ Bye\n"
      "10:01:00 12-22-26  Connect to M\x81nchen Stra\xE1" "e\n"  // ü, ß
      "10:02:00 12-22-26  Connect to \x01 Tab\there \xB0\xDB\n";  // ☺, ○ (a tab's glyph), ░█
  usage_test::RunResult r = run_with(true, USAGE_BY_NONE, {dir.write("usage.log", log)});
  Json j = json_of(r);
  ASSERT_EQ(j["bbs"].size(), 3u);
  EXPECT_EQ(j["bbs"][0]["name"], "\u263A Tab\u25CBhere \u2591\u2588");
  EXPECT_EQ(j["bbs"][1]["name"], "M\u00FCnchen Stra\u00DFe");
  EXPECT_EQ(j["bbs"][2]["name"], "Say \"Hi\" \\ Bye");
  EXPECT_NE(r.output.find(R"("Say \"Hi\" \\ Bye")"), std::string::npos) << r.output;
}

// The writer on its own: control characters (which no converted name holds) escaped
// as RFC 8259 has them, empty containers, containers in arrays.
TEST(UsageJson, WriterEscapesControlCharactersAndNestsContainers) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  UsageJson j;
  usage_json_start(&j, out);
  usage_json_open(&j, nullptr, '{');
  usage_json_string(&j, "s", "tab\tnl\ncr\rbs\bff\f\x01\x1f \"q\" \\ \xE2\x96\x88");
  usage_json_open(&j, "empty", '[');
  usage_json_close(&j);
  usage_json_open(&j, "list", '[');
  usage_json_open(&j, nullptr, '{');
  usage_json_close(&j);
  usage_json_int(&j, nullptr, -2147483648LL);
  usage_json_null(&j, nullptr);
  usage_json_close(&j);
  usage_json_close(&j);
  fclose(out);
  std::string printed(text, size);
  free(text);
  EXPECT_EQ(printed,
            "{\n"
            "  \"s\": \"tab\\tnl\\ncr\\rbs\\bff\\f\\u0001\\u001f \\\"q\\\" \\\\ \xE2\x96\x88\",\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    {},\n"
            "    -2147483648,\n"
            "    null\n"
            "  ]\n"
            "}\n");
  Json parsed = Json::parse(printed);
  EXPECT_EQ(parsed["s"], "tab\tnl\ncr\rbs\bff\f\x01\x1f \"q\" \\ \u2588");
  EXPECT_EQ(printed, parsed.dump(2) + "\n");
}

TEST(UsageJson, ErrorsAreTheReportsWithNothingOnStandardOutput) {
  usage_test::RunResult missing = run_with(true, USAGE_BY_NONE, {"/nonexistent/usage.log"});
  usage_test::RunResult plain = run_qvstat({"/nonexistent/usage.log"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors, plain.errors);
  EXPECT_EQ(missing.output, "");
  usage_test::RunResult no_log = run_with(true, USAGE_BY_DAY, {});
  EXPECT_EQ(no_log.status, 1);
  EXPECT_EQ(no_log.errors, run_qvstat({}).errors);
  EXPECT_EQ(no_log.output, "");
}

}  // namespace
