// DisappearBtnItem: a switch riding a moving platform. Pressing its plate (the hero, an arrow, a box or a
// falling weight) removes an object of the level: a wall, a shelf, a gate.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace ke
{
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class IGameMain;

class DisappearBtnItem : public ke::Component
{
public:
    /// The plate's trigger.
    ke::Ref<ke::Collider2D> EnterClickBtn;
    /// What the switch removes (deactivates).
    ke::Ref<ke::GameObject> DisappearObj;
    ke::Ref<ke::SpriteRenderer> btnSprite;
    /// The pressed plate.
    ke::SpriteHandle btnDown;
    /// The platform, as UpDownItem, its ends relative to the body's starting position.
    float speed = 1;
    ke::Vec2 orginPos{};
    ke::Vec2 targetPos{};
    ke::Ref<ke::Rigidbody2D> body;
    ke::Vec2 orgin{};
    ke::Vec2 end{};
    ke::Vec2 position{};
    ke::Vec2 target{};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void OnPlate(ke::Collider2D* obj);
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
