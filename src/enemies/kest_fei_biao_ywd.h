// KestFeiBiao_YWD: a knife-mode guard's dart. It homes in on a point of the hero's body chosen at random
// and kills her when it arrives, unless she is dead already or another dart killed her; it then sticks
// to her and vanishes.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace ke
{
class Collider2D;
class Transform;
} // namespace ke

namespace kest
{

class IGameMain;
class IKestPlayer_YWD;
struct UserCfg;

class KestFeiBiao_YWD : public ke::Component
{
public:
    ke::Ref<IKestPlayer_YWD> player;               ///< the knife-mode hero
    const UserCfg* userCfg = nullptr;              ///< the controller's tuning record
    ke::Ref<ke::Transform> target;                 ///< the chosen point of her body
    float distance = 0.05f;                        ///< arrival radius
    float speed = 0;                               ///< units per second (UserCfg.EnemyFBSpeed)
    std::vector<ke::Ref<ke::Collider2D>> colliFBs; ///< not used
    bool alreadyHit = false;                       ///< some dart has killed her; this one no longer kills
    bool touchTarget = false;                      ///< struck her and sticks to her

    /// FBHit_YWD: `b` is stored in alreadyHit.
    void RemoveTarget(bool b);
    /// Destroys the dart now (the argument is ignored).
    virtual void WeaponClose(bool b);
    /// Destroys the dart after `time` seconds.
    virtual void WeaponClose(float time);
    /// The dart reaches her: it sticks to its target, vanishes `timer` seconds later, and kills her when
    /// she is alive and no dart has killed her yet.
    void TouchPlayer(float timer);
    /// FBHit_YWD (1052) with true, then her death.
    void SendPlayerDead();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
