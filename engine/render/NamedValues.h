#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/JsonFwd.h"

namespace engine {

// Values by name in the order they were first set; written in content as a JSON object
// {"_Glossiness": 0.5, "_DISSOLVETIME": 0}. Lists are short, so look-ups walk them.
template <class T> class NamedValues {
public:
    const T* Find(std::string_view name) const {
        for (const auto& [n, v] : entries_)
            if (n == name) return &v;
        return nullptr;
    }
    void Set(std::string_view name, T value) {
        for (auto& [n, v] : entries_)
            if (n == name) {
                v = std::move(value);
                return;
            }
        entries_.emplace_back(std::string(name), std::move(value));
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, T>>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, T>> entries_;
};

} // namespace engine
