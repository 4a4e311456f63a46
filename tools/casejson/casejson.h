// A small JSON reader for the per-instruction case files of both interpreter
// runners: one object per line holding objects, arrays, integers, strings,
// true/false/null. Numbers are kept as integers (the case files hold nothing
// else); a fraction or exponent is malformed input.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace casejson {

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    long long number = 0;
    bool boolean = false;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;  // in file order

    // The first member named `key`, or nullptr.
    const Value* find(std::string_view key) const;
};

// Parses one complete JSON text. On failure returns false and says why (with
// the offset) in `error`; `out` is then unspecified.
bool parse(std::string_view text, Value& out, std::string& error);

}  // namespace casejson
