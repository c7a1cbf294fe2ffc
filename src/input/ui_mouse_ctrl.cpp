/*
 * Turns a drag into a launch. Start finds the hero and the touch marker and hooks three listeners
 * to the drag area. The begin handler stores the origin, each drag event recomputes pull and power
 * from it and redraws the preview, and the end handler launches with the last values stored. The
 * handlers do nothing outside Play, so they can use the game object without another null check.
 */
#include "input/ui_mouse_ctrl.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "interfaces/i_game_main.h"
#include "tasks/kest_task_mgr.h"

namespace kest
{

namespace
{

// Reuses the trigger already on the area, so the three listener calls in Start share one
// component. Gives null when the screen has no child, and the callers then add nothing.
ke::EventTrigger* AreaTrigger(ke::Transform* screen)
{
    ke::Transform* area = screen->GetChild(0);
    if (!area) return nullptr;
    auto* trigger = area->gameObject()->GetComponent<ke::EventTrigger>();
    return trigger ? trigger : area->gameObject()->AddComponent<ke::EventTrigger>();
}

} // namespace

PlayerMachine* UIMouseCtrl::Machine() const
{
    KestPlayer* p = m_Player.Get();
    return p ? p->stateMachine.get() : nullptr;
}

ke::Vec3 UIMouseCtrl::Aim() const
{
    // Scaling to length 1 keeps direction apart from power: a pull of (3, -4) aims along (-0.6,
    // 0.8).
    return offsetMousPos.Normalized() * -1.0f;
}

bool UIMouseCtrl::Playing() const
{
    IGameMain* gm = gm_.Get();
    return gm && gm->gameStatus() == GameStatus::Play;
}

void UIMouseCtrl::Start()
{
    gm_ = IGameMain::Take(*this);
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    // If the manager is not a KestTaskMgr the cast gives null and the hero stays empty; the
    // handlers check for that.
    auto* taskMgr = dynamic_cast<KestTaskMgr*>(IKestTaskMgr::Of(*gm));
    m_Player = taskMgr ? taskMgr->player : ke::Ref<KestPlayer>{};
    AddBeginDragLisenter();
    AddDragLisenter();
    AddEndDragLisenter();
    if (ke::GameObject* jp = gm->sceneReflection ? gm->sceneReflection->GetObject("joyPoint") : nullptr)
        joyPoint = jp->transform();
}

void UIMouseCtrl::AddBeginDragLisenter()
{
    if (ke::EventTrigger* t = AreaTrigger(transform()))
        t->AddListener(ke::PointerEventType::BeginDrag,
                       [this](const ke::PointerEventData& e) { OnBeginDrag(e); });
}

void UIMouseCtrl::AddDragLisenter()
{
    if (ke::EventTrigger* t = AreaTrigger(transform()))
        t->AddListener(ke::PointerEventType::Drag, [this](const ke::PointerEventData& e) { OnDrag(e); });
}

void UIMouseCtrl::AddEndDragLisenter()
{
    if (ke::EventTrigger* t = AreaTrigger(transform()))
        t->AddListener(ke::PointerEventType::EndDrag,
                       [this](const ke::PointerEventData& e) { OnEndDrag(e); });
}

void UIMouseCtrl::OnBeginDrag(const ke::PointerEventData& e)
{
    if (!Playing()) return;
    lastMousPos = {e.position.x, e.position.y, 0};
    if (ke::Camera* cam = ke::Camera::main())
    {
        gridPos = cam->ScreenToWorldPoint(lastMousPos);
        gridPos.z = 0;
    }
    if (ke::Transform* jp = joyPoint.Get()) jp->SetPosition(gridPos);
    EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::MouseDown, false);
}

void UIMouseCtrl::OnDrag(const ke::PointerEventData& e)
{
    if (!Playing()) return;
    KestPlayer* p = m_Player.Get();
    const ke::Vec3 now{e.position.x, e.position.y, 0};
    // Measured from the start of the drag, not from the last event, so nothing accumulates: 200
    // pixels to the right with `direct` 1 gives x = 2.
    offsetMousPos = (now - lastMousPos) * (0.01f * SignOf(float(direct)));
    const float max = p ? p->DistanceMax() : 0;
    const float mouseOffset = gm_->tables.userCfg.MouseOffset;
    // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. With no
    // hero the limit is 0, and so is the power.
    power = std::clamp(offsetMousPos.Length() * mouseOffset, 0.0f, std::max(max, 0.0f));
    if (!p) return;
    p->PreDrawRigLine(Aim(), power);
    p->transform()->SetLocalScale({SignOf(offsetMousPos.x), 1, 1});
}

void UIMouseCtrl::OnEndDrag(const ke::PointerEventData&)
{
    if (!Playing()) return;
    KestPlayer* p = m_Player.Get();
    if (ke::Transform* jp = joyPoint.Get()) jp->SetPosition(kParkedJoyPoint);
    if (!p) return;
    // The body must be dynamic before the launch, since only a dynamic body answers to forces and
    // gravity.
    if (ke::Rigidbody2D* body = p->m_Rigidbody2D.Get()) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
    p->ThrowSelfj(Aim(), power);
    p->HiddenRigLine();
    p->HiddenSkill();
    // Leaving aiming closes this screen.
    if (PlayerMachine* m = Machine()) m->GoState(PlayerStatus::Throwing);
}

} // namespace kest
