// Canvas: the root of a UI tree (or a nested layer of one with its own draw order), its scaler, and the
// canvas group that fades or locks a subtree.
//
// A root canvas fills the logical screen (overlay) or its camera's view (camera mode): its rect is the
// screen size divided by the scale factor, so children anchored to it follow the screen's shape. With
// a CanvasScaler the factor follows the reference resolution; `matchWidthOrHeight` blends, in log
// space, between matching the width (0) and the height (1).
//
// Draw order: canvases draw in ascending sortingOrder (a camera's canvases right after that camera's
// world renderers, overlay canvases after every camera); inside one, elements draw in hierarchy order
// (later siblings on top); a world object under a UI rect (a model on a stage) draws all the renderers
// below it at its place, sorted as a camera sorts them. A nested canvas with overrideSorting draws as its own
// layer with its own sortingOrder; without it, it is part of its parent canvas. Raycasts see the same order
// from the top.
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace ke
{

enum class RenderMode
{
    ScreenSpaceOverlay, ///< canvas units map to logical screen pixels (times the scale factor)
    ScreenSpaceCamera,  ///< the canvas stands `planeDistance` in front of `worldCamera`, filling its view
};

class Canvas : public Component
{
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera of a camera-mode canvas; overlay when it is gone.
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    /// A nested canvas draws as its own layer when set.
    bool overrideSorting = false;
    int sortingOrder = 0;

    RectTransform* rectTransform() const { return AsRect(transform()); }
    /// True when no enabled canvas on an active ancestor contains it.
    bool isRootCanvas() const;
    /// The outermost enabled canvas containing this one (itself when root).
    Canvas* rootCanvas() const;
    /// Whether it draws as a layer of its own (a root, or nested with overrideSorting).
    bool isLayer() const { return isRootCanvas() || overrideSorting; }
    /// The layer's draw order: its own sortingOrder when it is a layer, else its layer's.
    int renderOrder() const;
    /// Canvas units to screen pixels of the root (the root's scale factor; 1 before the first layout).
    float scaleFactor() const;
    /// The camera its root draws through, or null for overlay (or a camera that is gone).
    Camera* renderCamera() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float scale_ = 1; // set by the layout pass on root canvases
};

class CanvasScaler : public Component
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
    };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height; between them a log-space blend.
    float matchWidthOrHeight = 0;
    /// The factor in ConstantPixelSize mode.
    float scaleFactor = 1;

    /// The canvas scale factor for a screen of `screen` pixels.
    float ScaleFor(Vec2 screen) const;
};

/// Fades and locks a subtree: alpha multiplies into every graphic under it; `interactable` false makes
/// every button under it inert; `blocksRaycasts` false lets the pointer pass through its graphics.
class CanvasGroup : public Component
{
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Stops the groups above from applying.
    bool ignoreParentGroups = false;
};

/// The combined effect of the canvas groups on an object and its ancestors.
struct GroupState
{
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);

/// While enabled, its object and everything below it are left out of the drawing (graphics and the world
/// renderers under them alike); they still lay out, update and take raycasts. A screen waiting for its
/// start-up to fill it is held this way.
class DrawHold : public Component
{
};

/// Clips the drawing and the raycasts of its descendants to its rectangle (a scroll view's viewport).
class RectMask2D : public Component
{
public:
    /// Its rectangle's bounds on the screen.
    Rect ScreenRect() const;
};

} // namespace ke
