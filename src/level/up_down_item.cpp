/*
 * Moves a platform back and forth: Start turns the relative ends into world points, and in each
 * physics step StepShuttle advances the body and swaps the target on reaching an end.
 */
#include "level/up_down_item.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"

namespace kest
{

namespace
{

bool Same(ke::Vec2 a, ke::Vec2 b)
{
    return (a - b).Length() < 0.00001f;
}

} // namespace

void StepShuttle(ke::Rigidbody2D& body, float maxStep, ke::Vec2 orgin, ke::Vec2 end, ke::Vec2& position,
                 ke::Vec2& target)
{
    // The transform: what game code last put there, even before the physics step has seen it.
    const ke::Vec2 from = body.transform()->position().xy();
    const ke::Vec2 d = target - from;
    const float len = d.Length();
    // A last short step lands exactly on the target, so the checks below see the end; the zero
    // test also keeps the division defined.
    position = len <= maxStep || len == 0 ? target : from + d * (maxStep / len);
    if (Same(position, orgin)) target = end;
    if (Same(position, end)) target = orgin;
    body.MovePosition(position);
}

void UpDownItem::Start()
{
    const ke::Vec2 at = transform()->position().xy();
    orgin = at + orginPos;
    end = at + targetPos;
    target = end;
}

void UpDownItem::FixedUpdate()
{
    if (ke::Rigidbody2D* b = body.Get())
        StepShuttle(*b, speed * scene().time().deltaTime, orgin, end, position, target);
}

} // namespace kest
