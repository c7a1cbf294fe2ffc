// KestPlayerFB_FB: the dart-mode hero's dart — the one shown in her hand while she aims, or a thrown
// one. A thrown dart flies straight at UserCfg.FBSpeed_FB, bounces off walls (its material gives back
// every bit of speed and has no friction), is sped up again whenever a contact slowed it, and ends
// after UserCfg.FBTime_FB seconds; a bomb ends it at once. A second after it ends the turn passes
// (KestPlayer_FB::NextTurn), even when something else destroyed it. It copies what it needs when it is
// thrown, so it flies on whatever happens to its thrower.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace ke
{
class CircleCollider2D;
class Rigidbody2D;
} // namespace ke

namespace kest
{

class IGameMain;
class IDartTaskMgr;
class KestPlayer_FB;

class KestPlayerFB_FB : public ke::Component
{
public:
    /// Seconds from the end of a dart to the next turn.
    static constexpr float kHandOverSeconds = 1.0f;

    bool inHand = false;                    ///< the dart shown in her hand rather than a thrown one
    ke::Ref<ke::CircleCollider2D> collider; ///< taken at Init
    ke::Ref<ke::Rigidbody2D> rig;           ///< taken at Init
    ke::Ref<ke::GameObject> trail;          ///< the trail made at Init
    bool isHitObj = false;                  ///< while set the speed is not restored (template)
    ke::Ref<KestPlayer_FB> thrower;         ///< who threw it (set before Init)
    float speed = 15;                       ///< UserCfg.FBSpeed_FB, copied at the throw
    float lifeTime = 4;                     ///< UserCfg.FBTime_FB, copied at the throw

    /// In the hand: no collider, a kinematic body. Thrown: the task manager's dart in flight, the spin,
    /// the bouncy material, the trail, and the time-out after its lifetime.
    void Init(bool inHand = false);
    void AddVelocity(ke::Vec2 velocity);
    /// Ends the dart; the turn passes a second later (on the level logic, which outlives the dart).
    void TimeOut();
    /// Removes the dart: its trail off, the task manager's slot cleared, the object destroyed. No turn
    /// passes (a win, or the level's end).
    void OnDes();
    /// A bomb: the pending time-out is dropped, then TimeOut.
    void FBDestory();
    /// Whether the dart has ended (timed out, removed, or destroyed).
    bool ended() const { return ended_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AttachTrail();
    /// The follow-up of an ended dart, scheduled on the level logic.
    void HandOver();
    void ClearSlot();

    ke::Ref<IGameMain> gm_;
    ke::Ref<IDartTaskMgr> mgr_;
    ke::RoutineHandle timeout_;
    bool ended_ = false;
    int effectIndex_ = 0;
};

} // namespace kest
