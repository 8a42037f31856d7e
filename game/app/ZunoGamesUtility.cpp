/*
 * Keeps one stable user id in the key-value store. GetUserId returns the stored entry if it has
 * the right form; otherwise it makes a new id, writes it and saves at once, so that later calls
 * find the same one.
 */
#include "game/app/ZunoGamesUtility.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UuidSource.h"

namespace game::com::quillonGames::SDK {

namespace {
// Uppercase digits fail this test, which is why GetUserId lowers a new id before storing it; an id
// saved with "AB" in it would be replaced on the next call.
bool IsUserId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
} // namespace

std::string ZunoGamesUtility::GetUserId() {
    engine::KeyValueStore& store = engine::Platform::store();
    if (auto stored = store.FindString(kUserIdKey)) {
        if (IsUserId(*stored)) return *stored;
        // A damaged entry would send analytics an id that no player has.
        engine::Log::Warning(std::string("The stored ") + kUserIdKey +
                             " is not a user id; a new one is made");
    }
    std::string id = engine::Platform::uuid().NewV4Compact();
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    store.SetString(kUserIdKey, id);
    store.Save();
    return id;
}

} // namespace game::com::quillonGames::SDK
