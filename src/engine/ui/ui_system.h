// UiSystem: the UI of one game instance (a Game service, made by the first canvas). Keeps the
// canvases, lays them out, draws them through the render module's canvas passes, and answers
// raycasts in draw order.
//
// Each frame the layout pass runs twice: at the start of the pointer-event phase (so hits see
// what the fixed steps moved) and in the Layout phase (so frames show what Update and LateUpdate
// changed). It sizes root canvases to the screen, re-anchors rect transforms, runs layout groups,
// refreshes button looks and clamps scroll views.
#pragma once

#include <string>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_kinds.h"

namespace ke
{

class Button;
class Game;
class Sprite;
struct CanvasDrawContext;

/// One element in draw order.
struct UiItem
{
    Graphic* graphic = nullptr;     ///< null for a renderer marker
    Transform* renderers = nullptr; ///< world renderers drawn at this point (effects under a screen)
    Canvas* layer = nullptr;        ///< the canvas layer it belongs to
    Affine2 toScreen;               ///< the element's local units to screen pixels
    Rect clip;                      ///< screen clip of the masks above it
    bool clipped = false;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool held = false; ///< under an enabled DrawHold: takes raycasts, is not drawn
};

/// A hit: the graphic and its object, top-most first.
struct RaycastResult
{
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Vec2 screenPosition{};
};

class UiSystem
{
public:
    explicit UiSystem(Game& game);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The logical screen overlay canvases fill (1080 x 1920; tests may try other shapes).
    Vec2 screenSize() const { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }

    /// Runs the layout pass now (and hooks new canvas layers into the render module's frame).
    void UpdateLayout();
    /// Every element of every drawn canvas layer, bottom first (the order of drawing; held ones are
    /// listed, and not drawn).
    std::vector<UiItem> DrawOrder() const;
    /// Raycast targets under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    /// The top-most raycast target under a screen point, or null.
    GameObject* Raycast(Vec2 screen) const;

    /// Element local units to screen pixels (through its root canvas's camera in camera mode).
    Affine2 ElementToScreen(const Transform* t) const;
    /// A screen point in the local units of `t` (the canvas's camera is taken into account); false when
    /// the element is degenerate (zero scale).
    bool ScreenToLocal(const Transform* t, Vec2 screen, Vec2& local) const;
    /// Whether a screen point lies inside the rect of `rt`.
    bool RectangleContainsScreenPoint(const RectTransform* rt, Vec2 screen) const;
    /// A plain white box sprite, the drawing of an image without a sprite.
    const Sprite& WhiteSprite();
    /// The UI roles of components (cached per component).
    UiKinds& kinds() const { return kinds_; }

    // Registration by canvases (OnEnable / OnDisable)
    void Register(Canvas* c);
    void Unregister(Canvas* c);

private:
    struct Pass
    {
        Ref<Canvas> canvas;
        Ref<Camera> camera;
        int order = 0;
        int token = 0;
    };
    void LayoutCanvas(Canvas* root);
    void LayoutTree(Transform* t, bool interactable);
    void SyncPasses();
    void DrawLayer(Canvas* layer, CanvasDrawContext& ctx);
    void CollectLayer(Canvas* layer, std::vector<UiItem>& out) const;
    std::vector<Canvas*> Layers() const;

    Game& game_;
    int layoutHook_ = 0;
    Vec2 screen_{kLogicalWidth, kLogicalHeight};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Button*> buttonStack_;  // the layout walk's buttons, per node above the current one
    std::vector<Transform*> walkStack_; // the layout walk's children still to visit, per level
    std::vector<Pass> passes_;
    std::unique_ptr<Sprite> white_;
    mutable UiKinds kinds_;
};

/// Registers the UI component types (idempotent, thread-safe).
void RegisterUiTypes();

} // namespace ke
