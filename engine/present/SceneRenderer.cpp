/*
 * Draws the world as its view camera sees it, in a fixed order: the whole target is cleared, then
 * the camera's part of it, then the built-in shapes are drawn lit and instanced, and last
 * particles and trails go over them as one list of blended triangles. Shapes come first because
 * the effects test against the depth they leave and write none of their own. Switches and programs
 * are set through the shared Pipeline, while buffers and uniforms are set directly. A GL context
 * has to be current from construction to destruction.
 */
#include "engine/present/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/present/Gl.h"
#include "engine/present/ShaderProgram.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
// The matrix fills attributes 2 to 5, a column each. Dividing the normal by the squared scale and
// then multiplying by the matrix leaves it divided by the scale once: at a scale of 2 along x, a
// normal's x of 1 becomes 2 × 1/4 = 0.5. The lower bound keeps a shape flattened to nothing from
// dividing by zero.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    mat3 m = mat3(iModel);
    // The inverse transpose of rotation times scale, without shear.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

// The normal is made unit length again because interpolation across a triangle shortens it. A
// point light's falloff reaches 0 exactly at its range, so its reach shows no hard edge; halfway
// there it is 0.75 / 7.25, about 0.10. The array sizes 4 and 8 go with kMaxDirectionalLights and
// kMaxPointLights, the counts SetLights uploads.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDir[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec3 uPointColor[8];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uDirectionalCount; ++i)
        light += uDirectionalColor[i] * max(dot(n, -uDirectionalDir[i]), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float range = uPointPosition[i].w;
        if (dist >= range || dist <= 0.0) continue;
        float t = dist / range;
        float falloff = (1.0 - t * t) / (1.0 + 25.0 * t * t);
        light += uPointColor[i] * max(dot(n, d / dist), 0.0) * falloff;
    }
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// Positions arrive already in world space, as DrawEffects computes them on the CPU, so there is no
// model matrix.
const char* const kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kUnlitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Climbs to the root by recursion, so the object's own transform applies first and the outermost
// parent's last.
Matrix4x4 LocalToWorld(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? LocalToWorld(*t.parent()) * local : local;
}

// A point is on the inner side where a·x + b·y + c·z + d is not negative.
struct Plane {
    float a, b, c, d;
};

// The six planes of the view volume, normals inward, from the rows of the clip matrix.
void FrustumPlanes(const Matrix4x4& m, Plane (&planes)[6]) {
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            // A point is in view when -w <= x <= w in clip space, and likewise for y and z. So row
            // 3 plus row i gives one plane of each pair, and row 3 minus row i the opposite one.
            float s = sign ? -1.0f : 1.0f;
            Plane& p = planes[i * 2 + sign];
            p = {m(3, 0) + s * m(i, 0), m(3, 1) + s * m(i, 1), m(3, 2) + s * m(i, 2), m(3, 3) + s * m(i, 3)};
            float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            // At unit length the plane's value at a point is a distance in world units, which
            // OutsideFrustum can compare with a radius.
            if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
        }
}

// Errs towards drawing: a sphere beyond a corner of the view may lie behind no single plane and
// still pass, which costs a draw but never drops a visible shape.
bool OutsideFrustum(const Plane (&planes)[6], Vector3 centre, float radius) {
    for (const Plane& p : planes)
        if (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d < -radius) return true;
    return false;
}

// Only the first material counts; an empty list or a null first entry gives the fallback.
Color RendererColor(const Renderer& r, Color fallback) {
    const auto& materials = r.sharedMaterials();
    return !materials.empty() && materials.front() ? materials.front()->color : fallback;
}

// A point of the unit sphere picked by a number, the same every frame.
Vector3 Scatter(uint32_t n) {
    // Integer mixing, so that neighbouring numbers land far apart; the unsigned products wrap by
    // design.
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // The low 16 bits pick the height and the high 16 the angle. Heights spread evenly over -1 to
    // 1 cover a sphere evenly: u = 0.5 gives height 0 and radius 1, a point on the equator.
    float u = static_cast<float>(n & 0xffff) / 65535.0f, v = static_cast<float>(n >> 16) / 65535.0f;
    float z = 2 * u - 1, a = 2 * Mathf::PI * v, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

// A trail without a width curve is as wide as its multiplier all along.
float TrailWidth(const TrailRenderer& trail, float t) {
    return trail.widthCurve.keyCount() == 0 ? 1.0f : trail.widthCurve.Evaluate(t);
}

// These seven floats, position then colour, must keep to the layout the constructor describes to
// GL and to the division by 7 in DrawEffects.
void PushVertex(std::vector<float>& out, Vector3 p, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

// Without an index buffer a and c are written twice, so a quad takes six vertices, or 42 floats.
void PushQuad(std::vector<float>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb) {
    // a-b is one edge, d-c the opposite one; a and d take ca, b and c take cb.
    PushVertex(out, a, ca);
    PushVertex(out, b, cb);
    PushVertex(out, c, cb);
    PushVertex(out, a, ca);
    PushVertex(out, c, cb);
    PushVertex(out, d, ca);
}
} // namespace

SceneRenderer::SceneRenderer(Pipeline& pipeline)
    : pipeline_(pipeline),
      // In the order of LitUniform.
      lit_(std::make_unique<ShaderProgram>(
          kLitVertex, kLitFragment, "lit",
          std::initializer_list<const char*>{"uViewProj", "uAmbient", "uDirectionalCount", "uDirectionalDir",
                                             "uDirectionalColor", "uPointCount", "uPointPosition",
                                             "uPointColor"})),
      unlit_(std::make_unique<ShaderProgram>(kUnlitVertex, kUnlitFragment, "unlit",
                                             std::initializer_list<const char*>{"uViewProj"})) {
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectBuffer_);
    glBindVertexArray(effectVao_);
    // The buffer must be bound before the attributes are described, because the vertex array
    // records whichever buffer is bound at that moment. Later uploads replace the contents without
    // describing them again.
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    glEnableVertexAttribArray(0);
    // A vertex is 28 bytes, with the colour starting at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbound so that attribute calls made elsewhere cannot change this array.
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteBuffers(1, &effectBuffer_);
}

// DrawMeshes starts from this state and changes only blending and depth writes from run to run.
Pipeline::State SceneRenderer::opaqueState() const {
    return {.depthTest = true, .depthWrite = true, .cull = true, .scissor = true, .program = lit_->id()};
}

Matrix4x4 SceneRenderer::ViewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    float nearPlane =
        std::isfinite(camera.nearClipPlane) && camera.nearClipPlane > 0 ? camera.nearClipPlane : 0.01f;
    float farPlane = std::isfinite(camera.farClipPlane) && camera.farClipPlane > nearPlane
                         ? camera.farClipPlane
                         : nearPlane + 1000;
    Matrix4x4 projection;
    if (camera.orthographic) {
        // The size is half the view's height: 5 at an aspect of 2 shows 20 × 10 units. Zero would
        // make the projection divide by zero; a negative size is kept.
        float h = std::isfinite(camera.orthographicSize) && camera.orthographicSize != 0
                      ? camera.orthographicSize
                      : 1e-5f;
        projection = Matrix4x4::Orthographic(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    } else {
        float fov =
            std::isfinite(camera.fieldOfView) ? Mathf::Clamp(camera.fieldOfView, 1e-5f, 179.0f) : 60.0f;
        projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    }
    // The view comes from position and rotation alone, so scaling the camera's object does not
    // change the picture.
    return projection * Matrix4x4::View(t.position(), t.rotation());
}

void SceneRenderer::Draw(World& world, int width, int height) {
    stats_ = {};
    // A clear obeys the scissor and the depth mask, so both are reset first; otherwise the last
    // frame's scissor would leave old pixels around the camera's rectangle.
    pipeline_.Apply(pipeline_.Clearing(false));
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderWorld* render = RenderWorld::Find(world);
    Camera* camera = render ? render->viewCamera() : nullptr;
    // Without a camera the frame stays black and the counts stay zero.
    if (!camera) return;

    const Rect& r = camera->rect;
    float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    // The edges are rounded, not the width, so that neighbouring rectangles meet without a gap: on
    // 101 pixels, two halves take 0 to 51 and 51 to 101.
    int vx = static_cast<int>(std::lround(x0 * static_cast<float>(width)));
    int vy = static_cast<int>(std::lround(y0 * static_cast<float>(height)));
    int vw = static_cast<int>(std::lround(x1 * static_cast<float>(width))) - vx;
    int vh = static_cast<int>(std::lround(y1 * static_cast<float>(height))) - vy;
    // An empty rectangle shows nothing, and stopping here also keeps the aspect below from
    // dividing by zero.
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // A clear ignores the viewport; the scissor is what keeps the background colour inside the
    // camera's rectangle.
    glScissor(vx, vy, vw, vh);
    pipeline_.Apply(pipeline_.Clearing(true));
    const Color& bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Matrix4x4 viewProj = ViewProjection(*camera, static_cast<float>(vw) / static_cast<float>(vh));
    DrawMeshes(world, viewProj);
    DrawEffects(world, *camera, viewProj);
    glBindVertexArray(0);
}

// Uniforms go to the program in use, so the lit one must already be applied, as DrawMeshes does.
// Lights past either limit are left out, the earlier ones in the list winning.
void SceneRenderer::SetLights(World& world) {
    float dirDir[kMaxDirectionalLights * 3] = {}, dirColor[kMaxDirectionalLights * 3] = {};
    float pointPos[kMaxPointLights * 4] = {}, pointColor[kMaxPointLights * 3] = {};
    int dirs = 0, points = 0;
    if (RenderWorld* r = RenderWorld::Find(world))
        for (const Light* l : r->lights()) {
            // A negative or non-finite intensity counts as 0, though such a light still takes up a
            // slot.
            Color c = l->color * (std::isfinite(l->intensity) ? std::max(l->intensity, 0.0f) : 0.0f);
            const Transform& t = l->transform();
            if (l->type == LightType::Directional && dirs < kMaxDirectionalLights) {
                // This is the way the light travels; the shader negates it to point towards the
                // light.
                Vector3 d = t.forward();
                std::memcpy(dirDir + dirs * 3, &d.x, sizeof d);
                float col[3] = {c.r, c.g, c.b};
                std::memcpy(dirColor + dirs * 3, col, sizeof col);
                ++dirs;
            } else if (l->type != LightType::Directional && points < kMaxPointLights) {
                // A spot light lights as a point light of its range.
                Vector3 p = t.position();
                // The range rides in w. A negative one becomes 0, and the shader then skips the
                // light at any distance.
                float pos[4] = {p.x, p.y, p.z, std::max(l->range, 0.0f)};
                std::memcpy(pointPos + points * 4, pos, sizeof pos);
                float col[3] = {c.r, c.g, c.b};
                std::memcpy(pointColor + points * 3, col, sizeof col);
                ++points;
            }
        }
    // The arrays are uploaded whole, zeros included; the counts tell the shader where to stop.
    glUniform3f(lit_->Uniform(kUniformAmbient), kAmbient, kAmbient, kAmbient);
    glUniform1i(lit_->Uniform(kUniformDirectionalCount), dirs);
    glUniform3fv(lit_->Uniform(kUniformDirectionalDir), kMaxDirectionalLights, dirDir);
    glUniform3fv(lit_->Uniform(kUniformDirectionalColor), kMaxDirectionalLights, dirColor);
    glUniform1i(lit_->Uniform(kUniformPointCount), points);
    glUniform4fv(lit_->Uniform(kUniformPointPosition), kMaxPointLights, pointPos);
    glUniform3fv(lit_->Uniform(kUniformPointColor), kMaxPointLights, pointColor);
}

// Works in three passes: collect the visible shapes, order them by key, then upload all instances
// at once and issue one draw for each run of equal keys.
void SceneRenderer::DrawMeshes(World& world, const Matrix4x4& viewProj) {
    RenderWorld* rw = RenderWorld::Find(world);
    if (!rw) return;
    Plane planes[6];
    FrustumPlanes(viewProj, planes);
    items_.clear();
    instances_.clear();
    for (MeshRenderer* r : rw->meshRenderers()) {
        const MeshFilter* filter = r->gameObject().GetComponent<MeshFilter>();
        std::shared_ptr<Mesh> mesh = filter ? filter->mesh() : nullptr;
        // Model files are not drawn yet; only the built-in shapes are.
        const MeshCache::GpuMesh* gpu = mesh ? meshes_.Get(mesh->primitive) : nullptr;
        if (!gpu) continue;
        Matrix4x4 model = LocalToWorld(r->transform());
        // The lengths of the transformed axes are the scales. The largest stretches the bounding
        // sphere: a cube's radius of about 0.87 at scale (1, 3, 1) becomes about 2.6.
        float sx = model.MultiplyVector({1, 0, 0}).magnitude(),
              sy = model.MultiplyVector({0, 1, 0}).magnitude(),
              sz = model.MultiplyVector({0, 0, 1}).magnitude();
        if (OutsideFrustum(planes, {model.m[12], model.m[13], model.m[14]},
                           gpu->boundingRadius * std::max({sx, sy, sz}))) {
            ++stats_.culled;
            continue;
        }
        Color c = RendererColor(*r, Color::white());
        bool transparent = c.a < 1;
        // Bit 8 marks a see-through shape and the low byte holds the shape, so opaque keys stay
        // below 256 and sort first. The second number is where the instance starts in instances_,
        // in floats: 0, 20, 40 and so on.
        items_.push_back({(uint64_t{transparent} << 8) | static_cast<uint64_t>(mesh->primitive),
                          static_cast<int>(instances_.size())});
        instances_.insert(instances_.end(), model.m, model.m + 16);
        instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a});
    }
    stats_.renderers = static_cast<int>(items_.size());
    if (items_.empty()) return;
    // Opaque before see-through, and by shape, so that each shape is one instanced draw.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    // Copies the instances into draw order, so that each run lies in one unbroken stretch of the
    // buffer.
    sorted_.resize(instances_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        std::memcpy(sorted_.data() + i * MeshCache::kInstanceFloats, instances_.data() + items_[i].first,
                    MeshCache::kInstanceFloats * sizeof(float));

    Pipeline::State state = opaqueState();
    // The program has to be in use before its uniforms are set.
    pipeline_.Apply(state);
    glUniformMatrix4fv(lit_->Uniform(kUniformViewProj), 1, GL_FALSE, viewProj.m);
    SetLights(world);
    glBindBuffer(GL_ARRAY_BUFFER, meshes_.instanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(float)), sorted_.data(),
                 GL_STREAM_DRAW);
    size_t begin = 0;
    while (begin < items_.size()) {
        size_t end = begin;
        while (end < items_.size() && items_[end].key == items_[begin].key) ++end;
        bool transparent = (items_[begin].key >> 8) != 0;
        // See-through shapes blend over what is behind them and hide nothing drawn after.
        state.blend = transparent;
        state.depthWrite = !transparent;
        pipeline_.Apply(state);
        // Every shape listed was already built while collecting, so this finds it and is not null.
        const MeshCache::GpuMesh* gpu = meshes_.Get(static_cast<PrimitiveType>(items_[begin].key & 0xff));
        glBindVertexArray(gpu->vao);
        // Each run starts at its own place in the instance buffer.
        const GLsizei stride = MeshCache::kInstanceFloats * sizeof(float);
        // OpenGL 3.3 draws cannot start at a later instance, so the pointers are moved instead: a
        // run from item 3 has its matrix at byte 3 × 20 × 4 = 240 and its colour at 304. They
        // refer to the instance buffer bound above, which must still be bound here.
        for (GLuint k = 0; k < 5; ++k)
            glVertexAttribPointer(
                2 + k, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>((begin * MeshCache::kInstanceFloats + k * 4) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - begin));
        ++stats_.drawCalls;
        begin = end;
    }
}

// Gathers all particles and trails into one list of world-space triangles, so that they need a
// single draw call.
void SceneRenderer::DrawEffects(World& world, const Camera& camera, const Matrix4x4& viewProj) {
    RenderWorld* rw = RenderWorld::Find(world);
    if (!rw) return;
    effects_.clear();
    const Transform& eye = camera.transform();
    const Vector3 right = eye.right(), up = eye.up(), eyePos = eye.position();
    for (const ParticleSystem* ps : rw->particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        const auto* psr = ps->gameObject().GetComponent<ParticleSystemRenderer>();
        // A disabled renderer hides the particles, while a missing one leaves them drawn untinted.
        if (psr && !psr->enabled()) continue;
        Color tint = psr ? RendererColor(*psr, Color::white()) : Color::white();
        const ParticleMainModule& m = ps->main;
        // The lower bound keeps the fade below from dividing by zero.
        float lifetime = std::max(m.startLifetime.constant(), 1e-3f);
        float half = 0.5f * std::max(m.startSize.constant(), 0.0f);
        Vector3 origin = ps->transform().position();
        const auto& left = ps->particleTimesLeft();
        for (size_t i = 0; i < left.size(); ++i) {
            // No particle position is read: it follows from the time left. With a lifetime of 2,
            // 0.5 left and a speed of 4, the age is 1.5, the distance from the origin 6, and the
            // alpha a quarter of its start.
            float age = Mathf::Clamp(lifetime - left[i], 0.0f, lifetime);
            // The index picks the direction, so a particle flies straight as long as it keeps its
            // index.
            Vector3 p = origin + Scatter(static_cast<uint32_t>(i) + 1) * (m.startSpeed.constant() * age);
            Color c = m.startColor * tint;
            c.a *= Mathf::Clamp01(left[i] / lifetime);
            // The camera's own axes span the square, so it faces the view.
            Vector3 r = right * half, u = up * half;
            PushQuad(effects_, p - r - u, p + r - u, p + r + u, p - r + u, c, c);
        }
    }
    for (const TrailRenderer* trail : rw->trails()) {
        int n = trail->positionCount();
        // One point makes no segment, and would make n - 1 zero in the divisions below.
        if (!trail->isActiveAndEnabled() || n < 2) continue;
        for (int i = 0; i + 1 < n; ++i) {
            // Progress goes by point number, not by length: five points stand at 0, 0.25, 0.5,
            // 0.75 and 1.
            float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            Vector3 a = trail->GetPosition(i), b = trail->GetPosition(i + 1);
            Vector3 along = b - a;
            // Facing the camera: across the segment and the line of sight.
            Vector3 side = Vector3::Cross(along, eyePos - a).normalized();
            // Half the width goes to either side: a multiplier of 2 with a curve value of 0.5
            // gives 0.5 each way.
            float w0 = 0.5f * trail->widthMultiplier * TrailWidth(*trail, t0);
            float w1 = 0.5f * trail->widthMultiplier * TrailWidth(*trail, t1);
            Color c0 = trail->colorGradient.Evaluate(t0) * RendererColor(*trail, Color::white());
            Color c1 = trail->colorGradient.Evaluate(t1) * RendererColor(*trail, Color::white());
            PushQuad(effects_, a - side * w0, b - side * w1, b + side * w1, a + side * w0, c0, c1);
        }
    }
    if (effects_.empty()) return;
    // Both faces of a ribbon show; the effects blend and stay behind what is drawn later.
    pipeline_.Apply(
        {.depthTest = true, .depthWrite = false, .blend = true, .scissor = true, .program = unlit_->id()});
    // The name uViewProj comes first in both programs' lists, so the same index serves both.
    glUniformMatrix4fv(unlit_->Uniform(kUniformViewProj), 1, GL_FALSE, viewProj.m);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effects_.size() * sizeof(float)), effects_.data(),
                 GL_STREAM_DRAW);
    // Seven floats make a vertex, so one quad's 42 floats give 6.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effects_.size() / 7));
    ++stats_.drawCalls;
}

} // namespace engine
