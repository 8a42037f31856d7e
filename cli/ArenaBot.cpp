/*
 * Plays the bomb arena and reports on it by comparing each frame with what it remembers of the
 * last. Once the player and the rival are found, a frame first updates the lists of bombs and
 * boosts, then checks for the match's end, then steers. Steering picks its target from the bomb
 * list, so the watching has to come first. A bomb or boost that has vanished can no longer be
 * asked anything, which is why its court or position is copied while it still exists.
 */
#include "cli/ArenaBot.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/arena/Bomb.h"
#include "game/arena/BoostBase.h"
#include "game/arena/FreezeBoost.h"
#include "game/arena/MultiplierBoost.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"
#include "game/level/GameManager.h"

namespace zuno {

using namespace engine;
using game::BombArena::Bomb;

namespace {
constexpr Vector3 kCourtMiddle{0, 0, -7};
// Close enough to stand still.
constexpr float kThere = 0.3f;

void SetStick(float h, float v) {
    VirtualInput::SetAxis("Horizontal", h);
    VirtualInput::SetAxis("Vertical", v);
}

const char* Court(bool rivals) {
    return rivals ? "the rival's court" : "the player's court";
}
} // namespace

void ArenaBot::AfterFrame() {
    // Runs on the first frame and again whenever the player is gone, as after a scene load. The
    // health counters start from the new objects, so damage is counted from here on.
    if (!player_) {
        player_ = FindObjectOfType<game::BombArena::Player>();
        rival_ = FindObjectOfType<game::BombArena::Rival>();
        gameManager_ = FindObjectOfType<game::GameManager>();
        if (!player_ || !rival_) return;
        playerHealth_ = player_->Health();
        rivalHealth_ = rival_->Health();
        endReported_ = false;
    }
    WatchBombs();
    WatchBoosts();
    WatchMatch();
    Steer();
}

void ArenaBot::Steer() {
    const game::GameManager* gm = gameManager_.get();
    game::BombArena::Player* player = player_.get();
    if (!player || !gm || gm->GameState() != game::GameType::GameState::GAME) {
        SetStick(0, 0);
        return;
    }
    const Vector3 at = player->transform().position();
    Bomb* target = target_.get();
    // A target is kept until it is gone, has exploded or has crossed over, so the bot does not
    // waver between two bombs at like distances. The aim offset is drawn with each new choice and
    // stays fixed during the approach.
    if (!target || target->isExploded || target->isOnRivalsCourt) {
        target = nullptr;
        float best = 0;
        for (const SeenBomb& seen : bombs_) {
            Bomb* bomb = seen.bomb.get();
            if (!bomb || bomb->isExploded || bomb->isOnRivalsCourt) continue;
            float d = (bomb->transform().position() - at).sqrMagnitude();
            if (!target || d < best) {
                target = bomb;
                best = d;
            }
        }
        target_ = target;
        aimOffset_ = random_.Range(-0.3f, 0.3f);
    }
    Vector3 goal = kCourtMiddle;
    if (target) {
        // With the bomb at x 2, z -5, the player at x 1, z -4 and no offset, -4 is above -5.6, so
        // the goal is x 0.8, z -6.5: round the bomb on the side the player is already on. Once the
        // player's z is -5.6 or less, the goal is the bomb itself.
        Vector3 b = target->transform().position();
        // Behind the bomb first, then through it toward the rival's court.
        goal = at.z > b.z - 0.6f ? Vector3{b.x + aimOffset_ + (at.x < b.x ? -1.2f : 1.2f), 0, b.z - 1.5f}
                                 : Vector3{b.x + aimOffset_, 0, b.z};
    }
    Vector3 to{goal.x - at.x, 0, goal.z - at.z};
    if (!target && to.magnitude() < kThere) {
        SetStick(0, 0);
        return;
    }
    to = to.normalized();
    Vector3 f = Vector3::forward();
    // Turns the world direction into stick axes as seen from the camera, flattened to the ground.
    // With the camera facing +x, right is (0, 0, -1), so a run toward +x gives 0 across and 1 up.
    // A camera looking straight down leaves no flat direction, hence the fallback to the world's
    // forward.
    if (Camera* cam = Camera::main()) f = cam->transform().forward();
    f.y = 0;
    f = f.magnitude() > 0 ? f.normalized() : Vector3::forward();
    const Vector3 right{f.z, 0, -f.x};
    SetStick(Vector3::Dot(to, right), Vector3::Dot(to, f));
}

void ArenaBot::WatchBombs() {
    game::BombArena::Player* player = player_.get();
    game::BombArena::Rival* rival = rival_.get();
    for (auto it = bombs_.begin(); it != bombs_.end();) {
        if (it->bomb) {
            it->rivalsCourt = it->bomb->isOnRivalsCourt;
            ++it;
            continue;
        }
        // The remembered health goes down by one per bomb, not straight to the current value, so
        // bombs that vanish in the same frame share the damage. From 5 down to 3 with two bombs
        // gone, the lines say 4 and then 3; had it dropped to 4, the second would say no damage.
        int& seenHealth = it->rivalsCourt ? rivalHealth_ : playerHealth_;
        const int health = it->rivalsCourt ? (rival ? rival->Health() : 0) : (player ? player->Health() : 0);
        char line[120];
        if (health < seenHealth) {
            --seenHealth;
            std::snprintf(line, sizeof line, "autoplay: a bomb exploded on %s: 1 damage, %s health %d",
                          Court(it->rivalsCourt), it->rivalsCourt ? "rival" : "player", seenHealth);
        } else {
            std::snprintf(line, sizeof line, "autoplay: a bomb exploded on %s: no damage",
                          Court(it->rivalsCourt));
        }
        Log::Info(line);
        it = bombs_.erase(it);
    }
    for (Bomb* bomb : FindObjectsOfType<Bomb>()) {
        bool known = false;
        for (const SeenBomb& seen : bombs_) known = known || seen.bomb.get() == bomb;
        if (!known && !bomb->isExploded) bombs_.push_back({bomb, bomb->isOnRivalsCourt});
    }
}

void ArenaBot::WatchBoosts() {
    const game::BombArena::Player* player = player_.get();
    const game::BombArena::Rival* rival = rival_.get();
    for (SeenBoost& seen : boosts_) {
        if (seen.used) continue;
        game::BoostBase* boost = seen.boost.get();
        if (seen.kind == "gate") {
            // A gate counts as used when its collider is switched off, since the object itself can
            // stay; a gate that is gone altogether ends up here too.
            const BoxCollider* gate = boost ? boost->GetComponent<BoxCollider>() : nullptr;
            if (gate && gate->enabled()) continue;
            seen.used = true;
            Log::Info("autoplay: a bomb went through the X2 gate");
            continue;
        }
        if (boost) {
            seen.position = boost->transform().position();
            continue;
        }
        seen.used = true;
        bool byPlayer = true;
        // Nothing tells who took the boost, so the one nearer its last known position gets the
        // credit. A tie, or either of them missing, goes to the player.
        if (player && rival)
            byPlayer = (player->transform().position() - seen.position).sqrMagnitude() <=
                       (rival->transform().position() - seen.position).sqrMagnitude();
        Log::Info(std::string("autoplay: the ") + (byPlayer ? "player" : "rival") + " took the " + seen.kind +
                  " boost");
    }
    // Removed after the loop, because erasing inside it would invalidate its iterators.
    std::erase_if(boosts_, [](const SeenBoost& s) { return s.used; });
    for (game::BoostBase* boost : FindObjectsOfType<game::BoostBase>()) {
        bool known = false;
        for (const SeenBoost& seen : boosts_) known = known || seen.boost.get() == boost;
        if (known) continue;
        // Any boost that is neither of the two types tested is reported as "grow".
        const char* kind = dynamic_cast<game::BombArena::MultiplierBoost*>(boost) ? "gate"
                           : dynamic_cast<game::BombArena::FreezeBoost*>(boost)   ? "freeze"
                                                                                  : "grow";
        // A broken gate stays in the arena; it is not new.
        if (std::string(kind) == "gate" && !boost->GetComponent<BoxCollider>()->enabled()) continue;
        boosts_.push_back({boost, kind, boost->transform().position()});
    }
}

void ArenaBot::WatchMatch() {
    const game::GameManager* gm = gameManager_.get();
    // The flag is cleared when AfterFrame finds a new player, so each match is reported once.
    if (!gm || endReported_) return;
    const game::GameType::GameState state = gm->GameState();
    if (state != game::GameType::GameState::FAILED && state != game::GameType::GameState::SUCCESS) return;
    endReported_ = true;
    SetStick(0, 0);
    Log::Info(state == game::GameType::GameState::SUCCESS ? "autoplay: the match is over: the player wins"
                                                          : "autoplay: the match is over: the rival wins");
}

} // namespace zuno
