/*
 * A recursive-descent JSON reader: one `Parser` walks a string_view with `pos_`. Each parse method
 * builds its `Value` in place and returns false on failure. `fail()` records the first reason, and
 * `parseDocument` adds the offset where parsing stopped. Containers pass `depth + 1` down, which
 * bounds recursion.
 */
#include "casejson.h"

namespace casejson {
namespace {

// The root is at depth 0; any value at depth 65 fails, even a number.
constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool parseDocument(Value& out, std::string& error) {
        bool ok = parseValue(out, 0);
        skipSpace();
        // Checked only after a good value, so "[1] x" fails with this reason.
        if (ok && pos_ != text_.size()) fail("text after the value");
        // The offset is where parsing stopped, which can lie past the start of the bad token.
        if (!error_.empty()) error = error_ + " at offset " + std::to_string(pos_);
        return error_.empty();
    }

private:
    bool fail(const char* why) {
        // Keeps the first reason; later failures return false without replacing it.
        if (error_.empty()) error_ = why;
        return false;
    }
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Skips leading whitespace itself, so callers need not.
    bool take(char ch) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ch) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool literal(std::string_view word) {
        // Checks only the word, not what follows: "truex" leaves "x" for the caller to reject.
        if (text_.substr(pos_, word.size()) != word) return fail("unknown literal");
        pos_ += word.size();
        return true;
    }

    bool parseValue(Value& v, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        skipSpace();
        if (pos_ >= text_.size()) return fail("unexpected end");
        char ch = text_[pos_];
        if (ch == '{') return parseObject(v, depth);
        if (ch == '[') return parseArray(v, depth);
        if (ch == '"') {
            v.kind = Value::Kind::String;
            return parseString(v.text);
        }
        if (ch == 't' || ch == 'f') {
            v.kind = Value::Kind::Bool;
            v.boolean = ch == 't';
            return literal(ch == 't' ? "true" : "false");
        }
        if (ch == 'n') {
            v.kind = Value::Kind::Null;
            return literal("null");
        }
        // Anything else is tried as a number, which fails with "expected a value" when no digit
        // follows.
        return parseNumber(v);
    }

    bool parseNumber(Value& v) {
        // Leading zeros pass ("007" is 7); a sign must touch the digits, and "+" is never
        // accepted.
        bool negative = pos_ < text_.size() && text_[pos_] == '-';
        if (negative) ++pos_;
        size_t start = pos_;
        long long n = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // Checked before each new digit: 10^12 at most times ten plus nine stays far inside
            // long long. Every 13-digit number passes, and almost every 14-digit one fails.
            if (n > 1'000'000'000'000LL) return fail("number too large");
            n = n * 10 + (text_[pos_++] - '0');
        }
        if (pos_ == start) return fail("expected a value");
        if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E'))
            return fail("only integers are expected");
        v.kind = Value::Kind::Number;
        v.number = negative ? -n : n;
        return true;
    }

    bool parseString(std::string& out) {
        ++pos_;  // opening quote
        while (pos_ < text_.size()) {
            char ch = text_[pos_++];
            if (ch == '"') return true;
            if (ch == '\\') {
                // A backslash at the very end leaves the loop and counts as unterminated.
                if (pos_ >= text_.size()) break;
                char esc = text_[pos_++];
                switch (esc) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'r': out += '\r'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'u':
                        if (pos_ + 4 > text_.size()) return fail("short escape");
                        pos_ += 4;
                        out += '?';  // the case files use no escapes; keep the place
                        break;
                    default: out += esc; break;
                }
            } else {
                out += ch;
            }
        }
        return fail("unterminated string");
    }

    bool parseArray(Value& v, int depth) {
        ++pos_;
        v.kind = Value::Kind::Array;
        if (take(']')) return true;
        do {
            // Appended first so the nested value is parsed in place; a failure leaves that item
            // half built.
            v.items.emplace_back();
            if (!parseValue(v.items.back(), depth + 1)) return false;
        } while (take(','));
        // "[1,2" ends here; "[1,]" fails earlier, in parseNumber.
        return take(']') || fail("expected ',' or ']'");
    }

    bool parseObject(Value& v, int depth) {
        ++pos_;
        v.kind = Value::Kind::Object;
        if (take('}')) return true;
        do {
            skipSpace();
            // Keys must be strings, so "{1:2}" fails here.
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a key");
            // Duplicate keys are all kept; `find` returns the first.
            v.members.emplace_back();
            if (!parseString(v.members.back().first)) return false;
            if (!take(':')) return fail("expected ':'");
            if (!parseValue(v.members.back().second, depth + 1)) return false;
        } while (take(','));
        return take('}') || fail("expected ',' or '}'");
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

const Value* Value::find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

bool parse(std::string_view text, Value& out, std::string& error) {
    // Reset because the parse methods append to `items`, `members` and `text` and never clear
    // them.
    out = Value{};
    return Parser(text).parseDocument(out, error);
}

}  // namespace casejson
