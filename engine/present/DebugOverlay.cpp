/*
 * Times each frame and draws the debug panels over it with Dear ImGui. Draw has to run for hidden
 * frames too, because it records the frame times and switches the world's phase timing. When
 * visible it builds the panels in order, so that a click in the object tree sets selected_ and the
 * inspector shows that object in the same pass. ImGui has one global current context, so the
 * destructor, Handle and Draw each make context_ current before their other ImGui calls.
 */
#include "engine/present/DebugOverlay.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdio>
#include <imgui.h>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/present/Window.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

// The window's GL context must exist already, as the OpenGL backend works in it. With no
// IniFilename ImGui saves no layout to disk, so the FirstUseEver placements in Draw apply anew in
// each run.
DebugOverlay::DebugOverlay(Window& window) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
#ifdef __EMSCRIPTEN__
    ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
}

// The backends keep their data in the ImGui context, so both shut down before it is destroyed. The
// OpenGL one deletes GL objects, which needs the window's GL context still alive.
DebugOverlay::~DebugOverlay() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

// ImGui works out its capture flags in NewFrame, so the answer reflects the panels as last drawn.
// While hidden, the overlay takes nothing and ImGui sees no input.
bool DebugOverlay::Handle(const SDL_Event& e) {
    if (!visible_) return false;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard && e.key.keysym.sym != SDLK_F1;
    default:
        return false;
    }
}

void DebugOverlay::Tree(GameObject& go) {
    // The address tells nodes apart: they share the label "node", and siblings may have equal
    // names.
    ImGui::PushID(&go);
    const auto& children = go.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    // Grey follows the whole chain of parents, the suffix only the object's own flag: an active
    // child of an inactive parent is grey without "(inactive)". The pop below must test the same
    // condition.
    if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1));
    bool open =
        ImGui::TreeNodeEx("node", flags, "%s%s", go.name.c_str(), go.activeSelf() ? "" : " (inactive)");
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<GameObject>(&go);
    // TreeNodeEx pushes its ID only when it returns true, which includes leaves, so TreePop
    // belongs inside this branch.
    if (open) {
        for (Transform* child : children) Tree(child->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugOverlay::Inspector(GameObject& go) {
    const Transform& t = go.transform();
    Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    ImGui::Text("%s  layer %d  tag %s  %s", go.name.c_str(), go.layer(), go.tag.c_str(),
                go.activeSelf() ? "active" : "inactive");
    ImGui::Text("position %.3f %.3f %.3f", p.x, p.y, p.z);
    ImGui::Text("rotation %.1f %.1f %.1f", e.x, e.y, e.z);
    ImGui::Text("scale    %.3f %.3f %.3f", s.x, s.y, s.z);
    WriteContext ctx;
    for (Component* c : go.components()) {
        if (c == &t) continue;
        const TypeInfo& type = c->type();
        std::string title = type.name + (c->enabled() ? "" : " (disabled)");
        ImGui::PushID(c);
        // A collapsed header skips writing the fields; a type without fromComponent shows its
        // title alone.
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type.fromComponent) {
            Json fields = WriteRecordFields(type, type.fromComponent(c), ctx);
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                // Indent -1 keeps nested values on one line. Invalid UTF-8 is replaced, where the
                // default handler would throw halfway through a panel.
                std::string value = it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
                ImGui::TextWrapped("%s: %s", it.key().c_str(), value.c_str());
            }
        }
        ImGui::PopID();
    }
}

// The frame-time graph, and beside it where the frames go, phase by phase.
void DebugOverlay::Frames(const World& world) {
    float sum = 0, most = 0;
    for (float f : frames_) {
        sum += f;
        most = std::max(most, f);
    }
    char caption[64];
    std::snprintf(caption, sizeof caption, "avg %.2f ms  max %.2f ms", sum / kFrames, most);
    char frame[48];
    std::snprintf(frame, sizeof frame, "frame %lld", static_cast<long long>(world.time().frameCount));
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // The graph needs its size in pixels: this PlotLines takes no "fill what is left" size.
    const float graphWidth = std::max(avail.x * 0.4f, 80.0f);
    ImGui::BeginGroup();
    ImGui::TextUnformatted(frame);
    // next_ is the slot written next and so the oldest, which makes the graph run from oldest to
    // newest. The scale reaches at least 1 ms, so an empty graph still has a range.
    ImGui::PlotLines("##frames", frames_.data(), kFrames, next_, caption, 0, std::max(most, 1.0f),
                     ImVec2(graphWidth, std::max(avail.y - ImGui::GetTextLineHeightWithSpacing(), 40.0f)));
    ImGui::EndGroup();
    ImGui::SameLine();
    const FrameProfile& profile = world.frameProfile();
    // The floor keeps the shares from dividing by zero when no phase has a time yet.
    const float total = std::max(profile.average.Total(), 1e-6f);
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit |
                                  ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_ScrollY;
    if (!ImGui::BeginTable("phases", 5, flags, ImVec2(0, avail.y))) return;
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("phase, ms");
    ImGui::TableSetupColumn("last");
    ImGui::TableSetupColumn("avg");
    ImGui::TableSetupColumn("max");
    ImGui::TableSetupColumn("share", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableHeadersRow();
    for (const PhaseEntry& phase : kFrameOrder) {
        // Rows follow kFrameOrder, while the times are indexed by the phase's own value.
        const auto i = static_cast<size_t>(phase.phase);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(phase.name);
        for (const PhaseTimes* t : {&profile.last, &profile.average, &profile.max}) {
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", t->ms[i]);
        }
        ImGui::TableNextColumn();
        ImGui::ProgressBar(profile.average.ms[i] / total, ImVec2(-1, ImGui::GetTextLineHeight()), "");
    }
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("frame");
    for (const PhaseTimes* t : {&profile.last, &profile.average, &profile.max}) {
        ImGui::TableNextColumn();
        ImGui::Text("%.2f", t->Total());
    }
    ImGui::EndTable();
}

void DebugOverlay::Draw(World& world, int width, int height) {
    uint64_t now = SDL_GetPerformanceCounter();
    // The first call has no earlier tick to measure from, so it records nothing. Later ones store
    // the time from Draw to Draw: 16000 ticks at 1000000 per second give 16 ms.
    if (lastTick_) {
        frames_[static_cast<size_t>(next_)] =
            static_cast<float>(static_cast<double>(now - lastTick_) * 1000.0 /
                               static_cast<double>(SDL_GetPerformanceFrequency()));
        next_ = (next_ + 1) % kFrames;
    }
    lastTick_ = now;
    // The world times its phases only while someone looks at them.
    if (timing_ != visible_) {
        world.SetPhaseTiming(visible_);
        timing_ = visible_;
    }
    if (!visible_) return;
    ImGui::SetCurrentContext(context_);
    // Both backends go before ImGui::NewFrame, which uses the display size and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(w - 16, 524.0f), kFramesPanelHeight), ImGuiCond_FirstUseEver);
    // End is owed even when Begin returns false for a collapsed panel; only the contents are
    // skipped.
    if (ImGui::Begin("Frames")) Frames(world);
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(8, 16 + kFramesPanelHeight), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(w - 16, 300.0f), h * 0.4f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) {
        for (const auto& go : world.objects())
            if (!go->transform().parent()) Tree(*go);
    }
    ImGui::End();
    if (GameObject* go = selected_.get()) {
        // The panels stack with gaps of 8: at a height of 720, Objects starts at 300 and is 288
        // high, so it ends at 588 and this one starts at 596.
        ImGui::SetNextWindowPos(ImVec2(8, 24 + kFramesPanelHeight + h * 0.4f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(std::min(w - 16, 420.0f), h * 0.4f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Inspector")) Inspector(*go);
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
