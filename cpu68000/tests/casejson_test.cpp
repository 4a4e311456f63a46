// The case runner's JSON reader: well-formed and malformed input.
#include <gtest/gtest.h>

#include "../casejson.h"

namespace {

TEST(CaseJson, ReadsTheCaseShapes) {
  casejson::Value v;
  // A successful parse returns true and fills v; the text covers an escaped quote inside a string,
  // an integer, a fraction, a negative number, a boolean and a nested object holding null.
  ASSERT_TRUE(casejson::parse(R"({"name":"x \"y\"","n":[1,2.5,-3],"b":true,"o":{"k":null}})", v));
  EXPECT_EQ(v.get("name")->text, "x \"y\"");
  EXPECT_EQ(v.get("n")->items.size(), 3u);
  EXPECT_DOUBLE_EQ(v.get("n")->items[1].number, 2.5);
  EXPECT_TRUE(v.get("b")->boolean);
  EXPECT_EQ(v.get("o")->get("k")->kind, casejson::Value::Null);
  // An absent key yields nullptr, not a Null value.
  EXPECT_EQ(v.get("missing"), nullptr);
}

TEST(CaseJson, RejectsMalformedText) {
  const char* bad[] = {"", "{", "{\"a\":}", "[1,2", "{\"a\":1,}", "nul", "{\"a\" 1}", "[1] x", "\"open"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    casejson::Value v;
    EXPECT_FALSE(casejson::parse(text, v));
  }
  // 200 nested, never-closed brackets must also be rejected.
  std::string deep(200, '[');
  casejson::Value v;
  EXPECT_FALSE(casejson::parse(deep, v));
}

}  // namespace
