#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// Ordered, so records and content keep their members in the order they were written.
using Json = nlohmann::ordered_json;

} // namespace engine
