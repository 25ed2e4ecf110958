#pragma once
// What the two fuzz targets of the usage log reader share: an input as a log file
// with its command line, and a run of the program with its output kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "usagestat/usage.h"
#include "usagestat/usage_periods.h"

namespace fuzz {

// An input: the first byte picks the day filter (its low six bits: 0 none, else the
// last n days of a fixed today) and the output (its top two bits: 3 the table by
// month, week or day as the input's size picks, else the report); the rest is the log.
struct UsageInput {
  std::string path;
  std::string filter;
  int argc;
  int32_t by;
  char* argv[4];
};

inline void usage_input(const uint8_t* data, size_t size, UsageInput* in) {
  in->path = put_file("usage.log", data + 1, size - 1);
  in->filter = "/" + std::to_string(data[0] % 64);
  in->argc = data[0] % 64 ? 3 : 2;
  in->by = data[0] >> 6 == 3 ? static_cast<int32_t>(USAGE_BY_MONTH + size % 3) : USAGE_BY_NONE;
  in->argv[0] = const_cast<char*>("qvstat");
  in->argv[1] = in->path.data();
  in->argv[2] = in->filter.data();
  in->argv[3] = nullptr;
  const UsageDate today = {1995, 6, 15};
  const UsageTime noon = {12, 0, 0, 0};
  usage_set_now(&today, &noon);
}

// The program's output for the input, with threads (a QV_THREADS value) reading;
// what it told on standard error goes to *notes when that is given.
inline std::string usage_run(UsageInput* in, const char* threads, bool json, int* status,
                             std::string* notes = nullptr) {
  setenv("QV_THREADS", threads, 1);
  usage_set_outputs(json, in->by);
  char* text = nullptr;
  char* told = nullptr;
  size_t size = 0, told_size = 0;
  FILE* out = open_memstream(&text, &size);
  FILE* err = open_memstream(&told, &told_size);
  if (!out || !err) std::abort();
  usage_set_output(out);
  usage_set_errors(err);
  *status = usage_main(in->argc, in->argv);
  usage_set_output(nullptr);
  usage_set_errors(nullptr);
  usage_set_outputs(false, USAGE_BY_NONE);
  std::fclose(out);
  std::fclose(err);
  std::string printed(text, size);
  if (notes != nullptr) *notes = std::string(told, told_size);
  std::free(text);
  std::free(told);
  return printed;
}

// UTF-16 text is the one log refused for what it holds (status 1).
inline bool usage_refused(const std::string& notes) { return notes.find("UTF-16 text") != std::string::npos; }

}  // namespace fuzz
