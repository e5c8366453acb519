#include "core/SaidOnce.h"

#include <gtest/gtest.h>

#include <string>

namespace tge::test {
namespace {

// A line (or a key) said before stays unsaid; the line that reaches the
// limit is followed by the rest line, and nothing is said after it.
TEST(SaidOnce, EachLineOrKeyOnceThenTheRestLineAtTheLimit) {
  SaidOnce said(3, "The rest are not shown\n");
  struct Case {
    const char* line;
    const char* key;
    bool says;
  };
  const Case cases[] = {{"a\n", "", true},   {"a\n", "", false}, {"b\n", "k", true},
                        {"c\n", "k", false}, {"d\n", "", true},  {"e\n", "", false}};
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(said.Say(c.line, c.key), c.says) << c.line;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "a\nb\nd\nThe rest are not shown\n");
}

}  // namespace
}  // namespace tge::test
