/*
 * Makes a solid, dynamic box that kills an enemy on a hard enough contact, judged by its own speed
 * or by the speed of the meeting.
 */
#include "level/gravity_item.h"

#include "enemies/kest_enemy.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "interfaces/i_game_main.h"
#include "level/hazard_rules.h"

namespace kest
{

void GravityItem::Awake()
{
    gm_ = IGameMain::Take(*this);
    if (!m_collider2D) m_collider2D = GetComponent<ke::Collider2D>();
    if (!m_rigidbody2D) m_rigidbody2D = GetComponent<ke::Rigidbody2D>();
    if (ke::Collider2D* c = m_collider2D.Get()) c->SetTrigger(false);
    if (ke::Rigidbody2D* body = m_rigidbody2D.Get()) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
}

void GravityItem::OnCollisionEnter2D(const ke::Collision2D& collision)
{
    ke::Rigidbody2D* body = m_rigidbody2D.Get();
    // A box without a body counts as still, leaving only the relative speed to decide: 7 units/s
    // kills, 4 does not.
    const float own = body ? body->velocity().Length() : 0;
    if ((own >= kKillOwnSpeed || collision.relativeVelocity.Length() >= kKillRelativeSpeed) &&
        collision.rigidbody)
        if (KestEnemy* enemy = NamedEnemy(collision.rigidbody->gameObject()))
        {
            // The push points from the box to 0.75 above the enemy's origin: a box at height 3
            // over an enemy at 0 gives (0, -2.25).
            const ke::Vec3 d =
                enemy->transform()->position() + ke::Vec3{0, 0.75f, 0} - transform()->position();
            HazardKill(enemy, DieType::gravity, d.xy());
        }
    // The pulse depends on the layer alone, whether or not an enemy died.
    if (collision.collider && collision.collider->gameObject()->layer() == kHapticLayer)
        LightHaptic(*gm_.Get());
}

} // namespace kest
