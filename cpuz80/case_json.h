// A small JSON reader for the per-instruction case files: one object per
// line, numbers, strings, arrays and objects. Numbers are kept as integers
// (the case files hold nothing else).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    long long number = 0;  // also the value of a Bool (0 or 1)
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    const JsonValue* find(std::string_view key) const;
};

// Parses one complete JSON text. On failure returns false and says why in
// `error`; `out` is then unspecified.
bool parseJson(std::string_view text, JsonValue& out, std::string& error);
