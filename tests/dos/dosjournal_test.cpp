// Two files replaced as one change: the journal that a save leaves between its first
// and last rename, and what the next program makes of a change that was cut short.
#include "dos/dosjournal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "dos/dosfault.h"
#include "scratch.h"

namespace {

struct Pair {
  DosSave a, b;
  DosSave* both[2] = {&a, &b};
};

// Both files written and synced beside their targets, ready for the renames.
void ready(const Scratch& s, Pair* p) {
  ASSERT_EQ(dos_save_begin(&p->a, s.path("qv.fon").c_str(), "wb"), 0);
  dos_fputs("new fon", p->a.file);
  ASSERT_EQ(dos_save_ready(&p->a), 0);
  ASSERT_EQ(dos_save_begin(&p->b, s.path("qv.mem").c_str(), "wb"), 0);
  dos_fputs("new mem", p->b.file);
  ASSERT_EQ(dos_save_ready(&p->b), 0);
}

TEST(DosJournal, BothRenamedAndTheJournalGone) {
  Scratch s;
  write_file(s.path("qv.fon"), "old fon");
  write_file(s.path("qv.mem"), "old mem");
  Pair p;
  ready(s, &p);
  int failed = -1;
  ASSERT_EQ(dos_save_commit_all(p.both, 2, s.path("qv.fon.journal").c_str(), &failed), 0);
  EXPECT_EQ(read_file(s.path("qv.fon")), "new fon");
  EXPECT_EQ(read_file(s.path("qv.mem")), "new mem");
  EXPECT_EQ(list_dir(s.dir), "qv.fon qv.mem ");
}

// A save killed at each point of its renames (the fault seam ends it by SIGKILL at the
// n-th rename): the next program finishes the change (every file new) or undoes it
// (every file old), and nothing is left; so does one killed while it wrote the journal.
TEST(DosJournal, ACutShortChangeIsFinishedOrUndone) {
  struct Case {
    const char* what;
    int renames;  // renames done before the kill; -1: the journal itself cut short
    DosJournalOutcome outcome;
    const char* fon;
    const char* mem;
  };
  const Case cases[] = {
      {"before the first rename", 0, DOS_JOURNAL_ROLLED_BACK, "old fon", "old mem"},
      {"between the renames", 1, DOS_JOURNAL_FINISHED, "new fon", "new mem"},
      {"while the journal was written", -1, DOS_JOURNAL_NONE, "old fon", "old mem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch s;
    write_file(s.path("qv.fon"), "old fon");
    write_file(s.path("qv.mem"), "old mem");
    const std::string journal = s.path("qv.fon.journal");
    pid_t pid = fork();
    if (pid == 0) {
      Pair p;
      ready(s, &p);
      dos_fault_kill_at(DOS_FAULT_RENAME, c.renames < 0 ? 0 : c.renames);
      int failed;
      dos_save_commit_all(p.both, 2, journal.c_str(), &failed);
      _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut short";
    if (c.renames < 0) write_file(journal, read_file(journal).substr(0, 30));
    DosJournalReport r = dos_journal_recover(journal.c_str());
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.outcome != DOS_JOURNAL_NONE) {
      EXPECT_EQ(r.files, 2);
      EXPECT_STREQ(r.targets[0], s.path("qv.fon").c_str());
      EXPECT_STREQ(r.targets[1], s.path("qv.mem").c_str());
    }
    EXPECT_EQ(read_file(s.path("qv.fon")), c.fon);
    EXPECT_EQ(read_file(s.path("qv.mem")), c.mem);
    EXPECT_EQ(access(journal.c_str(), F_OK), -1) << "the journal stayed";
    // A torn journal names nothing: its temporary files are the stale ones that a
    // saving program removes (below).
    dos_save_clear_stale(s.path("qv.fon").c_str(), nullptr, nullptr, nullptr);
    dos_save_clear_stale(s.path("qv.mem").c_str(), nullptr, nullptr, nullptr);
    EXPECT_EQ(list_dir(s.dir), "qv.fon qv.mem ");
  }
}

// Temporary files of our own names that no live save holds are removed; a live save's,
// and names that only look alike, stay.
TEST(DosJournal, StaleTemporaryFilesAreRemoved) {
  Scratch s;
  write_file(s.path("qv.fon"), "fon");
  for (const char* name : {"qv.fon.0a1b2c.tmp", "qvcfg.$$$", "qvcfg.$$$.00ff00", "qv.fon.tmp", "qv.fon.0a1b2g.tmp",
                           "other.fon.0a1b2c.tmp", "qvcfg.$$$.1"})
    write_file(s.path(name), "x");
  ASSERT_EQ(symlink("qv.fon", s.path("qv.fon.ffffff.tmp").c_str()), 0);
  DosSave live;
  ASSERT_EQ(dos_save_begin(&live, s.path("qv.fon").c_str(), "wb"), 0);
  std::string live_name = live.temp_name;
  std::vector<std::string> removed;
  auto note = [](const char* name, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(name); };
  EXPECT_EQ(dos_save_clear_stale(s.path("qv.fon").c_str(), "qvcfg.$$$", note, &removed), 3);
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"qv.fon.0a1b2c.tmp", "qvcfg.$$$", "qvcfg.$$$.00ff00"}));
  std::vector<std::string> kept = {"other.fon.0a1b2c.tmp", "qv.fon", "qv.fon.0a1b2g.tmp", "qv.fon.ffffff.tmp",
                                    "qv.fon.tmp", live_name, "qvcfg.$$$.1"};
  std::sort(kept.begin(), kept.end());
  std::string want;
  for (const std::string& k : kept) want += k + " ";
  EXPECT_EQ(list_dir(s.dir), want);
  dos_save_abort(&live);
}

}  // namespace
