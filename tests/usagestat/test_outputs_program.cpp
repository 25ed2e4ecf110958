// The built program with --json and --by: what goes to which stream, the statuses,
// and a --by value it does not know refused as a usage error.
#include "tests/programs/run_program.h"
#include "tests/usagestat/json_fixture.h"

namespace {

const std::string SAMPLE = std::string(QV_SOURCE_DIR) + "/examples/usage.log";

TEST(QvstatOutputs, JsonAndTablesOnStandardOutputAlone) {
  ProgramRun json = run_program("qvstat", {"--json", SAMPLE});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  usage_test::Json j = usage_test::Json::parse(json.out);
  EXPECT_EQ(j["bbs_totals"]["count"], 4);

  // Options may come after the arguments and in any order; "=" gives a value too.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--by", "day", "--json", SAMPLE}, {SAMPLE, "--json", "--by=day"}}) {
    ProgramRun by = run_program("qvstat", args);
    EXPECT_EQ(by.status, 0);
    EXPECT_EQ(by.err, "");
    usage_test::Json periods = usage_test::Json::parse(by.out);
    EXPECT_EQ(periods["period"], "day");
    EXPECT_EQ(periods["periods"].size(), 3u);
  }
  ProgramRun table = run_program("qvstat", {"--by", "week", SAMPLE});
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.out.rfind(usage_test::BANNER + "Week      Session", 0), 0u) << table.out;
  EXPECT_NE(table.out.find("\n2026-W49  1:42:13"), std::string::npos) << table.out;
}

TEST(QvstatOutputs, AnUnknownOrMissingPeriodIsAUsageError) {
  std::string usage = run_program("qvstat", {"--help"}).out;
  usage = usage.substr(0, usage.find('\n') + 1);
  ProgramRun year = run_program("qvstat", {"--by", "year", SAMPLE});
  EXPECT_EQ(year.status, 1);
  EXPECT_EQ(year.out, "");
  EXPECT_EQ(year.err, "qvstat: unknown period 'year' for --by: month, week or day\n" + usage +
                          "Try 'qvstat --help' for more information.\n");
  ProgramRun missing = run_program("qvstat", {SAMPLE, "--by"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find(usage), std::string::npos) << missing.err;
  // A log that cannot be read: the report's message and status, no JSON begun.
  ProgramRun unreadable = run_program("qvstat", {"--json", "--by", "month", "missing.log"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_EQ(unreadable.err, run_program("qvstat", {"missing.log"}).err);
}

TEST(QvstatOutputs, HelpShowsBothOptionsWithExamples) {
  std::string help = run_program("qvstat", {"--help"}).out;
  for (const char* part : {"  --json ", "  --by PERIOD ", "qvstat --json usage.log | jq .bbs",
                           "qvstat --by month usage.log", "  NO_COLOR "}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
