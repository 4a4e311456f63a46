// A small JSON reader for the per-instruction case files: objects, arrays,
// numbers, strings, true/false/null. Malformed text gives ok = false.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace casejson {

struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double number = 0;
  bool boolean = false;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> fields;

  const Value* get(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
  }
};

// Parses one JSON document; returns false on malformed input.
bool parse(const std::string& text, Value& out);

}  // namespace casejson
