#pragma once

#include <string>

namespace game::com::quillonGames::SDK {

class ZunoGamesUtility {
public:
    ZunoGamesUtility() = delete;

    static constexpr const char* kUserIdKey = "ZUNO_USER_ID";

    // The player's anonymous id, 32 lowercase hexadecimal digits: made on the first start, saved
    // at once, and the same on every start after.
    static std::string GetUserId();
};

} // namespace game::com::quillonGames::SDK
