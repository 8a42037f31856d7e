/*
 * Places the opponent, then deals seats to the audience from a list of seat numbers that shrinks
 * with each draw, so no number comes up twice. Start and, when asked, OnEnable both lead to
 * SetPreset, which draws afresh every time.
 */
#include "game/scenery/PlacementManager.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

using namespace engine;

namespace {
constexpr int kSeats = 3;

void PlaceAt(GameObject* figure, GameObject* spot) {
    // With either one missing the figure stays where it is.
    if (!figure || !spot) return;
    figure->transform().SetPositionAndRotation(spot->transform().position(), spot->transform().rotation());
}
} // namespace

void PlacementManager::Reflect(TypeBuilder<PlacementManager>& t) {
    t.Field("audienceCount", &PlacementManager::audienceCount)
        .Field("places", &PlacementManager::places)
        .Field("audiences", &PlacementManager::audiences)
        .Field("opponent", &PlacementManager::opponent)
        .Field("opponentPlace", &PlacementManager::opponentPlace)
        .Field("isEnableOn", &PlacementManager::isEnableOn)
        .Method("SetPreset", &PlacementManager::SetPreset);
}

void PlacementManager::OnEnable() {
    if (isEnableOn) SetPreset();
}

void PlacementManager::Start() {
    SetPreset();
}

void PlacementManager::SetPreset() {
    PlaceAt(opponent.get(), opponentPlace.get());
    std::vector<int> seats;
    for (int i = 0; i < kSeats; ++i) seats.push_back(i);
    // More figures than seats (or than there are) would sit two on one seat or none at all.
    const size_t count =
        std::min({static_cast<size_t>(std::max(audienceCount, 0)), audiences.size(), seats.size()});
    // Figures are taken from the front of the list and those past count are not moved: an
    // audienceCount of 5 with two figures seats two.
    for (size_t i = 0; i < count; ++i) {
        const auto pick = seats.begin() + Random::Range(0, static_cast<int>(seats.size()));
        const size_t seat = static_cast<size_t>(*pick);
        // The seat number is copied out first, because erasing invalidates the iterator.
        seats.erase(pick);
        if (seat < places.size()) PlaceAt(audiences[i].get(), places[seat].get());
    }
}

} // namespace game
