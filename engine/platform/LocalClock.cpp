#include "engine/platform/LocalClock.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {
struct Token {
    std::string_view text;
    int LocalDateTime::*field;
    int width;
};

constexpr std::array<Token, 7> kTokens{{
    {"yyyy", &LocalDateTime::year, 4},
    {"MM", &LocalDateTime::month, 2},
    {"dd", &LocalDateTime::day, 2},
    {"HH", &LocalDateTime::hour, 2},
    {"mm", &LocalDateTime::minute, 2},
    {"ss", &LocalDateTime::second, 2},
    {"fff", &LocalDateTime::millisecond, 3},
}};
} // namespace

std::string Format(const LocalDateTime& time, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size()) {
        const Token* match = nullptr;
        for (const Token& t : kTokens)
            if (pattern.substr(i, t.text.size()) == t.text) {
                match = &t;
                break;
            }
        if (!match) {
            out += pattern[i++];
            continue;
        }
        char buf[16];
        const int n = std::snprintf(buf, sizeof buf, "%0*d", match->width, time.*(match->field));
        out.append(buf, static_cast<size_t>(n));
        i += match->text.size();
    }
    return out;
}

} // namespace engine
