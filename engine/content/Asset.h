#pragma once

#include <string>

namespace engine {

// Base of data assets loaded from content/Assets/ (configuration, controllers, clips, ...).
// One instance per path is shared by everyone who loads it.
class ReadContext;

class Asset {
public:
    virtual ~Asset() = default;
    // Called once the fields are read; reports what does not hold together (an unknown state
    // named by a transition, say) with ctx.Error, which names the file and place.
    virtual void AfterLoad(ReadContext& ctx) { (void)ctx; }
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class ContentDatabase;
    std::string assetPath_;
};

} // namespace engine
