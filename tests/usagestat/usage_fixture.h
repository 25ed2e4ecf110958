#pragma once
// Helpers for the qvstat tests: scratch log files, in-process runs with the output
// captured, and the fixed "now" the day filter counts from.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "usagestat/usage.h"

namespace usage_test {

// A scratch folder that lives as long as the test.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/qvstat-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchDir() {
    for (const std::string& f : files_) unlink(f.c_str());
    rmdir(path_.c_str());
  }
  // Writes bytes to a file of the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = path_ + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    files_.push_back(path);
    return path;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

struct RunResult {
  int status;
  std::string output;  // what went to standard output
  std::string errors;  // what went to standard error
};

// Runs the program in-process with the given arguments after the program name.
inline RunResult run_qvstat(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"qvstat"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  char *text = nullptr, *error_text = nullptr;
  size_t size = 0, error_size = 0;
  FILE* out = open_memstream(&text, &size);
  FILE* err = open_memstream(&error_text, &error_size);
  usage_set_output(out);
  usage_set_errors(err);
  int status = usage_main(static_cast<int>(words.size()), argv.data());
  usage_set_output(nullptr);
  usage_set_errors(nullptr);
  fclose(out);
  fclose(err);
  RunResult r = {status, std::string(text, size), std::string(error_text, error_size)};
  free(text);
  free(error_text);
  return r;
}

// Reads a log straight into usage_totals (no report).
inline void read_log(const std::string& log) {
  ScratchDir dir;
  std::string path = dir.write("usage.log", log);
  usage_log = dos_fopen(path.c_str(), "r");
  ASSERT_NE(usage_log, nullptr);
  usage_filter = {0, 0, 0};
  usage_clear();
  ASSERT_EQ(usage_read_log(), 0);
  dos_fclose(usage_log);
  usage_log = nullptr;
}

// A test whose "now" is 22 December 2026, 08:00; the thread count and block size a
// test may set are put back after it.
class FixedNow : public ::testing::Test {
 protected:
  void SetUp() override {
    const UsageDate today = {2026, 12, 22};
    const UsageTime now = {8, 0, 0, 0};
    usage_set_now(&today, &now);
  }
  void TearDown() override {
    usage_set_now(nullptr, nullptr);
    unsetenv("QV_THREADS");
    usage_set_block_size(0);
  }
};

// The first line of every run.
inline const std::string BANNER = "QVStat Version 1.00\n\n";

}  // namespace usage_test
