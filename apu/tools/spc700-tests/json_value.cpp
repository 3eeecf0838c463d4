#include "json_value.h"

#include <cstring>

namespace {
class Parser {
public:
    explicit Parser(const std::string& text)
        : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()) {}

    bool parse(JsonValue& out, std::string& error) {
        bool ok = value(out, 0) && (skip_space(), p_ == end_);
        if (!ok)
            error = (error_ ? error_ : "trailing characters") + std::string(" at offset ") +
                    std::to_string(p_ - begin_);
        return ok;
    }

private:
    static constexpr int kMaxDepth = 64;

    void skip_space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool fail(const char* why) {
        if (!error_) error_ = why;
        return false;
    }
    bool literal(const char* word) {
        size_t n = std::strlen(word);
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return fail("unknown literal");
        p_ += n;
        return true;
    }

    bool value(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        skip_space();
        if (p_ == end_) return fail("unexpected end");
        switch (*p_) {
        case '{': return object(out, depth);
        case '[': return array(out, depth);
        case '"': out.kind = JsonValue::String; return string(out.text);
        case 'n': out.kind = JsonValue::Null; return literal("null");
        case 't':
            out.kind = JsonValue::Bool;
            out.number = 1;
            return literal("true");
        case 'f':
            out.kind = JsonValue::Bool;
            out.number = 0;
            return literal("false");
        default: return number(out);
        }
    }

    bool number(JsonValue& out) {
        bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return fail("expected a value");
        int64_t n = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
            if (n > (INT64_MAX - 9) / 10) return fail("number too large");
            n = n * 10 + (*p_++ - '0');
        }
        if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E'))
            return fail("only integers are expected");
        out.kind = JsonValue::Number;
        out.number = negative ? -n : n;
        return true;
    }

    bool string(std::string& out) {
        ++p_;  // opening quote
        out.clear();
        while (p_ < end_ && *p_ != '"') {
            char c = *p_++;
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
            if (c == '\\') {
                if (p_ == end_) break;
                char e = *p_++;
                switch (e) {
                case '"':
                case '\\':
                case '/': out += e; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                default: return fail("unsupported escape");
                }
                continue;
            }
            out += c;
        }
        if (p_ == end_) return fail("unterminated string");
        ++p_;
        return true;
    }

    bool array(JsonValue& out, int depth) {
        ++p_;
        out.kind = JsonValue::Array;
        skip_space();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1)) return false;
            skip_space();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                return true;
            }
            return fail("expected , or ]");
        }
    }

    bool object(JsonValue& out, int depth) {
        ++p_;
        out.kind = JsonValue::Object;
        skip_space();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            skip_space();
            if (p_ == end_ || *p_ != '"') return fail("expected a field name");
            out.fields.emplace_back();
            if (!string(out.fields.back().first)) return false;
            skip_space();
            if (p_ == end_ || *p_ != ':') return fail("expected :");
            ++p_;
            if (!value(out.fields.back().second, depth + 1)) return false;
            skip_space();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                return true;
            }
            return fail("expected , or }");
        }
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    const char* error_ = nullptr;
};
}  // namespace

const JsonValue* JsonValue::find(const char* name) const {
    if (kind != Object) return nullptr;
    for (const auto& f : fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

bool parse_json(const std::string& text, JsonValue& out, std::string& error) {
    out = JsonValue();
    return Parser(text).parse(out, error);
}
