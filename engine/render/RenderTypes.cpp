/*
 * Gives the type registry the name and number of each render enum value, and the name of each
 * render class, in one function, RegisterRenderTypes. The enums go in first, then the classes they
 * describe. The enums supply fields such as the renderer's shadow casting mode and the trail's
 * alignment.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/QualityProfile.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    // The name and number pairs are written out by hand, so they do not follow the enum when it
    // changes.
    TypeRegistry::RegisterEnum<LightType>({{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
    TypeRegistry::RegisterEnum<LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    TypeRegistry::RegisterEnum<PrimitiveType>({{"None", 0},
                                               {"Sphere", 1},
                                               {"Capsule", 2},
                                               {"Cylinder", 3},
                                               {"Cube", 4},
                                               {"Plane", 5},
                                               {"Quad", 6}});
    TypeRegistry::RegisterEnum<ShadowCastingMode>(
        {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}});
    TypeRegistry::RegisterEnum<ParticleSystemStopAction>({{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
    // View is 0 and TransformZ 1 because that is their order in the enum's declaration, which
    // gives no numbers of its own. An enumerator inserted before TransformZ would make it 2 there
    // while the pair here still said 1.
    TypeRegistry::RegisterEnum<LineAlignment>({{"View", 0}, {"TransformZ", 1}});
    TypeRegistry::RegisterEnum<LineTextureMode>(
        {{"Stretch", 0}, {"Tile", 1}, {"DistributePerSegment", 2}, {"RepeatPerSegment", 3}});
    TypeRegistry::RegisterEnum<ShadowQuality>({{"Disable", 0}, {"HardOnly", 1}, {"All", 2}});
    TypeRegistry::RegisterEnum<ShadowResolution>({{"Low", 0}, {"Medium", 1}, {"High", 2}, {"VeryHigh", 3}});

    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<Mesh>("Mesh");
    TypeRegistry::Register<MeshFilter>("MeshFilter");
    TypeRegistry::Register<Material>("Material");
    // Renderer's constructor is protected, so it cannot be created by itself. TrailRenderer names
    // it as its base when it reflects, to share the materials and shadow fields.
    TypeRegistry::Register<Renderer>("Renderer");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    TypeRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    TypeRegistry::Register<TrailRenderer>("TrailRenderer");
    TypeRegistry::Register<QualityProfile>("QualityProfile");
    TypeRegistry::Register<QualityLevels>("QualityLevels");
}

} // namespace engine
