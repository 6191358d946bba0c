// Text from outside made fit for one log line: control bytes escaped, long text cut with its length.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

TEST(LogOutsideTest, ControlBytesAreEscapedAndLongTextIsCut) {
  struct Case {
    std::string text;
    size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"plain text", 300, "plain text"},
      {"a\nforged line", 300, "a\\nforged line"},
      {"tab\tcr\r", 300, "tab\\tcr\\r"},
      {"\x1b[31mred", 300, "\\x1b[31mred"},
      {std::string("nul\0byte", 8), 300, "nul\\x00byte"},
      {"back\\slash", 300, "back\\slash"},
      {"\x7f", 300, "\\x7f"},
      {"h\xc3\xa9llo", 300, "h\xc3\xa9llo"},  // UTF-8 stays as it is
      {std::string(10 * 1024 * 1024, 'x'), 8, "xxxxxxxx... (10485760 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(engine::Log::Outside(c.text, c.limit), c.expected);
  }
}

}  // namespace
