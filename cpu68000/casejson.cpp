/*
 * Parses JSON text by recursive descent into a casejson::Value tree. parse builds a Parser over
 * the text, resets the output Value, reads one value and then accepts only trailing whitespace.
 * The Parser keeps a cursor i into the shared string and a nesting depth. value dispatches on the
 * first character to objects, arrays, strings, literals or numbers, and string reads quoted text
 * with simple escapes.
 */
#include "casejson.h"

#include <cstdlib>

namespace casejson {
namespace {

struct Parser {
  const std::string& s;
  size_t i = 0;
  // Counted up by each value call and down when it succeeds; past 64 nested levels the parse fails
  // instead of recursing deeper.
  int depth = 0;

  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  bool literal(const char* word) {
    size_t n = 0;
    while (word[n]) ++n;
    // i is inside the string here and compare clamps the length to what remains, so a cut-off
    // "tru" at the end fails.
    if (s.compare(i, n, word) != 0) return false;
    i += n;
    return true;
  }
  bool string(std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\') {
        if (++i >= s.size()) return false;
        char c = s[i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += s[i];
      }
      ++i;
    }
    if (i >= s.size()) return false;
    ++i;
    return true;
  }
  bool value(Value& v) {
    if (++depth > 64) return false;
    space();
    if (i >= s.size()) return false;
    bool ok = true;
    char c = s[i];
    if (c == '{') {
      v.kind = Value::Object;
      ++i;
      space();
      if (i < s.size() && s[i] == '}') {
        ++i;
      } else {
        for (;;) {
          space();
          std::string key;
          if (!string(key)) return false;
          space();
          if (i >= s.size() || s[i] != ':') return false;
          ++i;
          if (!value(v.fields[key])) return false;
          space();
          if (i < s.size() && s[i] == ',') { ++i; continue; }
          if (i < s.size() && s[i] == '}') { ++i; break; }
          return false;
        }
      }
    } else if (c == '[') {
      v.kind = Value::Array;
      ++i;
      space();
      if (i < s.size() && s[i] == ']') {
        ++i;
      } else {
        for (;;) {
          // The element is appended first and parsed in place; a failure leaves it there, but the
          // whole parse then returns false.
          v.items.emplace_back();
          if (!value(v.items.back())) return false;
          space();
          if (i < s.size() && s[i] == ',') { ++i; continue; }
          if (i < s.size() && s[i] == ']') { ++i; break; }
          return false;
        }
      }
    } else if (c == '"') {
      v.kind = Value::String;
      ok = string(v.text);
    } else if (literal("true")) {
      v.kind = Value::Bool;
      v.boolean = true;
    } else if (literal("false")) {
      // boolean defaults to false, so only true has to set it.
      v.kind = Value::Bool;
    } else if (literal("null")) {
      v.kind = Value::Null;
    } else {
      const char* start = s.c_str() + i;
      char* end = nullptr;
      v.kind = Value::Number;
      // c_str is null-terminated, so strtod stops at the end of the text; "12.5," gives 12.5 and
      // advances i by 4.
      v.number = std::strtod(start, &end);
      if (end == start) return false;
      i += size_t(end - start);
    }
    --depth;
    return ok;
  }
};

}  // namespace

bool parse(const std::string& text, Value& out) {
  Parser p{text};
  out = Value{};
  if (!p.value(out)) return false;
  p.space();
  // Anything but whitespace after the value fails: "1 2" reads 1 and stops at '2'.
  return p.i == text.size();
}

}  // namespace casejson
