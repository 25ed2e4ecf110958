// The format check of a phone directory file, on its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "phonedir/fonfile.h"
#include "tests/phonedir/fon_samples.h"

namespace {

TEST(FonCheck, SamplesAreReadOrRefusedWithTheirReason) {
  ASSERT_EQ(fon_sample_directory().size(), 11200u);
  ASSERT_EQ(fon_sample_lf().size(), 11100u);
  for (const FonSample& s : fon_samples()) {
    FonCheck whole = fon_check(s.bytes.data(), s.bytes.size());
    FonFormat want = !s.refusal.empty() ? FON_FORMAT_REFUSED : s.lf ? FON_FORMAT_LF : FON_FORMAT_CRLF;
    EXPECT_EQ(whole.format, want) << s.what;
    EXPECT_EQ(std::string(whole.message), s.refusal) << s.what;
    if (want != FON_FORMAT_REFUSED) {
      EXPECT_EQ(whole.records, s.records) << s.what;
    }

    // Fed in pieces of every size the reader might get, the verdict is the same.
    for (size_t piece : {1u, 111u, 112u, 4096u}) {
      FonCheck c;
      fon_check_start(&c);
      for (size_t at = 0; at < s.bytes.size(); at += piece)
        fon_check_bytes(&c, s.bytes.data() + at, std::min(piece, s.bytes.size() - at));
      fon_check_end(&c);
      EXPECT_EQ(c.format, want) << s.what << " in pieces of " << piece;
      EXPECT_EQ(std::string(c.message), s.refusal) << s.what << " in pieces of " << piece;
    }
  }
}

// A refusal that no later byte can change is known early; the bytes passed over still
// count in the size the message gives.
TEST(FonCheck, RefusalKnownBeforeTheEndKeepsTheFileSize) {
  std::string head = fon_sample_directory() + "garbage";
  FonCheck c;
  fon_check_start(&c);
  fon_check_bytes(&c, head.data(), FON_FILE_SIZE);
  EXPECT_FALSE(fon_check_refused(&c));
  fon_check_bytes(&c, head.data() + FON_FILE_SIZE, 7);
  ASSERT_TRUE(fon_check_refused(&c));
  fon_check_skip(&c, 1000000);
  fon_check_end(&c);
  EXPECT_STREQ(c.message, "not a phone directory: 1011207 bytes, more than 100 records");
}

TEST(FonCheck, LfLinesBecomeTheRecordsTheyWere) {
  std::string lf = fon_sample_lf();
  char buf[FON_FILE_SIZE] = {};
  std::memcpy(buf, lf.data(), lf.size());
  fon_check_to_crlf(buf, FON_RECORDS);
  EXPECT_EQ(std::string(buf, FON_FILE_SIZE), fon_sample_directory());
}

}  // namespace
