// Renderer: the base of every component that draws in the world (sprites, trails, particles).
//
// Draw order within a camera: sorting layer, then sorting order, then z (smaller z in front, so larger
// z draws first), then hierarchy order (later in a depth-first walk draws on top). A renderer draws the
// xy projection of its world matrix; the camera shows it when its object's layer is in the camera's
// culling mask.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace ke
{

class Camera;
class RenderSystem;

/// What a renderer gets to draw itself.
struct RenderContext
{
    DrawList& list;
    const Camera& camera;
    Affine2 worldToScreen; ///< world xy to screen pixels for this camera
    RenderSystem& system;
    double time = 0; ///< scaled game time (shader effects)
};

class Renderer : public Component
{
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// The material this renderer draws with: its own instance once made, else the shared one (the
    /// game's default material when none was set).
    const Material* activeMaterial() const;
    /// The shared material; changing it changes every renderer that shares it. Never null while the
    /// game runs (falls back to the game's default material).
    Material* sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr m);
    /// This renderer's own material, copied from the shared one on the first call.
    Material* material();
    bool hasMaterialInstance() const { return bool(instance_); }

    /// World-space bounds of what it draws; false when it draws nothing now.
    virtual bool WorldBounds(Rect& out) const = 0;
    /// Appends its triangles (and its dump record) to ctx.list.
    virtual void Draw(RenderContext& ctx) = 0;
    /// Short kind for dumps ("sprite", "trail", "particles").
    virtual const char* kind() const = 0;

    /// True when the last built frame drew it in some camera.
    bool isVisible() const;

    // Registration helper for subclasses' field tables: sortingLayer, sortingOrder, material.
    template <class T, class B>
    static void AddBaseFields(B& builder);

private:
    friend class RenderSystem;
    MaterialPtr shared_;
    MaterialPtr instance_;
    uint64_t drawnFrame_ = 0;
};

template <class T, class B>
void Renderer::AddBaseFields(B& b)
{
    b.Field("sortingLayer", static_cast<std::string T::*>(&T::sortingLayerName))
        .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder))
        .template Property<MaterialPtr>("material",
                                        [](T& r, const MaterialPtr& m) { r.SetSharedMaterial(m); });
}

} // namespace ke
