#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {
class CanvasGroup;
class Label;
} // namespace engine

namespace game {

class ZunoPrefab;
namespace com::quillonGames::LocalNotification {
class LocalNotificationScript;
}

// The menu: the play button into the level, the range button into the shooting range, the gems
// and the level reached, and the music and notification switches. The coin wallet (CoinUI) and the
// sound and haptic switches (SoundBtn, HapticBtn) are components of their own.
class MenuManager : public engine::Component {
public:
    engine::Ref<engine::Label> gemText, levelText;
    engine::Ref<engine::Label> musicText, notificationText;
    // Dimmed while their setting is off, as the sound and haptic switches are.
    engine::Ref<engine::CanvasGroup> musicCanvas, notificationCanvas;
    engine::Ref<com::quillonGames::LocalNotification::LocalNotificationScript> notifications;

    void Awake() override;
    void Start() override;

    void PlayButton();
    void RangeButton();
    void MusicButton();
    void NotificationButton();

    static void Reflect(engine::TypeBuilder<MenuManager>& t);

private:
    void Refresh();

    engine::Ref<ZunoPrefab> root_;
};

} // namespace game
