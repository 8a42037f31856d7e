#include "game/app/MenuManager.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/platform/HapticsService.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Label.h"
#include "game/app/Black.h"
#include "game/app/LocalNotificationScript.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/LevelExit.h"

namespace game {

void MenuManager::Reflect(engine::TypeBuilder<MenuManager>& t) {
    t.Field("coinText", &MenuManager::coinText)
        .Field("gemText", &MenuManager::gemText)
        .Field("levelText", &MenuManager::levelText)
        .Field("soundText", &MenuManager::soundText)
        .Field("musicText", &MenuManager::musicText)
        .Field("hapticText", &MenuManager::hapticText)
        .Field("notificationText", &MenuManager::notificationText)
        .Field("notifications", &MenuManager::notifications)
        .Method("PlayButton", &MenuManager::PlayButton)
        .Method("RangeButton", &MenuManager::RangeButton)
        .Method("SoundButton", &MenuManager::SoundButton)
        .Method("MusicButton", &MenuManager::MusicButton)
        .Method("HapticButton", &MenuManager::HapticButton)
        .Method("NotificationButton", &MenuManager::NotificationButton);
}

void MenuManager::Start() {
    // Started without the splash before it, the menu makes the root, as a level does.
    root_ = ZunoPrefab::FindOrCreate();
    // The scene before closed behind the fade; the menu opens from it.
    if (ZunoPrefab* root = root_.get()) OpenOutsideLevel(*root);
    if (const GameDatas* data = ZunoPrefab::FindData(root_))
        engine::Platform::haptics().SetActive(data->haptic);
    Refresh();
}

void MenuManager::Refresh() {
    const GameDatas* data = ZunoPrefab::FindData(root_);
    if (!data) return;
    auto show = [](engine::Ref<engine::Label>& label, const std::string& text) {
        if (engine::Label* l = label.get()) l->text = text;
    };
    auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    show(coinText, std::to_string(data->coinCount));
    show(gemText, std::to_string(data->gemCount));
    show(levelText, "LEVEL " + std::to_string(std::max(data->levelInd, 1)));
    show(soundText, "SOUND " + onOff(data->soundOn));
    show(musicText, "MUSIC " + onOff(data->music));
    show(hapticText, "HAPTICS " + onOff(data->haptic));
    show(notificationText, "NOTIFICATIONS " + onOff(data->notification));
}

void MenuManager::PlayButton() {
    ZunoPrefab* root = engine::FindOnce(root_);
    if (!root) return;
    root->restartLevel = false;
    if (Black* black = root->black.get()) black->BlackIn("Level");
}

void MenuManager::RangeButton() {
    LeaveLevel("Range");
}

void MenuManager::Toggle(bool& setting) {
    setting = !setting;
    Refresh();
}

void MenuManager::SoundButton() {
    if (GameDatas* data = ZunoPrefab::FindData(root_)) Toggle(data->soundOn);
}

void MenuManager::MusicButton() {
    if (GameDatas* data = ZunoPrefab::FindData(root_)) Toggle(data->music);
}

void MenuManager::HapticButton() {
    GameDatas* data = ZunoPrefab::FindData(root_);
    if (!data) return;
    Toggle(data->haptic);
    engine::Platform::haptics().SetActive(data->haptic);
}

void MenuManager::NotificationButton() {
    GameDatas* data = ZunoPrefab::FindData(root_);
    if (!data) return;
    Toggle(data->notification);
    // Switched off, the waiting ones go too; switched on, the schedule starts from today.
    if (auto* n = notifications.get()) {
        if (data->notification)
            n->SetRetentionNotifications();
        else
            n->RemoveNotification();
    }
}

} // namespace game
