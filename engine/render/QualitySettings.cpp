/*
 * Keeps the quality choice of the current render world and answers queries about it. State finds
 * that record and fills it on first use; choosing a level or a render profile goes through Apply,
 * which copies three settings that can then be overridden one by one. Shadows and render scale are
 * read from the profile itself. Without a current render world the setters do nothing.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cstdlib>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
RenderWorld::QualityState* State() {
    RenderWorld* r = RenderWorld::Current();
    if (!r) return nullptr;
    RenderWorld::QualityState& q = r->quality;
    // A null list marks a record not yet set up; the built-in list then supplies the level and its
    // settings.
    if (!q.levels) {
        q.levels = QualityLevels::BuiltIn();
        q.level = q.levels->defaultLevel;
        const auto& p = q.levels->levels[static_cast<size_t>(q.level)];
        q.profile = p;
        q.masterTextureLimit = p->masterTextureLimit;
        q.vSyncCount = p->vSyncCount;
        q.antiAliasing = p->antiAliasing;
    }
    return &q;
}

// Overwrites earlier single overrides. The level index is left to the caller, since a profile need
// not belong to the list.
void Apply(RenderWorld::QualityState& q, const std::shared_ptr<QualityProfile>& p) {
    q.profile = p;
    q.masterTextureLimit = std::clamp(p->masterTextureLimit, 0, 3);
    q.vSyncCount = std::clamp(p->vSyncCount, 0, 4);
    q.antiAliasing = p->antiAliasing;
}

int NearestSamples(int samples) {
    int best = 0;
    // Only a strictly closer count wins, so ties go down: 3 gives 2, 6 gives 4 and 1 gives 0.
    for (int s : {2, 4, 8})
        if (std::abs(s - samples) < std::abs(best - samples)) best = s;
    return best;
}

const QualityProfile& Profile() {
    // Default settings for when there is no render world; static because a reference is returned.
    static const QualityProfile fallback;
    auto* q = State();
    return q && q->profile ? *q->profile : fallback;
}
} // namespace

void QualitySettings::SetLevels(std::shared_ptr<QualityLevels> levels) {
    auto* q = State();
    if (!q) return;
    if (!levels || levels->levels.empty()) levels = QualityLevels::BuiltIn();
    q->levels = std::move(levels);
    // Clears the index into the old list: if the start entry is null, SetQualityLevel returns
    // early and -1 remains.
    q->level = -1;
    // With three levels a defaultLevel of 7 becomes 2.
    int start = std::clamp(q->levels->defaultLevel, 0, static_cast<int>(q->levels->levels.size()) - 1);
    SetQualityLevel(start);
}

bool QualitySettings::LoadLevels(std::string_view assetPath) {
    auto levels = Resources::LoadAsset<QualityLevels>(assetPath);
    if (!levels) return false;
    SetLevels(std::move(levels));
    return true;
}

std::shared_ptr<QualityLevels> QualitySettings::levels() {
    auto* q = State();
    return q ? q->levels : QualityLevels::BuiltIn();
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& p : levels()->levels) out.push_back(p ? p->name : std::string());
    return out;
}

int QualitySettings::GetQualityLevel() {
    auto* q = State();
    return q ? q->level : -1;
}

void QualitySettings::SetQualityLevel(int index) {
    auto* q = State();
    if (!q) return;
    const auto& list = q->levels->levels;
    // A refused index changes neither the level nor the profile.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) {
        Log::Warning("QualitySettings: there is no quality level " + std::to_string(index) + " (there are " +
                     std::to_string(list.size()) + ")");
        return;
    }
    q->level = index;
    Apply(*q, list[static_cast<size_t>(index)]);
}

bool QualitySettings::SetQualityLevelByName(std::string_view name) {
    auto* q = State();
    if (!q) return false;
    const auto& list = q->levels->levels;
    // The first match wins, and null entries are skipped.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->name == name) {
            SetQualityLevel(static_cast<int>(i));
            return true;
        }
    Log::Warning("QualitySettings: there is no quality level named '" + std::string(name) + "'");
    return false;
}

std::shared_ptr<QualityProfile> QualitySettings::renderProfile() {
    auto* q = State();
    return q ? q->profile : nullptr;
}

void QualitySettings::SetRenderProfile(std::shared_ptr<QualityProfile> profile) {
    auto* q = State();
    if (!q) return;
    if (!profile) {
        Log::Warning("QualitySettings: a null render profile was not applied");
        return;
    }
    // The level index does not change, so GetQualityLevel still returns the last one chosen.
    Apply(*q, profile);
}

int QualitySettings::masterTextureLimit() {
    auto* q = State();
    return q ? q->masterTextureLimit : 0;
}

void QualitySettings::SetMasterTextureLimit(int limit) {
    // Holds until a level or profile is applied again.
    if (auto* q = State()) q->masterTextureLimit = std::clamp(limit, 0, 3);
}

int QualitySettings::vSyncCount() {
    auto* q = State();
    return q ? q->vSyncCount : 1;
}

void QualitySettings::SetVSyncCount(int count) {
    if (auto* q = State()) q->vSyncCount = std::clamp(count, 0, 4);
}

int QualitySettings::antiAliasing() {
    auto* q = State();
    // Apply stores the profile's count unrounded, so the rounding happens on reading.
    return q ? NearestSamples(q->antiAliasing) : 0;
}

void QualitySettings::SetAntiAliasing(int samples) {
    if (auto* q = State()) q->antiAliasing = NearestSamples(samples);
}

ShadowQuality QualitySettings::shadows() {
    // Read from the profile each time, so there is no separate override.
    return Profile().shadows;
}

float QualitySettings::shadowDistance() {
    return Profile().shadowDistance;
}

float QualitySettings::renderScale() {
    return Profile().renderScale;
}

} // namespace engine
