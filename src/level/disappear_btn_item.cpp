/*
 * Shuttles a body between two points and waits for its plate to be pressed. Start hooks the
 * plate's relay to OnPlate and fixes both ends, FixedUpdate moves the platform, and the first
 * accepted press disables the plate and deactivates the chosen object, while the shuttling goes
 * on.
 */
#include "level/disappear_btn_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "interfaces/i_game_main.h"
#include "level/event_on_trigger2d_enter.h"
#include "level/hazard_rules.h"
#include "level/up_down_item.h"

namespace kest
{

void DisappearBtnItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void DisappearBtnItem::Start()
{
    if (ke::Collider2D* plate = EnterClickBtn.Get())
        Event_OnTrigger2DEnter::Add(plate->gameObject())->OnTriggerEnter2DAction =
            [self = ke::Ref<DisappearBtnItem>(this)](ke::Collider2D* obj)
        {
            if (DisappearBtnItem* s = self.Get()) s->OnPlate(obj);
        };
    // The offsets count from where the body stands now: at (2,1), offsets (0,0) and (0,3) give
    // ends (2,1) and (2,4), with (2,4) the first target.
    const ke::Vec2 at = (body ? body->transform() : transform())->position().xy();
    orgin = at + orginPos;
    end = at + targetPos;
    target = end;
}

void DisappearBtnItem::FixedUpdate()
{
    if (ke::Rigidbody2D* b = body.Get())
        StepShuttle(*b, speed * scene().time().deltaTime, orgin, end, position, target);
}

void DisappearBtnItem::OnPlate(ke::Collider2D* obj)
{
    ke::Collider2D* plate = EnterClickBtn.Get();
    // The enabled test turns away a contact that still arrives after the press.
    if (!obj || !plate || !plate->enabled() || !PressesPlate(obj->gameObject())) return;
    LightHaptic(*gm_.Get());
    plate->SetEnabled(false); // pressed once for good
    if (ke::GameObject* gone = DisappearObj.Get()) gone->SetActive(false);
    if (ke::SpriteRenderer* s = btnSprite.Get(); s && btnDown) s->sprite = btnDown;
}

} // namespace kest
