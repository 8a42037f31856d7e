#pragma once

namespace engine {

// The folders of the content: Scenes/, Resources/ (templates), Assets/ and Config/, and the
// pictures the UI draws, Assets/Sprites/<name>.png.
enum class ContentKind { Scene, Template, Asset, Config, Sprite };

} // namespace engine
