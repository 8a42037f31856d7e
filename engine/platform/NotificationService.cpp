#include "engine/platform/NotificationService.h"

namespace engine {

const char* ToString(NotificationImportance importance) {
    switch (importance) {
    case NotificationImportance::None:
        return "None";
    case NotificationImportance::Min:
        return "Min";
    case NotificationImportance::Low:
        return "Low";
    case NotificationImportance::Default:
        return "Default";
    case NotificationImportance::High:
        return "High";
    }
    return "unknown importance";
}

const char* ToString(LockScreenVisibility visibility) {
    switch (visibility) {
    case LockScreenVisibility::Public:
        return "Public";
    case LockScreenVisibility::Private:
        return "Private";
    case LockScreenVisibility::Secret:
        return "Secret";
    }
    return "unknown visibility";
}

} // namespace engine
