// RenderSystem: the render module of one game instance (a Game service). Keeps the cameras, brains,
// trails and canvas passes, updates cameras once per frame, and builds the frame's DrawList.
//
// Index of this file:
//   [SECTION] Canvas passes (how the UI module draws)
//   [SECTION] RenderSystem
//
// Each frame, in the Render phase (after LateUpdate, deferred destroys and Layout), in every backend:
//   1. camera brains pick, blend and shake; trails sample their object's position;
//   2. when a backend wants a picture (or a dump was asked for), the frame is built:
//      for each enabled camera in ascending depth:
//        clear its rectangle (SolidColor), draw the renderers whose layer it draws — except those under a
//        canvas pass root — sorted by sorting layer, order, z (larger first), hierarchy order;
//        then the canvas passes bound to it, in ascending sortingOrder;
//      then the passes bound to no camera (screen space), in ascending sortingOrder.
// Nothing here changes the simulation: building a frame only reads the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace ke
{

class Game;
class Transform;
class Renderer;
class CameraBrain;
class VirtualCamera;
class TrailRenderer;
class RenderSystem;

// [SECTION] Canvas passes

/// What a canvas pass gets while it draws.
struct CanvasDrawContext
{
    DrawList& list;
    TextService& text;
    RenderSystem& system;
    /// The pass's camera (a UI camera) or null for screen space.
    Camera* camera = nullptr;

    /// Draws, at this point of the list, the renderers inside `subtree` (itself included) whose layer the
    /// pass's camera draws (all layers without a camera), in draw order, through the pass's camera (the
    /// main camera without one). Each renderer draws at most once per frame and camera.
    void DrawRenderers(Transform* subtree);
};

/// A UI canvas (or anything drawn in screen pixels) hooked into the frame.
struct CanvasPassDef
{
    /// Renderers under this object are left to the pass (drawn only by DrawRenderers); may be empty.
    Ref<Transform> root;
    /// Drawn after this camera's renderers; empty: after every camera.
    Ref<Camera> camera;
    /// Passes of one camera draw in ascending order (ties: order added).
    int sortingOrder = 0;
    /// Appends the canvas to ctx.list. Runs on the game's thread during the Render phase.
    std::function<void(CanvasDrawContext&)> draw;
};

// [SECTION] RenderSystem

class RenderSystem
{
public:
    explicit RenderSystem(Game& game);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The instance of the game running on this thread (created on first use); null without a game.
    static RenderSystem* Current();

    // Sorting layers
    /// Sorting layers from back to front; "Default" is added when missing.
    void SetSortingLayers(std::vector<std::string> names);
    const std::vector<std::string>& sortingLayers() const { return layers_; }
    /// Position of a sorting layer; an unknown name counts as "Default" (warned once per name).
    int SortingLayerValue(std::string_view name);

    /// The material of renderers that have none ("Sprites/Default", white).
    const MaterialPtr& defaultMaterial() const { return defaultMaterial_; }

    // Cameras
    Camera* mainCamera() const;
    /// Enabled cameras in ascending depth.
    const std::vector<Camera*>& cameras();
    /// Live virtual cameras (enabled, on active objects).
    const std::vector<VirtualCamera*>& virtualCameras() const { return vcams_; }

    /// Starts a camera shake of `amplitude` world units (along `direction` when non-zero), wobbling at
    /// `frequency` Hz, fading out over `duration` scaled seconds. Seeded from the game's Random.
    void AddImpulse(float amplitude, float frequency, float duration, Vec2 direction = {});
    /// The summed shake offset now.
    Vec2 ImpulseOffset() const;

    // Canvas passes
    /// Hooks a canvas into the frame; returns a token for RemoveCanvasPass.
    int AddCanvasPass(CanvasPassDef def);
    void RemoveCanvasPass(int token);

    // Frames
    /// Builds the draw list every frame (a backend that shows or saves pictures asks for this).
    void SetFrameWanted(bool on) { frameWanted_ = on; }
    bool frameWanted() const { return frameWanted_; }
    /// Keeps DrawRecords for --dump-draw.
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    /// Feather width for anti-aliased edges in frames built from now on (0: off).
    void SetFeatherPixels(float px) { feather_ = px; }

    /// Builds the frame now from the scene as it is and returns it.
    const DrawList& BuildFrame();
    /// The last built frame (empty before the first).
    const DrawList& frame() const { return list_; }
    /// Game frame number of the last built frame (0: none yet).
    uint64_t builtFrame() const { return builtFrame_; }
    /// The records of the last built frame as JSON text.
    std::string DumpJson() const;
    /// Writes DumpJson() to `path`; false with the reason in `error`.
    bool WriteDump(const std::string& path, std::string& error) const;

    /// Brains, trails (the Render phase calls it; tests may too).
    void UpdateCameras();

    // Registration by components (OnEnable / OnDisable)
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(CameraBrain* b);
    void Unregister(CameraBrain* b);
    void Register(VirtualCamera* v);
    void Unregister(VirtualCamera* v);
    void Register(TrailRenderer* t);
    void Unregister(TrailRenderer* t);
    uint64_t NextLiveSerial() { return ++liveSerial_; }

private:
    friend struct CanvasDrawContext;
    struct Pass
    {
        int token;
        CanvasPassDef def;
    };
    struct Impulse
    {
        float amplitude, frequency, duration;
        Vec2 direction;
        double start;
        float phaseX, phaseY;
    };
    struct Item
    {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        int hierarchy;
    };
    void OnRenderPhase();
    void DrawCamera(Camera* cam);
    void Collect(Transform* t, const Camera* cam, bool skipPassRoots, std::vector<Item>& out);
    void DrawItems(std::vector<Item>& items, const Camera& cam);
    void RunPasses(Camera* cam);

    Game& game_;
    int hook_ = 0;
    std::vector<std::string> layers_;
    std::vector<std::string> warnedLayers_;
    MaterialPtr defaultMaterial_;
    std::vector<Camera*> cameraList_;
    std::vector<Camera*> sortedCameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<VirtualCamera*> vcams_;
    std::vector<TrailRenderer*> trails_;
    std::vector<Impulse> impulses_;
    std::vector<Pass> passes_;
    int nextPass_ = 1;
    uint64_t liveSerial_ = 0;
    DrawList list_;
    std::vector<Item> items_;
    std::vector<const Renderer*> drawnByPass_;
    std::vector<const Transform*> passRoots_; // canvas roots of this frame, skipped by camera passes
    bool frameWanted_ = false;
    bool recording_ = false;
    float feather_ = 0;
    uint64_t builtFrame_ = 0;
    int hierarchyCounter_ = 0;
};

/// Registers the render module's component types (idempotent, thread-safe).
void RegisterRenderTypes();

} // namespace ke
