/*
 * Keeps the coin label in step with the balance stored in the game data. Adding and spending both
 * find that data again, change coinCount there, fire an animator trigger and then redraw through
 * ShowBalance. The component holds no count of its own, so OnEnable redraws from the stored value.
 */
#include "game/ui/CoinUI.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/UIShow.h"

namespace game {

using namespace engine;

void CoinUI::Reflect(TypeBuilder<CoinUI>& t) {
    t.Field("coinCountText", &CoinUI::coinCountText)
        .Field("coinAnimator", &CoinUI::coinAnimator)
        .Field("_zunoPrefab", &CoinUI::_zunoPrefab)
        .Method("CoinPlus", &CoinUI::CoinPlus)
        .Method("CheckWeHaveEnoughCoin", &CoinUI::CheckWeHaveEnoughCoin)
        .Method("CoinBtnClicked", &CoinUI::CoinBtnClicked);
}

void CoinUI::OnEnable() {
    if (const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab)) ShowBalance(data->coinCount);
}

void CoinUI::ShowBalance(int coins) {
    ui::SetText(coinCountText, std::to_string(coins));
}

void CoinUI::CoinPlus(int count) {
    GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (!data) return;
    data->coinCount += count;
    ui::Trigger(coinAnimator, "Scale");
    ShowBalance(data->coinCount);
}

// The test and the payment happen in one call, so true means the price is already taken: 100 coins
// at a price of 30 leave 70, while 20 coins give false and stay 20.
bool CoinUI::CheckWeHaveEnoughCoin(int price) {
    GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (!data || data->coinCount < price) return false;
    if (price == 0) return true;
    data->coinCount -= price;
    ui::Trigger(coinAnimator, "Min");
    ShowBalance(data->coinCount);
    return true;
}

void CoinUI::CoinBtnClicked(Animator* animator) {
    if (animator) animator->SetTrigger("Click");
}

} // namespace game
