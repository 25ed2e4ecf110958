#pragma once
// Helpers of the phone directory tests: records built column by column, a scratch
// folder, whole-file reads and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/dosfault.h"
#include "phonedir/fonfile.h"

// Fits text into exactly width columns, left-justified and blank-filled.
inline std::string fon_col(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// A 112-byte record line. comm is columns 75-84, date columns 100-109 and
// prefix_protocol_port columns 89-91, each whole.
inline std::string fon_line(const std::string& name, const std::string& phone = "555-0100",
                            const std::string& comm = "  2400N81 ",
                            const std::string& connections = "    0",
                            const std::string& date = "  ..-..-..",
                            const std::string& prefix_protocol_port = "1Z2") {
  std::string s = fon_col(name, 30) + fon_col("", 30) + fon_col(phone, 15) + comm + "ANNM" +
                  prefix_protocol_port + "YY" + " " + connections + date + "\r\n";
  EXPECT_EQ(s.size(), 112u) << "bad fixture line for " << name;
  return s;
}

// The empty entry of a new directory with the given line settings.
inline std::string fon_empty_line(const std::string& comm = "  2400N81 ",
                                  const std::string& prefix_protocol_port = "1Z2") {
  return fon_line(std::string(29, '-'), ". ... ... ....", comm, "    0", "  ..-..-..",
                  prefix_protocol_port);
}

// Puts the lines into records 1, 2, ... of the buffer and empty entries after them.
inline void fon_fill(const std::vector<std::string>& lines) {
  fon_alloc();
  fon_memo_init();
  for (int n = 1; n <= FON_RECORDS; n++) {
    std::string line = n <= static_cast<int>(lines.size()) ? lines[n - 1] : fon_empty_line();
    std::memcpy(fon_entry(n), line.data(), FON_RECORD_SIZE);
  }
}

inline std::string fon_record(int n) {
  return std::string(reinterpret_cast<const char*>(fon_entry(n)), FON_RECORD_SIZE);
}

inline std::string fon_name(int n) {
  std::string s(fon_entry(n)->name, 30);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fresh scratch folder per test, removed afterwards.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qvphone-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    dos_fault_clear();
    std::filesystem::remove_all(dir);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  // The names in the folder, sorted, to see that no temporary file was left.
  std::string listing() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string s;
    for (auto& n : names) s += n + " ";
    return s;
  }
  std::filesystem::path dir;
};
