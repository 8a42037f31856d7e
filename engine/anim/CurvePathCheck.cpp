/*
 * Asks Animator::CurveTarget about each curve of the clips an object's animators can play, and
 * turns each miss into an error placed in the file that holds the curve. The set of reported
 * places outlives a call, so one checker must serve a whole run for repeats to be dropped.
 */
#include "engine/anim/CurvePathCheck.h"

#include "engine/anim/Animator.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// "ZunoPrefab/GameUI/Coin": where the object stands in what it was built with.
std::string NamesFromTop(const GameObject& object) {
    std::string names = object.name;
    // Each parent's name goes in front: "Coin", then "GameUI/Coin", then "ZunoPrefab/GameUI/Coin".
    for (const Transform* up = object.transform().parent(); up; up = up->parent())
        names = up->gameObject().name + "/" + names;
    return names;
}
} // namespace

void CurvePathCheck::Check(const GameObject& object, const std::string& builtFrom,
                           std::vector<ContentError>& errors) {
    for (const Animator* animator : object.GetComponents<Animator>()) {
        const AnimatorController* controller = animator->controller.get();
        if (!controller) continue;
        const std::string animated = NamesFromTop(object);
        const std::string controllerFile = ContentDatabase::FileOfAsset(controller->assetPath());
        for (size_t k = 0; k < controller->clips.size(); ++k) {
            const AnimationClip* clip = controller->clips[k].get();
            if (!clip) continue;
            // A clip of its own file, or written inside the controller's.
            const bool own = !clip->assetPath().empty();
            const std::string file = own ? ContentDatabase::FileOfAsset(clip->assetPath()) : controllerFile;
            // Curve 2 of a clip with its own file is placed at "/fields/curves/2/path"; in the
            // controller's inline clip 1 it is "/fields/clips/1/curves/2/path".
            const std::string at = own ? "/fields" : "/fields/clips/" + std::to_string(k);
            for (size_t i = 0; i < clip->curves.size(); ++i) {
                const std::string& path = clip->curves[i].path;
                if (Animator::CurveTarget(animator->transform(), path)) continue;
                // The key below includes the animated object, so one curve that misses under two
                // differently placed objects gives two errors.
                const std::string where = at + "/curves/" + std::to_string(i) + "/path";
                // A template's object comes again in every scene that holds the template.
                if (!reported_.insert(file + where + "|" + animated).second) continue;
                errors.push_back({file, where,
                                  "no child '" + path + "' below '" + animated + "' (" + builtFrom +
                                      "), whose animator plays this clip: the curve animates nothing"});
            }
        }
    }
}

} // namespace engine
