/*
 * Supplies the name tables of the two notification enums and their text forms, with a fallback
 * text for values that have no name.
 */
#include "engine/platform/NotificationService.h"

namespace engine {

std::span<const EnumName> NamesOf(NotificationImportance) {
    // Listed in the enum's declared order; keep both in step.
    static constexpr auto names = NumberedNames({"None", "Min", "Low", "Default", "High"});
    return names;
}

std::span<const EnumName> NamesOf(LockScreenVisibility) {
    static constexpr auto names = NumberedNames({"Public", "Private", "Secret"});
    return names;
}

const char* ToString(NotificationImportance importance) {
    return NameOf(importance, "unknown importance");
}

const char* ToString(LockScreenVisibility visibility) {
    return NameOf(visibility, "unknown visibility");
}

} // namespace engine
