#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Ordered, so records and content keep their members in the order they were written. Headers
// that only name it include this; the code that builds or reads values includes Json.h.
using Json = nlohmann::ordered_json;

class ReadContext;
class WriteContext;
// How a field type reads from and writes to JSON; specialised beside the type (ValueCodec.h).
template <class T> struct JsonCodec;

} // namespace engine
