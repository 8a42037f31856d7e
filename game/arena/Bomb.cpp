/*
 * Runs a bomb's life from fuse to explosion. Init draws the fuse and starts the growth, Update
 * counts the fuse down and starts the first flash, and from then on the flashes drive themselves:
 * the end of one either starts the opposite flash or, with the fuse spent, calls SelfExplosion.
 * That hurts a contestant while the match runs, and takes the bomb out of BombSpawner's shared
 * count and list, which makes room for the next one.
 */
#include "game/arena/Bomb.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/packages/Tween.h"
#include "game/arena/BombSpawner.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"
#include "game/audio/VibrationController.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"

namespace game::BombArena {

using namespace engine;

void Bomb::Reflect(TypeBuilder<Bomb>& t) {
    t.Field("explosionColor", &Bomb::explosionColor)
        .Field("scaleUpMaxSize", &Bomb::scaleUpMaxSize)
        .Field("scaleUpDuration", &Bomb::scaleUpDuration)
        .Field("scaleDownDuration", &Bomb::scaleDownDuration)
        .Field("explosionCountdownMin", &Bomb::explosionCountdownMin)
        .Field("explosionCountdownMax", &Bomb::explosionCountdownMax)
        .Field("explosionParticlePrefabs", &Bomb::explosionParticlePrefabs)
        .Field("rb", &Bomb::rb)
        .Field("sphereCollider", &Bomb::sphereCollider)
        .Field("meshRenderer", &Bomb::meshRenderer)
        .Field("isExploded", &Bomb::isExploded)
        .Field("_explosionCountdown", &Bomb::_explosionCountdown)
        .Field("_isTweenTriggered", &Bomb::_isTweenTriggered)
        .Field("isOnRivalsCourt", &Bomb::isOnRivalsCourt)
        .Method("ScaleUp", &Bomb::ScaleUp)
        .Method("ScaleDown", &Bomb::ScaleDown)
        .Method("SelfExplosion", &Bomb::SelfExplosion);
}

void Bomb::Init() {
    _gameManager = FindObjectOfType<GameManager>();
    _player = FindObjectOfType<Player>();
    _rival = FindObjectOfType<Rival>();
    _explosionCountdown = Random::Range(explosionCountdownMin, explosionCountdownMax);
    if (MeshRenderer* mesh = meshRenderer.get())
        if (auto material = mesh->sharedMaterial()) _startColor = material->color;
    isOnRivalsCourt = false;
    // The growth lasts as long as the fuse drawn above, so a bomb's size shows how near its end
    // is.
    TweenScale(transform(), scaleUpMaxSize, _explosionCountdown);
}

void Bomb::Update() {
    if (isExploded) return;
    _explosionCountdown -= Time::deltaTime();
    // The flag starts the chain of flashes once; without it each frame of the last three seconds
    // would start another.
    if (_explosionCountdown <= 3 && !_isTweenTriggered) {
        _isTweenTriggered = true;
        ScaleUp();
    }
}

void Bomb::FixedUpdate() {
    // Bombs are the spawner's children, so the court is judged in the spawner's frame.
    isOnRivalsCourt = transform().localPosition().z > 0;
}

// Builds one flash and hands on to next when it ends. The fuse is looked at just there, not in
// Update, so a fuse that runs out 0.1 s into a 0.25 s flash explodes about 0.15 s later.
Sequence Bomb::Flash(Color to, float duration, void (Bomb::*next)()) {
    // Linked to the bomb: a flash must not call back into a bomb that is gone.
    Sequence s = Sequence::Create().SetLink(gameObject());
    // Without a mesh an empty wait of the same length keeps the chain going, so the bomb still
    // explodes.
    if (MeshRenderer* mesh = meshRenderer.get())
        s.Append(TweenColor(*mesh, to, duration));
    else
        s.AppendInterval(duration);
    s.OnComplete([this, next] {
        if (_explosionCountdown > 0)
            (this->*next)();
        else
            SelfExplosion();
    });
    return s;
}

void Bomb::ScaleUp() {
    _scaleUpSeq = Flash(explosionColor, scaleUpDuration, &Bomb::ScaleDown);
}

void Bomb::ScaleDown() {
    _scaleDownSeq = Flash(_startColor, scaleDownDuration, &Bomb::ScaleUp);
}

void Bomb::SelfExplosion() {
    // One explosion per bomb: a second pass would hurt again and lower the shared count twice.
    if (isExploded) return;
    GameManager* gm = _gameManager.get();
    if (gm) gm->PlaySFX(SoundId::BombExplodes);
    ZunoPrefab* root = PartnerOf(gm, &GameManager::_zunoPrefab);
    if (VibrationController* v = root ? root->vibrationController.get() : nullptr)
        v->Vibrate(HapticKind::SoftImpact);
    isExploded = true;
    // Called with fuse left, a running flash would otherwise go on to the next one.
    _scaleUpSeq.Kill();
    _scaleDownSeq.Kill();

    if (MeshRenderer* mesh = meshRenderer.get()) mesh->SetEnabled(false);
    if (SphereCollider* c = sphereCollider.get()) c->SetEnabled(false);
    if (Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3::zero());
        Destroy(body);
    }
    Vector3 at = transform().position();
    if (!explosionParticlePrefabs.empty()) {
        const std::string& name = explosionParticlePrefabs[static_cast<size_t>(
            Random::Range(0, static_cast<int>(explosionParticlePrefabs.size())))];
        if (auto tpl = Resources::Load(name)) Instantiate(tpl, {at.x, 0.5f, at.z}, Quaternion::identity());
    }
    // A bomb that outlasts the match hurts neither contestant but still leaves the count and the
    // list below. The court is the one found in the last FixedUpdate, where a z of exactly 0
    // counts as the player's.
    if (gm && gm->GameState() == GameType::GameState::GAME) {
        Contestant* hit = isOnRivalsCourt ? static_cast<Contestant*>(_rival.get()) : _player.get();
        if (hit) hit->TakeDamage();
    }
    // Balances the increment in BombSpawner::CreateBomb.
    --BombSpawner::CurrentBombCount;
    auto& bombs = BombSpawner::Bombs;
    bombs.erase(std::remove(bombs.begin(), bombs.end(), Ref<Bomb>(this)), bombs.end());
    for (Transform* child : transform().children()) child->gameObject().SetActive(false);
    Destroy(&gameObject());
}

} // namespace game::BombArena
