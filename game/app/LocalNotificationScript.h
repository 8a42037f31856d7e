#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class GameDatas;

namespace com::quillonGames::LocalNotification {

// The ten retention notifications, one a day at about noon from the day after tomorrow, replaced
// by a new schedule at every start while the player allows notifications.
class LocalNotificationScript : public engine::Component {
public:
    std::shared_ptr<GameDatas> gameData;

    static constexpr int kDays = 10;

    void Start() override;

    void SetRetentionNotifications();
    void RemoveNotification();
    void SetNotification(const std::string& title, const std::string& message, int minutes,
                         const std::string& iconName, const std::string& id);

    static void Reflect(engine::TypeBuilder<LocalNotificationScript>& t);
};

} // namespace com::quillonGames::LocalNotification
} // namespace game
