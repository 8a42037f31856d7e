#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

struct JsonReadResult {
    bool ok = true;
    std::string error;
    // Members that could not be read and kept their old values (lenient reads only).
    std::vector<std::string> skipped;
};

// A record as JSON, members in field order.
Json RecordToJson(const TypeInfo& type, const void* record);
// Overwrites in place: present members replace, missing ones keep their values, unknown ones are
// ignored. Strict: a malformed text or any wrong member leaves the record untouched.
// Lenient: every member that reads is taken, the others keep their values and are reported.
JsonReadResult RecordFromJson(const TypeInfo& type, void* record, std::string_view text, bool lenient);

template <class T> std::string ToJson(const T& record, int indent = -1) {
    return RecordToJson(TypeOf<T>(), &record).dump(indent);
}

template <class T> JsonReadResult FromJsonOverwrite(std::string_view text, T& record) {
    T copy = record;
    JsonReadResult r = RecordFromJson(TypeOf<T>(), &copy, text, false);
    if (r.ok) record = std::move(copy);
    return r;
}

template <class T> JsonReadResult FromJsonOverwriteLenient(std::string_view text, T& record) {
    return RecordFromJson(TypeOf<T>(), &record, text, true);
}

// Copies the named fields of one record into another of the same type.
void CopyRecordFields(const TypeInfo& type, void* to, const void* from,
                      const std::vector<std::string>& names);

// Lenient, except that a member that does not read takes the fallback's value.
template <class T>
JsonReadResult FromJsonOverwriteLenient(std::string_view text, T& record, const T& fallback) {
    JsonReadResult r = RecordFromJson(TypeOf<T>(), &record, text, true);
    CopyRecordFields(TypeOf<T>(), &record, &fallback, r.skipped);
    return r;
}

} // namespace engine
