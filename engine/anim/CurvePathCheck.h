#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/reflect/ReadContext.h"

namespace engine {

class GameObject;

// Finds the clip curves that would animate nothing: a curve whose path names no object below the
// animator that plays it (a typo in a bone's name), which a running animator only warns about
// once and leaves alone. Each is an error at the curve's path in its clip's file, naming the
// animated object; the same curve on the same object is reported once, however often it is built.
class CurvePathCheck {
public:
    // The object's own animators; `builtFrom` is the file it was built from.
    void Check(const GameObject& object, const std::string& builtFrom, std::vector<ContentError>& errors);

private:
    std::set<std::string> reported_;
};

} // namespace engine
