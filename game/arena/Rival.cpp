/*
 * Steers the computer's contestant over the nav mesh. While the match runs, Update feeds the
 * animation, refreshes the bomb target and picks one action: chase a boost, chase a bomb or
 * wander. All three end in CalculatePathToTarget, which does nothing while the agent is disabled,
 * as it is during a freeze. FREEZED is the state that lasts across frames; the others fall back to
 * WAIT before the next choice.
 */
#include "game/arena/Rival.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/arena/Bomb.h"
#include "game/arena/BombSpawner.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::BombArena {

using namespace engine;

void Rival::Reflect(TypeBuilder<Rival>& t) {
    t.Base<Contestant>()
        .Field("_animator", &Rival::_animator)
        .Field("_navMeshAgent", &Rival::_navMeshAgent)
        .Field("BoostTransform", &Rival::BoostTransform)
        .Field("rivalState", &Rival::rivalState)
        .Field("randPos", &Rival::randPos)
        .Field("timerLimit", &Rival::timerLimit)
        .Field("timer", &Rival::timer)
        .Method("Wander", &Rival::Wander)
        .Method("ChaseBoost", &Rival::ChaseBoost)
        .Method("ChaseBomb", &Rival::ChaseBomb);
}

void Rival::Setup() {
    Contestant::Setup();
    RivalInit();
}

void Rival::RivalInit() {
    _animator = GetComponent<Animator>();
    _navMeshAgent = GetComponent<NavMeshAgent>();
}

void Rival::Blend(float x, float y) {
    if (Animator* a = _animator.get(); a && a->controller) {
        a->SetFloat("X", x);
        a->SetFloat("Y", y);
    }
}

void Rival::Update() {
    if (!MatchRunning()) {
        Blend(0, 0);
        return;
    }
    NavMeshAgent* agent = _navMeshAgent.get();
    // Normalized, so the animator gets the direction of movement and not the speed.
    Vector3 v = agent ? agent->velocity().normalized() : Vector3::zero();
    Blend(v.x, v.z);
    // Checked after Blend, so the animation still follows the agent, but no target is picked and
    // the timer stands still.
    if (rivalState == RivalState::FREEZED) return;
    Bomb* target = _closestBomb.get();
    // A bomb is kept as target until it is gone, has exploded or has left the rival's court.
    if (!target || target->isExploded || !target->isOnRivalsCourt) _closestBomb = GetClosestBomb();
    if (rivalState == RivalState::CHASING || rivalState == RivalState::WANDERING ||
        (agent && agent->pathStatus() == NavMeshPathStatus::PathComplete))
        rivalState = RivalState::WAIT;
    // The timer spaces out wandering: Wander sets it to timerLimit, and a chase sets it to 0 so
    // that wandering can begin as soon as there is nothing to chase.
    timer -= Time::deltaTime();
    if (BoostTransform)
        ChaseBoost();
    else if (_closestBomb)
        ChaseBomb();
    else if (timer <= 0)
        Wander();
}

// Returns the first bomb in list order that qualifies, without comparing the rest. With no target
// held, that is the first one on the rival's court. With one held, a bomb must be nearer than it;
// if none is, null clears the target and the next frame searches without that limit.
Bomb* Rival::GetClosestBomb() {
    // Measured against the target held when asked, which may be the one that just went away.
    Bomb* current = _closestBomb.get();
    float best = current ? GetDistance(current->transform().position()) : 0;
    for (const Ref<Bomb>& ref : BombSpawner::Bombs) {
        Bomb* bomb = ref.get();
        if (!bomb || !bomb->isOnRivalsCourt) continue;
        if (!current || GetDistance(bomb->transform().position()) < best) return bomb;
    }
    return nullptr;
}

void Rival::Chase(Vector3 target) {
    timer = 0;
    rivalState = RivalState::CHASING;
    // Read again on each chasing frame, so a change of speed takes effect during the chase.
    if (NavMeshAgent* agent = _navMeshAgent.get()) agent->speed = MovementSpeed();
    CalculatePathToTarget(target);
}

void Rival::ChaseBomb() {
    if (Bomb* bomb = _closestBomb.get()) Chase(bomb->transform().position());
}

void Rival::ChaseBoost() {
    if (Transform* boost = BoostTransform.get()) Chase(boost->position());
}

void Rival::Wander() {
    rivalState = RivalState::WANDERING;
    timer = timerLimit;
    if (NavMeshAgent* agent = _navMeshAgent.get()) {
        agent->ResetPath();
        agent->speed = MovementSpeed();
    }
    // Draws again until the point is far enough away. GetDistance is squared, so 5 means about
    // 2.24 units: an offset of 2 in x gives 4 and is redrawn, while 2 in x and 1 in z gives 5 and
    // is taken.
    do {
        randPos = {Random::Range(-5.0f, 5.0f), 0, Random::Range(1.0f, 13.0f)};
    } while (GetDistance(randPos) < 5);
    CalculatePathToTarget(randPos);
}

void Rival::CalculatePathToTarget(Vector3 targetPos) {
    NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent || !agent->enabled()) return;
    agent->CalculatePath(targetPos, path_);
    // A complete path is used as calculated; otherwise the agent is given the target and left to
    // find its own way.
    if (path_.status() == NavMeshPathStatus::PathComplete)
        agent->SetPath(path_);
    else
        agent->SetDestination(targetPos);
}

float Rival::GetDistance(Vector3 targetPos) const {
    // Squared, which keeps the order of distances and saves a square root. Limits compared with it
    // must be squared too.
    return (transform().position() - targetPos).sqrMagnitude();
}

void Rival::Freeze() {
    if (!MatchRunning()) return;
    rivalState = RivalState::FREEZED;
    // With the agent disabled, CalculatePathToTarget returns early.
    if (NavMeshAgent* agent = _navMeshAgent.get()) agent->SetEnabled(false);
    Contestant::Freeze();
    Invoke("Thaw", freezeTime);
}

void Rival::Thaw() {
    // A thaw that falls after the match leaves the rival frozen where it lost or won.
    if (!MatchRunning()) return;
    // CHASING lasts only until the next Update of a running match, which turns it into WAIT and
    // chooses a target afresh.
    rivalState = RivalState::CHASING;
    if (NavMeshAgent* agent = _navMeshAgent.get()) agent->SetEnabled(true);
    Contestant::Thaw();
}

void Rival::ShowHealth(UIManager& hud, float share) {
    hud.ChangeOpponentHealthBar(share);
}

void Rival::MatchEnd() {
    // The rival's loss is the player's win.
    if (GameManager* gm = gameManager.get()) gm->SetGameState(GameType::GameState::SUCCESS);
    ReleaseBody();
}

} // namespace game::BombArena
