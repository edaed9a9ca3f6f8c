// The form body as it goes on the wire.

#include "platform/form_encoding.h"

#include <gtest/gtest.h>

TEST(FormEncoding, KeepsOrderAndEscapesAllButTheUnreservedBytes) {
  struct Case {
    platform::FormFields fields;
    const char* body;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"", ""}}, "="},
      {{{"b", "2"}, {"a", "1"}, {"b", "3"}}, "b=2&a=1&b=3"},
      {{{"Az09-._~", "a b+c"}}, "Az09-._~=a%20b%2Bc"},
      {{{"k&=", "%#?/"}}, "k%26%3D=%25%23%3F%2F"},
      {{{"t", "\xC3\xA9\xE6\x97\xA5"}}, "t=%C3%A9%E6%97%A5"},
      {{{"n", std::string("a\0b\n", 4)}}, "n=a%00b%0A"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::encodeForm(c.fields), c.body);
}
