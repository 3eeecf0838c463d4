// A small strict JSON reader: enough for the test vector files (objects, arrays, integers,
// strings without escapes beyond the simple ones, null, true, false).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Null;
    int64_t number = 0;  // integers only; Bool keeps 0/1 here
    std::string text;
    std::vector<JsonValue> items;                           // Array
    std::vector<std::pair<std::string, JsonValue>> fields;  // Object

    // The field named `name`, or nullptr when this is not an object holding it.
    const JsonValue* find(const char* name) const;
};

// Parses `text` whole. On failure returns false and describes the first fault in `error`.
bool parse_json(const std::string& text, JsonValue& out, std::string& error);
