// ArrowItem: a bow. The hero, an arrow or a falling weight passing through its trigger zone fires its
// arrows (one, or four at once for a four-way bow) along their up axes; a box or a blast breaks a
// single bow. Each fired arrow flies on as an ArrowBehaviour.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace ke
{
class Collider2D;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class IGameMain;

/// Where an arrow is in its life.
enum class ArrowStatus : uint8_t
{
    None = 0,
    Shooting = 1, ///< flying towards its target
    Shooted = 2,  ///< stopped by a box: it falls
};

class ArrowItem : public ke::Component
{
public:
    /// Arrow speed, units/s.
    float ArrowSpeed = 12;
    /// The trigger zone that fires the bow.
    ke::Ref<ke::Collider2D> BowCollider;
    /// The arrows: each a collider on an object with a sprite and a 2D body.
    std::vector<ke::Ref<ke::Collider2D>> ArrowColliders;
    /// [0] loaded, [1] released.
    std::vector<ke::SpriteHandle> BowSprites;
    std::vector<ke::SpriteHandle> BowLightSprites;
    ke::Ref<ke::SpriteRenderer> BowSprite;
    ke::Ref<ke::SpriteRenderer> BowLightSprite;
    /// The broken bow, shattered when it breaks (optional).
    ke::Ref<ke::SpriteRenderer> BrokeSprite;
    /// More than one arrow; set when the bow becomes active.
    bool isFour = false;
    bool isBroken = false;
    bool isShooted = false;

    /// Seconds from the break to the removal of the bow.
    static constexpr float kBrokenSeconds = 1;
    /// Seconds the break effect stays.
    static constexpr float kBreakEffectSeconds = 0.5f;

    /// Arms the bow: arrows' colliders off, the zone's relay calls OnBowTriggerEnter2DAction.
    void OnEnable() override;
    /// Stops listening to the zone.
    void OnDisable() override;
    /// Something entered the zone: fires, or breaks on a box.
    virtual void OnBowTriggerEnter2DAction(ke::Collider2D* obj);
    /// Breaks a single bow (a four-way bow never breaks); nothing once broken.
    void Broke();

    void Awake() override;

private:
    void Shoot();
    static void Show(ke::SpriteRenderer* renderer, const std::vector<ke::SpriteHandle>& sprites, size_t i);
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
