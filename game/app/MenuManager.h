#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {
class Label;
}

namespace game {

class ZunoPrefab;
namespace com::quillonGames::LocalNotification {
class LocalNotificationScript;
}

// The menu: the play button into the level, the range button into the shooting range, the
// player's coin and gem wallet, the level reached, and the settings (sound, music, haptics,
// notifications) written to the player data.
class MenuManager : public engine::Component {
public:
    engine::Ref<engine::Label> coinText, gemText, levelText;
    engine::Ref<engine::Label> soundText, musicText, hapticText, notificationText;
    engine::Ref<com::quillonGames::LocalNotification::LocalNotificationScript> notifications;

    void Start() override;

    void PlayButton();
    void RangeButton();
    void SoundButton();
    void MusicButton();
    void HapticButton();
    void NotificationButton();

    static void Reflect(engine::TypeBuilder<MenuManager>& t);

private:
    void Refresh();
    void Toggle(bool& setting);

    engine::Ref<ZunoPrefab> root_;
};

} // namespace game
