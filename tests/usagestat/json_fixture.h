#pragma once
// Runs of qvstat with --json and --by in-process, their JSON parsed, and the text
// report read back into numbers, so that the two can be compared value by value.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/usagestat/usage_fixture.h"
#include "usagestat/usage_periods.h"

namespace usage_test {

using Json = nlohmann::ordered_json;

// A run with the outputs --json and --by set (by: USAGE_BY_*), put back afterwards.
inline RunResult run_with(bool json, int32_t by, const std::vector<std::string>& args) {
  usage_set_outputs(json, by);
  RunResult r = run_qvstat(args);
  usage_set_outputs(false, USAGE_BY_NONE);
  return r;
}

// The JSON a run printed; fails the test when it is not one JSON value.
inline Json json_of(const RunResult& r) {
  EXPECT_EQ(r.status, 0) << r.errors;
  Json j = Json::parse(r.output, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << r.output;
  return j;
}

inline int64_t hms_seconds(const std::string& text) {
  int h = 0, m = 0, s = 0;
  EXPECT_EQ(sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s), 3) << text;
  return int64_t{h} * 3600 + m * 60 + s;
}

// The text report read back as the JSON of the same figures would hold them.
inline Json json_of_text_report(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  Json j;
  size_t i = 2;  // after the banner
  for (const char* key : {"session_seconds", "online_seconds", "receive_seconds", "send_seconds"}) {
    j[key] = hms_seconds(lines.at(i++).substr(12));
  }
  i++;  // the blank line
  j["transfers"] = Json::array();
  j["transfer_totals"] = nullptr;
  if (lines.at(i).rfind("Transfer", 0) == 0) {
    for (i += 3; lines.at(i)[0] != '-'; i++) {
      std::string label = lines[i].substr(0, 12);
      while (label.back() == ' ') label.pop_back();
      long rc, rk, sc, sk;
      EXPECT_EQ(sscanf(lines[i].c_str() + 12, "%ld %ld %ld %ld", &rc, &rk, &sc, &sk), 4) << lines[i];
      j["transfers"].push_back({{"protocol", label}, {"received", rc}, {"received_kbytes", rk}, {"sent", sc}, {"sent_kbytes", sk}});
    }
    long rc, rk, sc, sk;
    EXPECT_EQ(sscanf(lines.at(++i).c_str(), "Total: %ld %ld %ld %ld", &rc, &rk, &sc, &sk), 4) << lines[i];
    j["transfer_totals"] = {{"received", rc}, {"received_kbytes", rk}, {"sent", sc}, {"sent_kbytes", sk}};
    i += 2;
  }
  j["bbs"] = Json::array();
  for (i += 2; lines.at(i)[0] != '-'; i++) {
    std::string name = lines[i].substr(0, 30);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    long c, rk, sk;
    char time[32];
    EXPECT_EQ(sscanf(lines[i].c_str() + 30, "%ld %31s %ld %ld", &c, time, &rk, &sk), 4) << lines[i];
    j["bbs"].push_back({{"name", name}, {"connections", c}, {"online_seconds", hms_seconds(time)},
                        {"received_kbytes", rk}, {"sent_kbytes", sk}});
  }
  long n, c, rk, sk;
  char time[32];
  EXPECT_EQ(sscanf(lines.at(++i).c_str(), "Total: %ld BBS %ld %31s %ld %ld", &n, &c, time, &rk, &sk), 5);
  j["bbs_totals"] = {{"count", n}, {"connections", c}, {"online_seconds", hms_seconds(time)},
                     {"received_kbytes", rk}, {"sent_kbytes", sk}};
  return j;
}

}  // namespace usage_test
