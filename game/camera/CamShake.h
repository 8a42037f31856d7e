#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Camera shake.
class CamShake : public engine::Component {
public:
    struct Request {
        float intensity = 0;
        bool shakeY = false;
        float time = 0;
    };

    float _time = 0;

    void Shake(float intensity, bool shakeY, float timme) {
        _time = timme;
        requests.push_back({intensity, shakeY, timme});
    }

    // Every shake asked for, in order.
    std::vector<Request> requests;

    static void Reflect(engine::TypeBuilder<CamShake>& t);
};

} // namespace game
