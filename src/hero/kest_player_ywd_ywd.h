// KestPlayerYWD_YWD: the teleport knife — in the hero's other hand while she aims, then thrown along the
// previewed arc (gravity, the user record's drag and bounciness). When it has come to rest on the ground
// (slow, and the ground close under it) it puffs smoke, sends her there (KestPlayer_YWD::PlayerTransmit)
// and goes 0.75 s later. On the ground it is slowed (groundDrag), so it rests near where it came down. A
// knife that never rests within kWatchSeconds, or leaves the level's bounds, is removed and the throw counts
// without a teleport; so is one destroyed by anything else.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{
class CircleCollider2D;
class Rigidbody2D;
} // namespace ke

namespace kest
{

class IGameMain;
class KestPlayer_YWD;

class KestPlayerYWD_YWD : public ke::Component
{
public:
    /// At rest: at most this speed, with ground within kGroundDistance below its centre.
    static constexpr float kRestSpeed = 0.5f, kGroundDistance = 0.3f;
    /// The ground probe's length.
    static constexpr float kProbeLength = 15;
    /// Seconds of flight after which a knife that has not rested is removed.
    static constexpr float kWatchSeconds = 5;
    /// Outside this box (world units) the knife has left the level.
    static constexpr float kBoundsX = 12, kBoundsBottom = -20, kBoundsTop = 40;
    /// Seconds from the landing to the knife's removal.
    static constexpr float kRemoveSeconds = 0.75f;

    ke::Ref<ke::CircleCollider2D> collider; ///< taken at Init
    ke::Ref<ke::Rigidbody2D> rig;           ///< taken at Init
    bool isBoom = false;                    ///< landed and sent her there
    bool isGround = false;                  ///< the last ground probe found ground close under it
    ke::Ref<KestPlayer_YWD> thrower;        ///< who holds or threw it (set before Init)
    /// Linear drag while the ground is close under it (template). Its material has no friction and
    /// its flight no drag (the preview's arc), so without this a knife would slide along a floor.
    float groundDrag = 6;

    /// In the hand: no collider, a kinematic body, the drag and the bouncy material ready.
    void Init();
    /// Thrown: the collider on, the body dynamic, the launch velocity.
    void AddVelocity(ke::Vec2 velocity);
    /// Landed: collider off, body kinematic, smoke, her teleport, and the knife's removal later.
    void Boom();
    void StartSmoke();
    /// Removes the knife and clears her slot; nothing follows.
    void OnDes();
    /// Thrown and not yet landed or removed.
    bool thrown() const { return thrown_; }
    /// The rest test, the ground probe and the watchdog, each frame.
    void Update() override;
    void Awake() override;
    void OnDestroy() override;

private:
    /// Removes a knife that will never land; the throw counts without a teleport.
    void Lost();
    void ClearSlot();

    ke::Ref<IGameMain> gm_;
    bool thrown_ = false;
    bool ended_ = false;
    float flight_ = 0;
};

} // namespace kest
