#include "game/app/MenuManager.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/app/Black.h"
#include "game/app/LocalNotificationScript.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/LevelExit.h"
#include "game/ui/UIShow.h"

namespace game {

void MenuManager::Reflect(engine::TypeBuilder<MenuManager>& t) {
    t.Field("gemText", &MenuManager::gemText)
        .Field("levelText", &MenuManager::levelText)
        .Field("musicText", &MenuManager::musicText)
        .Field("notificationText", &MenuManager::notificationText)
        .Field("musicCanvas", &MenuManager::musicCanvas)
        .Field("notificationCanvas", &MenuManager::notificationCanvas)
        .Field("notifications", &MenuManager::notifications)
        .Method("PlayButton", &MenuManager::PlayButton)
        .Method("RangeButton", &MenuManager::RangeButton)
        .Method("MusicButton", &MenuManager::MusicButton)
        .Method("NotificationButton", &MenuManager::NotificationButton);
}

void MenuManager::Awake() {
    // Started without the splash before it, the menu makes the root, as a level does; here, so
    // that the wallet and the switches under the menu find the player data as they wake.
    root_ = ZunoPrefab::FindOrCreate();
}

void MenuManager::Start() {
    // The scene before closed behind the fade; the menu opens from it.
    if (ZunoPrefab* root = engine::FindOnce(root_)) OpenOutsideLevel(*root);
    Refresh();
}

void MenuManager::Refresh() {
    const GameDatas* data = ZunoPrefab::FindData(root_);
    if (!data) return;
    ui::SetText(gemText, std::to_string(data->gemCount));
    ui::SetText(levelText, "LEVEL " + std::to_string(std::max(data->levelInd, 1)));
    ui::ShowSetting(musicCanvas, musicText, data->music, "Music On", "Music Off");
    ui::ShowSetting(notificationCanvas, notificationText, data->notification, "Notifications On",
                    "Notifications Off");
}

void MenuManager::PlayButton() {
    ZunoPrefab* root = engine::FindOnce(root_);
    if (!root) return;
    // Cleared before the fade begins, so the level is not entered as a restart.
    root->restartLevel = false;
    // This only stores the name and starts the fade; the load follows when GotoScene is called.
    if (Black* black = root->black.get()) black->BlackIn("Level");
}

void MenuManager::RangeButton() {
    LeaveLevel("Range");
}

void MenuManager::MusicButton() {
    GameDatas* data = ZunoPrefab::FindData(root_);
    if (!data) return;
    data->music = !data->music;
    Refresh();
}

void MenuManager::NotificationButton() {
    GameDatas* data = ZunoPrefab::FindData(root_);
    if (!data) return;
    data->notification = !data->notification;
    Refresh();
    // Switched off, the waiting ones go too; switched on, the schedule starts from today.
    if (auto* n = notifications.get()) {
        if (data->notification)
            n->SetRetentionNotifications();
        else
            n->RemoveNotification();
    }
}

} // namespace game
