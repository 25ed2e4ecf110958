// Two programs started together on the same files, again and again: the second waits
// for the first (each holds its files' locks from before it reads to after it saves),
// so that afterwards every change is in the files and the configuration and the
// stamp in the phone directory agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_sweep.h"
#include "piped_child.h"
#include "scratch_dir.h"
#include "slowed_exec.h"

namespace {

constexpr int ROUNDS = 40;

std::string sample(const char* name) { return read_bytes(std::string(QV_SOURCE_DIR) + "/examples/" + name); }

const std::string CONFIG = "% modem\r\nBaud = 2400   % speed\r\nParity=N\r\nPort=1\r\n";

struct Start {
  const char* program;
  std::vector<std::string> args;
};

// Both started at once, with the slow file layer; both must end with status 0.
void run_together(const ScratchDir& dir, const Start& a, const Start& b) {
  PipedChild first = spawn_piped([&] { exec_slowed(dir.path(), a.program, a.args); }, true);
  PipedChild second = spawn_piped([&] { exec_slowed(dir.path(), b.program, b.args); }, true);
  PipedRun ra = piped_finish(&first), rb = piped_finish(&second);
  EXPECT_EQ(ra.status, 0) << a.program << ": " << ra.err;
  EXPECT_EQ(rb.status, 0) << b.program << ": " << rb.err;
}

// Every record of the directory stamped with the line settings given.
::testing::AssertionResult stamped(const std::string& fon, const std::string& comm) {
  if (fon.size() != 11200) return ::testing::AssertionFailure() << fon.size() << " bytes";
  for (int n = 0; n < 100; n++)
    if (fon.compare(static_cast<size_t>(n) * 112 + 75, comm.size(), comm) != 0)
      return ::testing::AssertionFailure() << "record " << n + 1 << ": " << fon.substr(static_cast<size_t>(n) * 112, 110);
  return ::testing::AssertionSuccess();
}

TEST(TwoAtOnce, SetAgainstSetKeepsBothChanges) {
  ScratchDir dir;
  for (int round = 0; round < ROUNDS; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    write_bytes(dir.path("qv.cfg"), CONFIG);
    write_bytes(dir.path("qv.fon"), sample("qv.fon"));
    run_together(dir, {"qvinstall", {"--set", "Baud=9600"}}, {"qvinstall", {"--set", "Parity=E"}});
    std::string cfg = read_bytes(dir.path("qv.cfg"));
    EXPECT_NE(cfg.find("Baud = 9600"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("Parity=E"), std::string::npos) << cfg;
    EXPECT_TRUE(stamped(read_bytes(dir.path("qv.fon")), "  9600E"));
    EXPECT_EQ(folder_listing(dir.path()), "qv.cfg qv.fon");
  }
}

TEST(TwoAtOnce, ImportAgainstSetKeepsBothChanges) {
  ScratchDir dir;
  write_bytes(dir.path("in.csv"), "number,name,memo\r\n3,Renamed Board,a memo of its own\r\n");
  for (int round = 0; round < ROUNDS; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    write_bytes(dir.path("qv.cfg"), CONFIG);
    write_bytes(dir.path("qv.fon"), sample("qv.fon"));
    write_bytes(dir.path("qv.mem"), sample("qv.mem"));
    run_together(dir, {"qvphone", {"--import", "in.csv", "qv.fon"}}, {"qvinstall", {"--set", "Baud=9600"}});
    std::string fon = read_bytes(dir.path("qv.fon"));
    EXPECT_EQ(fon.substr(2 * 112, 13), "Renamed Board") << "the import was lost";
    EXPECT_TRUE(stamped(fon, "  9600")) << "the stamp was lost";
    EXPECT_NE(read_bytes(dir.path("qv.mem")).find("3:a memo of its own\r\n"), std::string::npos);
    EXPECT_EQ(folder_listing(dir.path()), "in.csv qv.cfg qv.fon qv.mem");
  }
}

}  // namespace
