#pragma once

#include <string>

namespace engine {

// Base of data assets loaded from content/Assets/ (configuration, controllers, clips, ...).
// One instance per path is shared by everyone who loads it.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class ContentDatabase;
    std::string assetPath_;
};

} // namespace engine
