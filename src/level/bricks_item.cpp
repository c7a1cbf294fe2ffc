/*
 * Works out a push from the first contact point and applies it to the body both as added velocity
 * and as a force, keeping the vectors it used in fields.
 */
#include "level/bricks_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace kest
{

void BricksItem::OnCollisionEnter2D(const ke::Collision2D& collision)
{
    ke::Rigidbody2D* body = collision.rigidbody;
    if (!body) return;
    if (collision.contactCount >= 1)
    {
        const ke::ContactPoint2D& contact = collision.contacts[0];
        colliderPoint = contact.point;
        if (contact.collider) incomingVec = contact.collider->transform()->position().xy() - colliderPoint;
        const float a = rotaAngle * ke::kDeg2Rad;
        const ke::Vec2 n = contact.normal;
        colliderNormal = {n.x * std::cos(a) - n.y * std::sin(a), n.x * std::sin(a) + n.y * std::cos(a)};
        const ke::Vec2 v = incomingVec;
        // The negated reflection keeps the part along the normal and flips the rest: v (1,1) with
        // normal (0,1) gives (-1,1), so a force of 10 adds about (-7.1,7.1).
        reflectVec = -(v - colliderNormal * (2 * ke::Dot(v, colliderNormal)));
        const ke::Vec2 push = reflectVec.Normalized() * force;
        body->SetVelocity(body->velocity() + push);
        body->AddForce(push);
    }
    maxTimices = std::max(0, maxTimices - preTimices);
}

} // namespace kest
