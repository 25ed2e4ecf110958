// qvstat with its log failing to open or to read part way, and with its report going
// to a full disk: a message, status 1, never a report of part of the log as if whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/dosfault.h"
#include "fault_sweep.h"
#include "scratch_dir.h"
#include "usagestat/usage.h"

namespace {

struct Outcome {
  int status;
  std::string printed;
  std::string errors;
};

// The report and the messages each into a file of their own, as `qvstat log >report
// 2>errors` would have them.
Outcome run_to_file(const ScratchDir& dir, const std::string& log) {
  FILE* out = std::fopen(dir.path("report").c_str(), "w");
  FILE* err = std::fopen(dir.path("errors").c_str(), "w");
  usage_set_output(out);
  usage_set_errors(err);
  const char* argv[] = {"qvstat", log.c_str(), nullptr};
  int status = usage_main(2, const_cast<char**>(argv));
  usage_set_output(nullptr);
  usage_set_errors(nullptr);
  std::fclose(out);
  std::fclose(err);
  return {status, read_bytes(dir.path("report")), read_bytes(dir.path("errors"))};
}

TEST(QvstatFaults, ALogThatFailsToOpenOrToReadGivesStatusOne) {
  // The byte counts below are those of one thread reading the log in order; on
  // several, each block's read also takes the line that runs on past the block.
  unsetenv("QV_THREADS");
  ScratchDir dir;
  const std::string log = std::string(QV_SOURCE_DIR) + "/examples/usage.log";
  const long size = static_cast<long>(read_bytes(log).size());
  const Outcome clean = run_to_file(dir, log);
  ASSERT_EQ(clean.status, 0);
  for (FaultPoint point : {FaultPoint{DOS_FAULT_OPEN, 0}, FaultPoint{DOS_FAULT_READ, 0},
                           FaultPoint{DOS_FAULT_READ, 1}, FaultPoint{DOS_FAULT_READ, size / 2},
                           FaultPoint{DOS_FAULT_READ, size - 1}}) {
    SCOPED_TRACE(describe(point));
    dos_fault_set(point.op, point.count);
    Outcome r = run_to_file(dir, log);
    dos_fault_clear();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.printed, "");  // no banner before a failure
    // The seam fails an open as a missing file, a read as an I/O error.
    const char* reason = point.op == DOS_FAULT_OPEN ? "No such file or directory" : "Input/output error";
    EXPECT_EQ(r.errors, "Cannot open usage file: " + log + ": " + reason + "\n");
  }
  dos_fault_set(DOS_FAULT_READ, size + 1);  // every byte, and the end of the file
  Outcome whole = run_to_file(dir, log);
  dos_fault_clear();
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(whole.printed, clean.printed);
  EXPECT_EQ(whole.errors, "");
}

// The log "-" on standard input (here the sample log's file) failing to read part way.
TEST(QvstatFaults, StandardInputThatFailsToReadGivesStatusOne) {
  ScratchDir dir;
  const std::string log = std::string(QV_SOURCE_DIR) + "/examples/usage.log";
  const long size = static_cast<long>(read_bytes(log).size());
  const Outcome clean = run_to_file(dir, log);
  int saved_stdin = dup(0);
  for (long at : {0L, size / 2, size - 1, size + 1}) {
    SCOPED_TRACE("read fails at " + std::to_string(at));
    int fd = open(log.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    dup2(fd, 0);
    close(fd);
    dos_fault_set(DOS_FAULT_READ, at);
    Outcome r = run_to_file(dir, "-");
    dos_fault_clear();
    if (at > size) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.printed, clean.printed);
      EXPECT_EQ(r.errors, "");
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.printed, "");  // no banner before a failure
      EXPECT_EQ(r.errors, "Cannot open usage file: (standard input): Input/output error\n");
    }
  }
  dup2(saved_stdin, 0);
  close(saved_stdin);
}

// Read on several threads, each block with a read of its own: a read that fails in
// any of them makes the log unreadable too.
TEST(QvstatFaults, AReadFailingOnOneOfSeveralThreadsGivesStatusOne) {
  ScratchDir dir;
  const std::string log = std::string(QV_SOURCE_DIR) + "/examples/usage.log";
  const long size = static_cast<long>(read_bytes(log).size());
  const Outcome one = run_to_file(dir, log);
  setenv("QV_THREADS", "4", 1);
  usage_set_block_size(256);
  const Outcome clean = run_to_file(dir, log);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.printed, one.printed);
  for (long count : {0L, 1L, size / 2, size - 1}) {
    SCOPED_TRACE(describe(FaultPoint{DOS_FAULT_READ, count}));
    dos_fault_set(DOS_FAULT_READ, count);
    Outcome r = run_to_file(dir, log);
    dos_fault_clear();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.printed, "");  // no banner before a failure
    EXPECT_EQ(r.errors.rfind("Cannot open usage file: ", 0), 0u) << r.errors;
  }
  unsetenv("QV_THREADS");
  usage_set_block_size(0);
}

// The program itself: the report goes to standard output, here a device that is
// always full.
TEST(QvstatFaults, AReportToAFullDiskGivesStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  const std::string command = std::string("'") + QV_BIN_DIR + "/qvstat' '" + QV_SOURCE_DIR +
                              "/examples/usage.log' >/dev/full";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
