/*
 * Reads, checks and stores the physics configuration. Load starts from the constructor's defaults,
 * fetches the document from the content database and hands it to Read, which fills a copy and puts
 * it in place only if no error was added. The matrix is one 32-bit mask per layer;
 * SetLayersCollide and the check in Read both keep it symmetric, so LayersCollide needs to look at
 * one bit only. Problems gather in the ReadContext, and Load appends them to its caller's list.
 */
#include "engine/physics/PhysicsSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentDatabase.h"
#include "engine/physics/ShapeRules.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

namespace {

// Guards both the array index and the shift: shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsSettings::kLayerCount;
}

// A matrix row: one '1' or '0' per layer, spaces allowed between groups for readability.
bool ReadRow(const Json& j, uint32_t& bits, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Expected("a string of 32 '0' or '1', one per layer", j);
        return false;
    }
    bits = 0;
    int n = 0;
    for (char ch : j.get_ref<const std::string&>()) {
        if (ch == ' ') continue;
        // Testing n here, before the shift below, stops a 33rd digit from shifting by 32.
        if ((ch != '0' && ch != '1') || n >= PhysicsSettings::kLayerCount) {
            ctx.Error("expected 32 '0' or '1', one per layer, got \"" + j.get<std::string>() + "\"");
            return false;
        }
        // The leftmost digit is bit 0, the reverse of written binary: "11111111 11111111 10111111
        // 11111111" clears bit 17 and gives 0xFFFDFFFF.
        if (ch == '1') bits |= 1u << n;
        ++n;
    }
    if (n != PhysicsSettings::kLayerCount) {
        ctx.Error("expected 32 '0' or '1', one per layer, got " + std::to_string(n));
        return false;
    }
    return true;
}

// A layer number as an object key: "0" to "31".
int LayerKey(const std::string& key, ReadContext& ctx) {
    int layer = -1;
    // The length limit keeps std::stoi from overflowing, and the digit test refuses what it would
    // let through, such as "-1", "+3" or "8x". "32" passes here and fails the range test below.
    if (!key.empty() && key.size() <= 2 &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        layer = std::stoi(key);
    if (layer < 0 || layer >= PhysicsSettings::kLayerCount) {
        ctx.Error("'" + key + "' is not a layer number from 0 to 31");
        return -1;
    }
    return layer;
}

} // namespace

PhysicsSettings::PhysicsSettings() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    collisionMasks.fill(~0u);
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
}

// Writes both halves of the pair: (8, 9, false) clears bit 9 of mask 8 and bit 8 of mask 9. With a
// == b the same bit is written twice, harmlessly.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto set = [&](int row, int col) {
        uint32_t& m = collisionMasks[static_cast<size_t>(row)];
        m = collide ? (m | (1u << col)) : (m & ~(1u << col));
    };
    set(a, b);
    set(b, a);
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them, layer 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

bool PhysicsSettings::Read(const Json& j, ReadContext& ctx) {
    // The context may already hold errors, so success is judged by whether the count grew.
    size_t before = ctx.errors().size();
    if (!j.is_object()) {
        ctx.Expected("an object with \"gravity\", \"queriesHitTriggers\", \"layers\", \"collisionMatrix\"",
                     j);
        return false;
    }
    PhysicsSettings next = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        ReadContext::Scope s(ctx, key);
        if (key == "gravity") {
            size_t was = ctx.errors().size();
            ReadValue(v, next.gravity, ctx);
            // The size is checked only when the value was read without error, so one bad value
            // isn't reported twice.
            if (ctx.errors().size() == was)
                if (std::string problem = GravityProblem(next.gravity); !problem.empty()) ctx.Error(problem);
        } else if (key == "queriesHitTriggers") {
            ReadValue(v, next.queriesHitTriggers, ctx);
        } else if (key == "layers") {
            if (!v.is_object()) {
                ctx.Expected("an object of layer names by layer number, {\"8\": \"Player\", ...}", v);
                continue;
            }
            // The member replaces the default names as a whole: {"8": "Player"} leaves layer 0
            // without a name.
            next.layerNames.fill("");
            for (auto l = v.begin(); l != v.end(); ++l) {
                ReadContext::Scope sl(ctx, l.key());
                int layer = LayerKey(l.key(), ctx);
                if (layer < 0) continue;
                ReadValue(l.value(), next.layerNames[static_cast<size_t>(layer)], ctx);
            }
            // Runs once all names are in. NameToLayer returns the lowest match, so a second layer
            // of the same name could never be found by it.
            for (int a = 0; a < kLayerCount; ++a)
                for (int b = a + 1; b < kLayerCount; ++b)
                    if (!next.layerNames[static_cast<size_t>(a)].empty() &&
                        next.layerNames[static_cast<size_t>(a)] == next.layerNames[static_cast<size_t>(b)])
                        ctx.Error("the name '" + next.layerNames[static_cast<size_t>(a)] +
                                  "' is given to layers " + std::to_string(a) + " and " + std::to_string(b));
        } else if (key == "collisionMatrix") {
            if (!v.is_object()) {
                ctx.Expected(
                    "an object of rows by layer number, {\"8\": \"11111111 11111111 11111111 11111111\"}", v);
                continue;
            }
            next.collisionMasks.fill(~0u);
            bool rowsOk = true;
            for (auto r = v.begin(); r != v.end(); ++r) {
                ReadContext::Scope sr(ctx, r.key());
                int layer = LayerKey(r.key(), ctx);
                // rowsOk comes last so that a bad row doesn't short-circuit the reading of later
                // ones, and their errors are reported too.
                rowsOk = layer >= 0 &&
                         ReadRow(r.value(), next.collisionMasks[static_cast<size_t>(layer)], ctx) && rowsOk;
            }
            // A failed row may be half filled, and comparing it would add misleading symmetry
            // errors.
            if (!rowsOk) continue;
            // Omitted rows count as all '1', so a '0' for layer 17 in row 8 also needs a row 17
            // with a '0' for layer 8.
            for (int a = 0; a < kLayerCount; ++a)
                for (int b = a + 1; b < kLayerCount; ++b)
                    if (next.LayersCollide(a, b) != next.LayersCollide(b, a))
                        ctx.Error("row " + std::to_string(a) + " says layer " + std::to_string(a) +
                                  (next.LayersCollide(a, b) ? " collides" : " does not collide") +
                                  " with layer " + std::to_string(b) + ", row " + std::to_string(b) +
                                  " says otherwise; the matrix must be symmetric");
        } else {
            ctx.Error("unknown member '" + key +
                      "' (expected gravity, queriesHitTriggers, layers, collisionMatrix)");
        }
    }
    if (ctx.errors().size() != before) return false;
    *this = next;
    return true;
}

std::string PhysicsSettings::GravityProblem(Vector3 gravity) {
    // Comes first because a NaN size would fail the comparison below and be reported as too
    // strong.
    if (!gravity.IsFinite()) return "gravity " + ShapeRules::Format(gravity) + " is not finite";
    // In doubles: the square of a float's largest values would overflow.
    const double magnitude = std::hypot(static_cast<double>(gravity.x), static_cast<double>(gravity.y),
                                        static_cast<double>(gravity.z));
    // The limit is on the length, not on each axis: (600, 0, 800) is exactly 1000 and passes,
    // (600, -900, 0) is about 1082 and doesn't.
    if (magnitude <= kMaxGravity) return {};
    return "gravity " + ShapeRules::Format(gravity) +
           " is stronger than any game uses: its size must be at most " + ShapeRules::Format(kMaxGravity) +
           " m/s²";
}

PhysicsSettings PhysicsSettings::Load(ContentDatabase& content, std::vector<ContentError>& errors) {
    PhysicsSettings settings;
    if (!content.Has(ContentKind::Config, kConfigName)) return settings;
    auto doc = content.LoadDocument(ContentKind::Config, kConfigName, errors);
    if (!doc) return settings;
    ReadContext ctx(doc->file);
    // A failed Read leaves settings untouched, so the defaults are what is returned.
    if (!settings.Read(doc->json, ctx)) {
        auto e = ctx.TakeErrors();
        errors.insert(errors.end(), e.begin(), e.end());
    }
    return settings;
}

} // namespace engine
