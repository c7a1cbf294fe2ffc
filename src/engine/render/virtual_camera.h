// Virtual cameras: named camera poses with a priority; the CameraBrain on a real camera follows the
// highest-priority live one (enabled component on an active object), blending when it changes, and adds
// the shake of camera impulses. Brains update once per frame after LateUpdate (in every backend, before
// drawing), so the main camera's pose is the same with or without a window.
//
//   VirtualCamera "OverCam": priority 20, follow = hero, orthographicSize 6, screenPosition (0.8, 0.2)
//   -> while active, the camera keeps the hero at 80 % of the screen width, 20 % of its height.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"

namespace ke
{

class VirtualCamera : public Component
{
public:
    /// Higher wins; among equals the one that became live last.
    int priority = 10;
    /// Moves the camera so this target sits at `screenPosition`; without one, the virtual camera's own
    /// transform is the pose.
    Ref<Transform> follow;
    /// Kept for the game's use; an orthographic 2D view does not turn towards it.
    Ref<Transform> lookAt;
    float orthographicSize = kDefaultOrthographicSize;
    /// Where the follow target is held on screen, 0..1 on each axis (0.5, 0.5 = centre).
    Vec2 screenPosition{0.5f, 0.5f};
    /// Seconds to close most (95 %) of the gap to the follow target on x and y; 0 = at once.
    Vec2 damping{0, 0};
    /// Camera z relative to the follow target (the camera looks along +z).
    float followDistance = 10;
    /// Seconds to blend into this camera; negative: the brain's default.
    float blendTime = -1;
    /// Keeps the view inside the world rectangle confineMin..confineMax (centred on an axis where the
    /// rectangle is smaller than the view), so a close follow never shows past the scene's edges.
    bool confine = false;
    Vec2 confineMin{0, 0};
    Vec2 confineMax{0, 0};

    /// The camera position this virtual camera wants now (world).
    Vec3 statePosition() const { return state_; }
    /// Jumps to the target at once (no damping) on the next update.
    void SnapToTarget() { snap_ = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    void UpdateState(float dt, float aspect);
    Vec3 state_{};
    bool snap_ = true;
    uint64_t liveSince_ = 0;
};

/// Sends a shake to every camera brain of the game. A shake moves the camera by up to `amplitude` world
/// units, wobbling at `frequency` Hz and fading out over `duration` seconds (scaled time).
class CameraImpulseSource : public Component
{
public:
    float amplitude = 0.15f;
    float frequency = 12;
    float duration = 0.3f;

    /// Starts a shake of `force` times the amplitude, in all directions.
    void GenerateImpulse(float force = 1);
    /// Starts a shake along `velocity` (its length scales the amplitude).
    void GenerateImpulse(Vec2 velocity);
};

/// Drives the Camera on its object from the game's virtual cameras.
class CameraBrain : public Component
{
public:
    /// Blend time when a virtual camera has none of its own, seconds.
    float defaultBlend = 0.5f;
    /// Blend and damp in unscaled time.
    bool ignoreTimeScale = false;

    /// The live virtual camera it follows (null: none; the camera keeps its pose).
    VirtualCamera* activeVirtualCamera() const { return active_.Get(); }
    bool isBlending() const { return blendLeft_ > 0; }

    /// Picks, blends and shakes; RenderSystem calls it once per frame for every brain.
    void UpdateBrain();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> active_;
    Vec3 blendFromPos_{};
    float blendFromSize_ = 0;
    float blendLeft_ = 0, blendTotal_ = 0;
    Vec3 lastPos_{};
    float lastSize_ = 0;
    bool hasLast_ = false;
    Vec3 shake_{};
};

} // namespace ke
