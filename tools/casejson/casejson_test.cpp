// The case reader both interpreter runners use: the shapes the case files
// hold, and malformed text rejected with a reason.
#include <gtest/gtest.h>

#include "casejson.h"

namespace {

using casejson::Value;

// Covers escaped quotes decoded inside a string, nested arrays, null, booleans, a negative number
// and a value above 32 bits.
TEST(CaseJson, ReadsACaseLine) {
    Value v;
    std::string error;
    ASSERT_TRUE(casejson::parse(R"({"name":"x \"y\"","initial":{"pc":19935,"ram":[[19935,0]]},"ok":true,)"
                                R"("no":false,"x":null,"ports":[[58361,155,"r"]],"neg":-5,"big":4294967295})",
                                v, error))
        << error;
    EXPECT_EQ(v.kind, Value::Kind::Object);
    EXPECT_EQ(v.find("name")->text, "x \"y\"");
    EXPECT_EQ(v.find("initial")->find("pc")->number, 19935);
    EXPECT_EQ(v.find("initial")->find("ram")->items[0].items[0].number, 19935);
    EXPECT_EQ(v.find("ports")->items[0].items[2].text, "r");
    EXPECT_EQ(v.find("ok")->kind, Value::Kind::Bool);
    EXPECT_TRUE(v.find("ok")->boolean);
    EXPECT_FALSE(v.find("no")->boolean);
    EXPECT_EQ(v.find("x")->kind, Value::Kind::Null);
    EXPECT_EQ(v.find("neg")->number, -5);
    EXPECT_EQ(v.find("big")->number, 4294967295LL);
    EXPECT_EQ(v.find("missing"), nullptr);
}

TEST(CaseJson, EmptyContainersAndSpacing) {
    Value v;
    std::string error;
    // Whitespace around every token, including a trailing CRLF, is skipped.
    ASSERT_TRUE(casejson::parse(" {\t\"a\" : [ ] , \"o\" : { } }\r\n", v, error)) << error;
    EXPECT_TRUE(v.find("a")->items.empty());
    EXPECT_TRUE(v.find("o")->members.empty());
}

TEST(CaseJson, MalformedTextIsRejected) {
    // Each entry reaches a different failure: end of text, missing value or key, trailing text, a
    // fraction, an exponent, a bad literal, overflow and a non-string key.
    const char* bad[] = {
        "",
        "{",
        "-",
        "nul",
        R"({"a":})",
        R"({"a":1,})",
        R"({"a" 1})",
        R"({"a":1} x)",
        R"([1] x)",
        R"({"a":"unterminated})",
        R"("open)",
        R"({"a":1.5})",
        R"({"a":2e3})",
        R"([1,2)",
        R"({"a":tru})",
        R"({"a":99999999999999999999})",
        R"({1:2})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Value v;
        std::string error;
        EXPECT_FALSE(casejson::parse(text, v, error));
        // Every failure path must set a reason, not just return false.
        EXPECT_NE(error, "");
    }
    for (char open : {'[', '{'}) {
        // Nesting is bounded so a hostile line cannot exhaust the stack.
        std::string deep(1000, open == '[' ? '[' : ' ');
        // The object variant starts with 1000 spaces, which skipSpace passes over, then opens 1000
        // objects; depth 65 fails long before the text ends.
        if (open == '{')
            for (int i = 0; i < 1000; ++i) deep += "{\"k\":";
        Value v;
        std::string error;
        EXPECT_FALSE(casejson::parse(deep, v, error));
    }
}

}  // namespace
