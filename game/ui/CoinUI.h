#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Label.h"

namespace engine {
class Animator;
}

namespace game {

class ZunoPrefab;

// The coin wallet: the stored coin balance, with coins added and spent through it.
class CoinUI : public engine::Component {
public:
    engine::Ref<engine::Label> coinCountText;
    engine::Ref<engine::Animator> coinAnimator;
    engine::Ref<ZunoPrefab> _zunoPrefab;

    void OnEnable() override;

    void CoinPlus(int count);
    // Spends the price when the balance covers it; a price of 0 is always covered and changes nothing.
    bool CheckWeHaveEnoughCoin(int price);
    void CoinBtnClicked(engine::Animator* animator);

    static void Reflect(engine::TypeBuilder<CoinUI>& t);

private:
    void ShowBalance(int coins);
};

} // namespace game
