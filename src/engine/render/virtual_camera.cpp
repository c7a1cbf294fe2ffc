/*
 * Moves the real camera to the pose of the virtual camera that currently wins. On each
 * UpdateBrain(), every registered virtual camera first updates its own state; then the brain picks
 * one, blends from its last output if the choice changed, and adds the impulse shake. The unshaken
 * pose is remembered between updates, so shake enters neither the following nor the blends.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/render/render_system.h"

namespace ke
{

namespace
{

RenderSystem* Existing()
{
    Game* g = Game::Current();
    return g ? g->FindService<RenderSystem>() : nullptr;
}

} // namespace

// [SECTION] VirtualCamera

void VirtualCamera::OnEnable()
{
    if (RenderSystem* rs = RenderSystem::Current())
    {
        // A new serial on each enabling settles ties between cameras of equal priority.
        liveSince_ = rs->NextLiveSerial();
        snap_ = true;
        rs->Register(this);
    }
}

void VirtualCamera::OnDisable()
{
    if (RenderSystem* rs = Existing()) rs->Unregister(this);
}

// The view centre on one axis that keeps [centre - half, centre + half] inside [lo, hi].
static float Confined(float centre, float half, float lo, float hi)
{
    // If the range is no larger than the view, the view is centred on it. For 0 to 10, half 3
    // limits the centre to 3..7, while half 6 gives 5.
    if (hi - lo <= 2 * half) return (lo + hi) / 2;
    return std::clamp(centre, lo + half, hi - half);
}

void VirtualCamera::UpdateState(float dt, float aspect)
{
    Transform* target = follow.Get();
    if (!target)
    {
        state_ = transform()->position();
        // A target assigned later is therefore approached with damping instead of jumped to.
        snap_ = false;
        return;
    }
    Vec3 t = target->position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect;
    // Offsets the view so that the target appears at screenPosition. With orthographicSize 5,
    // aspect 2 and screenPosition.x 0.75, the centre lies 5 units left of the target, which then
    // sits three quarters across the 20-unit view.
    Vec3 desired{t.x - (screenPosition.x - 0.5f) * 2 * halfW, t.y - (screenPosition.y - 0.5f) * 2 * halfH,
                 t.z - followDistance};
    // Confining the goal before damping lets the camera ease to a stop at the border.
    if (confine)
    {
        desired.x = Confined(desired.x, halfW, confineMin.x, confineMax.x);
        desired.y = Confined(desired.y, halfH, confineMin.y, confineMax.y);
    }
    if (snap_)
        state_ = desired;
    else
    {
        // Exponential approach: 95 % of the gap closes in `damping` seconds (e^-3 = 0.05).
        auto approach = [dt](float cur, float want, float damp)
        {
            // Near-zero damping follows at once, which also avoids dividing by zero.
            if (damp <= 1e-4f) return want;
            return cur + (want - cur) * (1 - std::exp(-3 * dt / damp));
        };
        state_ = {approach(state_.x, desired.x, damping.x), approach(state_.y, desired.y, damping.y),
                  desired.z};
    }
    snap_ = false;
    transform()->SetPosition(state_);
}

// [SECTION] CameraImpulseSource

void CameraImpulseSource::GenerateImpulse(float force)
{
    if (RenderSystem* rs = RenderSystem::Current()) rs->AddImpulse(amplitude * force, frequency, duration);
}

void CameraImpulseSource::GenerateImpulse(Vec2 velocity)
{
    float l = velocity.Length();
    // A velocity this small has no usable direction, so no impulse is made.
    if (l <= 1e-6f) return;
    if (RenderSystem* rs = RenderSystem::Current())
        rs->AddImpulse(amplitude * l, frequency, duration, velocity / l);
}

// [SECTION] CameraBrain

void CameraBrain::OnEnable()
{
    // With no last pose, the first camera chosen after enabling is cut to, not blended.
    hasLast_ = false;
    shake_ = {};
    if (RenderSystem* rs = RenderSystem::Current()) rs->Register(this);
}

void CameraBrain::OnDisable()
{
    if (RenderSystem* rs = Existing()) rs->Unregister(this);
}

void CameraBrain::UpdateBrain()
{
    Camera* cam = GetComponent<Camera>();
    RenderSystem* rs = Existing();
    if (!cam || !rs) return;
    Game* g = Game::Current();
    float dt =
        g ? (ignoreTimeScale ? g->time.unscaledDeltaTime : g->time.deltaTime) : float(Time::kFrameDelta);

    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : rs->virtualCameras())
    {
        // Losing cameras are updated too, so their damping has kept pace when they take over.
        v->UpdateState(dt, cam->aspect());
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->liveSince_ > best->liveSince_))
            best = v;
    }

    Transform* t = transform();
    // Removes the shake added last time; otherwise offsets would pile up when no virtual camera
    // sets the position.
    Vec3 base = t->position() - shake_;
    float size = cam->orthographicSize;
    if (best != active_.Get())
    {
        // A negative blendTime means the brain's default; 0 is a cut.
        float blend = best ? (best->blendTime >= 0 ? best->blendTime : defaultBlend) : 0;
        if (best && hasLast_ && active_.Id().table != 0 && blend > 0)
        {
            // Starting from the last output, not the old camera's pose, keeps a switch in
            // mid-blend free of jumps.
            blendFromPos_ = lastPos_;
            blendFromSize_ = lastSize_;
            blendTotal_ = blendLeft_ = blend;
        }
        else
            blendLeft_ = blendTotal_ = 0;
        active_ = best;
    }
    if (best)
    {
        base = best->statePosition();
        size = best->orthographicSize;
        if (blendLeft_ > 0)
        {
            blendLeft_ = std::max(0.0f, blendLeft_ - dt);
            float u = 1 - blendLeft_ / blendTotal_;
            // Eases in and out: with 1.5 of 2 seconds left, u is 0.25 and becomes about 0.156. The
            // end of the blend is the camera's present state, so it may keep moving.
            u = u * u * (3 - 2 * u);
            base = Lerp(blendFromPos_, base, u);
            size = Lerp(blendFromSize_, size, u);
        }
    }
    Vec2 s = rs->ImpulseOffset();
    shake_ = {s.x, s.y, 0};
    t->SetPosition(base + shake_);
    cam->orthographicSize = size;
    lastPos_ = base;
    lastSize_ = size;
    hasLast_ = true;
}

} // namespace ke
