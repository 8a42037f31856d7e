#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonFwd.h"

namespace engine {

// Deeper documents are refused while they are read: copies, dumps and the loaders walk a value
// recursively, so a runaway file would exhaust the stack. No real file comes near it.
inline constexpr int kMaxJsonDepth = 1000;

// A member given twice in one object: where the second one is, and its name.
struct JsonDuplicate {
    std::string path; // "/objects/0/name"
    std::string key;
};

struct ParsedJson {
    Json value;
    // Empty when the text is JSON; otherwise where and why it is not
    // ("parse error at line 3, column 7: ...").
    std::string error;
    // The value keeps the last of each duplicated member, as the library does.
    std::vector<JsonDuplicate> duplicates;
    // Numbers past the range of a double, as written, read as null (JsonNumbers::PastRangeAsNull).
    std::vector<std::string> pastRange;
    bool ok() const { return error.empty(); }
};

enum class JsonNumbers {
    // A number past the range of a double (1e400) makes the text unreadable.
    Strict,
    // Such a number reads as null, so that one spoiled value does not cost the rest of a record.
    PastRangeAsNull,
};

// The one way the engine and the game read JSON text: content, saved records, the store.
ParsedJson ParseJson(std::string_view text, JsonNumbers numbers = JsonNumbers::Strict);

} // namespace engine
