/*
 * Turns a drag into a knife throw. Start finds the hero and the marker and attaches the handlers
 * to the drag area. The begin handler stores the origin, drag events derive pull, power and
 * preview from it, and the end handler throws with the last stored values and closes the screen.
 * The handlers act only in Play_YWD, which also proves the game object is there before its tables
 * are read.
 */
#include "input/ui_mouse_ctrl_ywd.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "hero/i_knife_task_mgr.h"
#include "hero/kest_player.h"
#include "hero/kest_player_ywd.h"
#include "input/ui_mouse_ctrl.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"

namespace kest
{

ke::Vec3 UIMouseCtrl_YWD::Aim() const
{
    return offsetMousPos.Normalized() * -1.0f;
}

bool UIMouseCtrl_YWD::Playing() const
{
    IGameMain* gm = gm_.Get();
    return gm && gm->gameStatus() == GameStatus::Play_YWD;
}

void UIMouseCtrl_YWD::Start()
{
    gm_ = IGameMain::Take(*this);
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    if (IKnifeTaskMgr* taskMgr = IKnifeTaskMgr::Of(*gm)) m_Player = taskMgr->player_YWD;
    // Without a first child no listener is attached, and the screen receives no drags.
    if (ke::Transform* area = transform()->GetChild(0))
    {
        auto* trigger = area->gameObject()->GetComponent<ke::EventTrigger>();
        if (!trigger) trigger = area->gameObject()->AddComponent<ke::EventTrigger>();
        ke::Ref<UIMouseCtrl_YWD> self(this);
        // Wraps a handler in a listener that checks the screen reference on each event, so all
        // three share the same guard.
        auto on = [self](void (UIMouseCtrl_YWD::*f)(const ke::PointerEventData&))
        {
            return [self, f](const ke::PointerEventData& e)
            {
                if (UIMouseCtrl_YWD* s = self.Get()) (s->*f)(e);
            };
        };
        trigger->AddListener(ke::PointerEventType::BeginDrag, on(&UIMouseCtrl_YWD::OnBeginDrag));
        trigger->AddListener(ke::PointerEventType::Drag, on(&UIMouseCtrl_YWD::OnDrag));
        trigger->AddListener(ke::PointerEventType::EndDrag, on(&UIMouseCtrl_YWD::OnEndDrag));
    }
    if (ke::GameObject* jp = gm->sceneReflection ? gm->sceneReflection->GetObject("joyPoint") : nullptr)
        joyPoint = jp->transform();
    // A hint on screen stays over the drag area.
    if (gm->UIMgr)
        if (ZevBasic::UI::UIBase* guide = gm->UIMgr->GetUIByPath(ui_paths::UIGuid))
            guide->transform()->SetAsLastSibling();
}

void UIMouseCtrl_YWD::OnBeginDrag(const ke::PointerEventData& e)
{
    if (!Playing()) return;
    lastMousPos = {e.position.x, e.position.y, 0};
    if (ke::Camera* cam = ke::Camera::main())
    {
        gridPos = cam->ScreenToWorldPoint(lastMousPos);
        gridPos.z = 0;
    }
    if (ke::Transform* jp = joyPoint.Get()) jp->SetPosition(gridPos);
}

void UIMouseCtrl_YWD::OnDrag(const ke::PointerEventData& e)
{
    if (!Playing()) return;
    KestPlayer_YWD* p = m_Player.Get();
    const ke::Vec3 now{e.position.x, e.position.y, 0};
    // With a negative `direct` the pull is mirrored: 150 pixels to the left then gives x = +1.5,
    // and both the aim and the hero's facing turn with it.
    offsetMousPos = (now - lastMousPos) * (0.01f * SignOf(float(direct)));
    const float max = p ? p->DistanceMax : 0;
    // The pull's length times the configured factor, capped by the hero's limit: length 3, factor
    // 2 and limit 5 give 5, not 6.
    power = std::clamp(offsetMousPos.Length() * gm_->tables.userCfg.MouseOffset, 0.0f, std::max(max, 0.0f));
    if (!p) return;
    p->PreDrawRigLine(Aim(), power);
    p->transform()->SetLocalScale({SignOf(offsetMousPos.x), 1, 1});
}

void UIMouseCtrl_YWD::OnEndDrag(const ke::PointerEventData&)
{
    if (!Playing()) return;
    KestPlayer_YWD* p = m_Player.Get();
    // Parked before the hero check, so the marker leaves the field even when she is gone.
    if (ke::Transform* jp = joyPoint.Get()) jp->SetPosition(kParkedJoyPoint);
    if (p)
    {
        // Her own body, although the knife flies: she falls and stands as a body from now on.
        if (ke::Rigidbody2D* body = p->m_Rigidbody2D.Get()) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
        p->ThrowYWD(Aim(), power);
        p->HiddenRigLine();
    }
    // Outside the hero check, so a release during play closes the screen with or without a throw.
    Close();
}

} // namespace kest
