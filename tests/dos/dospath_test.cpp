/*
 * Checks DOS paths from plain text to real files. Splitting and merging are tested on strings
 * alone, with buffers of the DOS sizes, and fit together: split a path, replace one part, merge it
 * again. Resolving turns a DOS path into a Linux one by way of the QV_DRIVE_ variables and a
 * search of the folders that ignores case, so those tests map drives onto a scratch folder. The
 * last ones reach the same resolving through open, rename and remove.
 */
#include "dos/dospath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/dosfile.h"
#include "scratch.h"

namespace {

TEST(DosPathSplit, PartsAndFlags) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
    int flags;
  };
  const int D = DOS_PATH_DRIVE, R = DOS_PATH_DIRECTORY, F = DOS_PATH_FILENAME,
            E = DOS_PATH_EXTENSION, W = DOS_PATH_WILDCARDS, CUT = DOS_PATH_CUT;
  // The last dot starts the extension. "longname.tar" has 12 characters and is cut to 8, which
  // sets CUT, while "name.tar" has exactly 8 and passes whole. A leading dot leaves the name
  // empty, so ".hidden" is all extension, but ".." counts as a name.
  const Case cases[] = {
      {"C:\\QV\\QV.FON", "C:", "\\QV\\", "QV", ".FON", D | R | F | E},
      {"qv.fon", "", "", "qv", ".fon", F | E},
      {"dir/sub/book", "", "dir/sub/", "book", "", R | F},
      {"a:name.tar.gz", "a:", "", "name.tar", ".gz", D | F | E},
      {"a:longname.tar.gz", "a:", "", "longname", ".gz", D | F | E | CUT},  // cut to 8
      {"C:\\", "C:", "\\", "", "", D | R},
      {"..", "", "", "..", "", F},
      {".hidden", "", "", "", ".hid", E | CUT},
      {"*.fon", "", "", "*", ".fon", F | E | W},
      {"phonebook.fon", "", "", "phoneboo", ".fon", F | E | CUT},
      {"x.fonts", "", "", "x", ".fon", F | E | CUT},
      {"1:x", "", "", "1:x", "", F},  // not a drive letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    char drive[DOS_MAXDRIVE], dir[DOS_MAXDIR], name[DOS_MAXFILE], ext[DOS_MAXEXT];
    EXPECT_EQ(dos_path_split(c.path, drive, dir, name, ext), c.flags);
    EXPECT_STREQ(drive, c.drive);
    EXPECT_STREQ(dir, c.dir);
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(ext, c.ext);
  }
  // Outputs may be left out; a folder longer than 65 characters is cut.
  std::string deep = "/" + std::string(70, 'd') + "/f.fon";
  char dir[DOS_MAXDIR];
  // The flags report every part found, even those whose output is null. The folder here has 72
  // characters with both slashes, so the cut to 65 also loses the closing one.
  EXPECT_EQ(dos_path_split(deep.c_str(), nullptr, dir, nullptr, nullptr), R | F | E | CUT);
  EXPECT_EQ(std::string(dir), deep.substr(0, 65));
}

// Missing punctuation is added: "c", "qv", "qv", "mem" become "c:qv\qv.mem". A folder that already
// ends in either kind of slash gets no second one, and a null part counts as an empty one.
TEST(DosPathMerge, JoinsWithinTheLimit) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
    const char* want;
  };
  const Case cases[] = {
      {"C:", "\\QV\\", "QV", ".MEM", "C:\\QV\\QV.MEM"},
      {"c", "qv", "qv", "mem", "c:qv\\qv.mem"},
      {"", "dir/", "book", ".mem", "dir/book.mem"},
      {nullptr, nullptr, "book", nullptr, "book"},
      {"", "", "", ".mem", ".mem"},
  };
  for (const Case& c : cases) {
    char path[DOS_MAXPATH];
    dos_path_merge(path, c.drive, c.dir, c.name, c.ext);
    EXPECT_STREQ(path, c.want);
  }
  std::string dir(65, 'd');
  char path[DOS_MAXPATH];
  dos_path_merge(path, "C:", dir.c_str(), "12345678", ".mem");
  // The parts add up to 2 + 65 + 1 + 8 + 4 = 80 characters, one too many, so the last letter of
  // the extension goes.
  EXPECT_EQ(std::string(path), "C:" + dir + "\\12345678.me");  // 79 characters at most
}

TEST(DosPathMerge, MemoPathOfAPhoneDirectory) {
  char drive[DOS_MAXDRIVE], dir[DOS_MAXDIR], name[DOS_MAXFILE], ext[DOS_MAXEXT];
  char memo[DOS_MAXPATH];
  dos_path_split("data\\qv.fon", drive, dir, name, ext);
  dos_path_merge(memo, drive, dir, name, ".mem");
  EXPECT_STREQ(memo, "data\\qv.mem");
}

// Maps a drive for as long as the object lives. Only the pointer to the variable's name is kept,
// so the name must outlive the object, as a literal does.
struct Drive {
  Drive(const char* var, const std::string& folder) : var_(var) { setenv(var, folder.c_str(), 1); }
  ~Drive() { unsetenv(var_); }
  const char* var_;
};

std::string resolve(const std::string& dos, int must_exist) {
  char out[4096];
  if (dos_resolve(dos.c_str(), out, sizeof out, must_exist) != 0) return "<fail>";
  return out;
}

TEST(DosResolve, DrivesSeparatorsAndCase) {
  Scratch s;
  std::filesystem::create_directories(s.path("QV/Data"));
  write_file(s.path("QV/Data/QV.FON"), "fon");
  write_file(s.path("QV/qv.cfg"), "lower");
  write_file(s.path("QV/QV.CFG"), "upper");
  Drive c("QV_DRIVE_C", s.dir);
  // The same folder as C but with a trailing slash, which must not show up doubled in the results.
  Drive d("QV_DRIVE_D", s.dir + "/");
  unsetenv("QV_DRIVE_Q");

  struct Case {
    std::string dos;
    // With 1 the last name is matched against the folder too, with 0 it is kept as typed. It does
    // not demand that the file exists: "new.fon" resolves with 1 and keeps its spelling.
    int must_exist;
    std::string want;
  };
  const Case cases[] = {
      {"C:\\qv\\data\\qv.fon", 1, s.dir + "/QV/Data/QV.FON"},
      {"c:/QV//DATA\\Qv.Fon", 1, s.dir + "/QV/Data/QV.FON"},
      {"D:qv\\qv.cfg", 1, s.dir + "/QV/qv.cfg"},         // an exact match wins
      {"C:\\qv\\Qv.Cfg", 1, s.dir + "/QV/QV.CFG"},       // else the first in byte order
      {"C:\\qv\\data\\new.fon", 1, s.dir + "/QV/Data/new.fon"},
      {"C:\\qv\\data\\qv.fon", 0, s.dir + "/QV/Data/qv.fon"},  // folders only
      {"C:", 1, s.dir},
      {"Q:\\qv.cfg", 1, "<fail>"},                       // unmapped drive
      {s.dir + "\\qv\\DATA\\qv.fon", 1, s.dir + "/QV/Data/QV.FON"},  // a Linux path
      {"", 1, "<fail>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(resolve(c.dos, c.must_exist), c.want);
  }
  char small[8];
  // A result that does not fit is a failure, never a shortened path.
  EXPECT_EQ(dos_resolve("C:\\qv", small, sizeof small, 1), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
}

// The steps build on each other: each one works on the files the previous ones left in the scratch
// folder, so their order matters.
TEST(DosResolve, FilesOpenRemoveAndRenameThroughDosPaths) {
  Scratch s;
  Drive c("QV_DRIVE_C", s.dir);
  write_file(s.path("QV.FON"), "entries");

  DosFile* f = dos_fopen("C:\\qv.fon", "rb");
  ASSERT_NE(f, nullptr);
  dos_fclose(f);
  // Replacing an existing file keeps its spelling; a new file gets the given one.
  f = dos_fopen("C:\\qv.fon", "wb");
  dos_fputs("new", f);
  dos_fclose(f);
  f = dos_fopen("C:\\Qv.Mem", "w");
  dos_fclose(f);
  EXPECT_EQ(list_dir(s.dir), "QV.FON Qv.Mem ");
  EXPECT_EQ(read_file(s.path("QV.FON")), "new");

  EXPECT_EQ(dos_fopen("Z:\\qv.fon", "w"), nullptr);  // no file named "Z:\qv.fon" appears
  EXPECT_EQ(errno, ENOENT);

  EXPECT_EQ(dos_rename("c:\\qv.mem", "C:\\qv.fon"), 0);  // replaces QV.FON
  EXPECT_EQ(list_dir(s.dir), "QV.FON ");
  // Qv.Mem was created empty, so an empty QV.FON shows that the content was replaced while the old
  // spelling stayed.
  EXPECT_EQ(read_file(s.path("QV.FON")), "");
  EXPECT_EQ(dos_remove("C:\\QV.fon"), 0);
  EXPECT_EQ(dos_remove("C:\\QV.fon"), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(list_dir(s.dir), "");
}

// A fault set with 0 hits the very next call of its kind. The listing at the end shows that
// neither failed call touched the file.
TEST(DosResolve, RemoveAndRenameFaults) {
  Scratch s;
  write_file(s.path("a"), "A");
  dos_fault_set(DOS_FAULT_REMOVE, 0);
  EXPECT_EQ(dos_remove(s.path("a").c_str()), -1);
  EXPECT_EQ(errno, EACCES);
  dos_fault_set(DOS_FAULT_RENAME, 0);
  EXPECT_EQ(dos_rename(s.path("a").c_str(), s.path("b").c_str()), -1);
  EXPECT_EQ(errno, EXDEV);
  EXPECT_EQ(list_dir(s.dir), "a ");
}

}  // namespace
