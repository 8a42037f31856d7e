#pragma once

namespace engine {

// The folders of the content: Scenes/, Resources/ (templates), Assets/ and Config/.
enum class ContentKind { Scene, Template, Asset, Config };

} // namespace engine
