#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace engine {
class Label;
}

namespace game {

class TweEnemyStatConrol;

// Counts down the range's targets as they break: the label reads the prefix and the number still
// standing, and once none stands the hint says the range is clear.
class TweTargetCounter : public engine::Component {
public:
    engine::Ref<engine::Label> label;
    std::string prefix = "TARGETS LEFT ";
    engine::Ref<engine::Label> hint;
    std::string clearedHint;
    int targetsLeft = 0;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<TweTargetCounter>& t);

private:
    void Show();

    // The targets the range opened with; a broken one reads as none.
    std::vector<engine::Ref<TweEnemyStatConrol>> targets_;
    bool shown_ = false;
};

} // namespace game
