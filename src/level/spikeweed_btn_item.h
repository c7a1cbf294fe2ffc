// SpikeweedBtnItem: a spike switch. Pressing its plate (the hero, an arrow, a box or a falling weight)
// drives its spikes out of their holes by moveLength along their up axes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace ke
{
class Collider2D;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class IGameMain;
class SpikeweedBehaviour;

class SpikeweedBtnItem : public ke::Component
{
public:
    /// The plate's trigger.
    ke::Ref<ke::Collider2D> EnterClickBtn;
    /// The spikes among this object's descendants (collected at the start). Each spike's parent holds
    /// the hole as its child 1.
    std::vector<ke::Ref<SpikeweedBehaviour>> Spikeweeds;
    ke::Ref<ke::SpriteRenderer> btnSprite;
    /// The pressed plate, and the open hole.
    ke::SpriteHandle btnDown;
    ke::SpriteHandle holeOut;
    /// How far the spikes come out (units) and how fast (units/s).
    float moveLength = 3;
    float moveSpeed = 2;
    /// Where each spike goes.
    std::vector<ke::Vec3> targets;
    /// The spikes are on their way out.
    bool attack = false;

    /// A spike this close to its target has arrived, units.
    static constexpr float kArrived = 0.02f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnPlate(ke::Collider2D* obj);
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
