/*
 * Runs a dart drag from touch to throw. Start finds the hero, the aim line and the marker, and
 * stores where both rest. Beginning a drag fixes the anchor and turns on following; from then on
 * Update polls the same pointer each frame, so the aim also tracks the hero while the finger is
 * still. The end handler takes a last sample, parks the markers, and either throws and closes or,
 * for a tap, leaves the screen open.
 */
#include "input/ui_mouse_ctrl_fb.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_trigger.h"
#include "hero/i_dart_task_mgr.h"
#include "hero/kest_player_fb.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"

namespace kest
{

float AimAngleFromUp(ke::Vec2 pull)
{
    const float len = pull.Length();
    if (len <= 0) return 0;
    const float c = std::clamp(pull.y / len, -1.0f, 1.0f);
    return std::acos(c) * 57.2957795f;
}

bool UIMouseCtrl_FB::Playing() const
{
    IGameMain* gm = gm_.Get();
    return gm && gm->gameStatus() == GameStatus::Play_FB;
}

ke::Vec3 UIMouseCtrl_FB::WorldAt(ke::Vec2 p)
{
    ke::Vec3 w{p.x, p.y, 0};
    if (ke::Camera* cam = ke::Camera::main()) w = cam->ScreenToWorldPoint(w);
    w.z = -2;
    return w;
}

void UIMouseCtrl_FB::Start()
{
    gm_ = IGameMain::Take(*this);
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    if (IDartTaskMgr* taskMgr = IDartTaskMgr::Of(*gm)) m_Player_FB = taskMgr->player_FB;
    if (SceneReflection* r = gm->sceneReflection.Get())
    {
        if (ke::GameObject* line = r->GetObject("JoyFBLine")) joyFBLine = line->transform();
        if (ke::GameObject* jp = r->GetObject("joyPoint")) joyPoint = jp->GetComponent<ke::SpriteRenderer>();
    }
    // Read before any drag moves the objects, because ParkMarkers returns them to these positions.
    if (ke::Transform* line = joyFBLine.Get()) joyFBLineOriPos = line->position();
    if (ke::SpriteRenderer* jp = joyPoint.Get()) joyPointOriPos = jp->transform()->position();
    // Only the drag area takes the drag.
    if (ke::Transform* area = transform()->GetChild(0))
    {
        auto* trigger = area->gameObject()->GetComponent<ke::EventTrigger>();
        if (!trigger) trigger = area->gameObject()->AddComponent<ke::EventTrigger>();
        // The listeners look the screen up through this reference on each event and drop the event
        // when it gives null.
        ke::Ref<UIMouseCtrl_FB> self(this);
        trigger->AddListener(ke::PointerEventType::BeginDrag,
                             [self](const ke::PointerEventData& e)
                             {
                                 if (UIMouseCtrl_FB* s = self.Get()) s->OnBeginDrag(e);
                             });
        trigger->AddListener(ke::PointerEventType::EndDrag,
                             [self](const ke::PointerEventData& e)
                             {
                                 if (UIMouseCtrl_FB* s = self.Get()) s->OnEndDrag(e);
                             });
    }
    // A hint on screen stays over the drag area.
    if (gm->UIMgr)
        if (ZevBasic::UI::UIBase* guide = gm->UIMgr->GetUIByPath(ui_paths::UIGuid))
            guide->transform()->SetAsLastSibling();
}

void UIMouseCtrl_FB::OnBeginDrag(const ke::PointerEventData& e)
{
    if (!Playing()) return;
    // Remembered so that Update follows the finger that began this drag and not another one.
    pointerId_ = e.pointerId;
    anchorScreen_ = e.position;
    if (ke::SpriteRenderer* jp = joyPoint.Get()) jp->transform()->SetPosition(WorldAt(anchorScreen_));
    lineFollow = true;
    Follow(e.position);
}

ke::Vec2 UIMouseCtrl_FB::Pull() const
{
    // The marker stands on the anchor during a drag, so its position is used when it exists. An
    // anchor at (2, 1) and a finger at (5, -3) give a pull of (-3, 4).
    const ke::SpriteRenderer* jp = joyPoint.Get();
    const ke::Vec3 anchor = jp ? jp->transform()->position() : WorldAt(anchorScreen_);
    return {anchor.x - movePos.x, anchor.y - movePos.y};
}

void UIMouseCtrl_FB::Follow(ke::Vec2 finger)
{
    movePos = WorldAt(finger);
    KestPlayer_FB* hero = m_Player_FB.Get();
    if (!hero) return;
    const ke::Vec3 at = hero->transform()->position();
    const ke::Vec2 pull = Pull();
    const float angle = AimAngleFromUp(pull);
    const ke::Vec3 anchor = WorldAt(anchorScreen_);
    // A finger right of the anchor means a pull to the left, and a positive turn about z tilts the
    // line left from upright. For the pull (-3, 4) the line turns by +36.9 degrees and so lies
    // along it.
    const bool right = movePos.x >= anchor.x;
    const ke::Vec3 s = hero->transform()->localScale();
    hero->transform()->SetLocalScale({right ? 1.0f : -1.0f, s.y, s.z});
    if (ke::Transform* line = joyFBLine.Get())
    {
        line->SetPosition(at + ke::Vec3{0, 0, -1.9f});
        line->SetEulerAngles({0, 0, right ? angle : -angle});
    }
}

void UIMouseCtrl_FB::Update()
{
    if (!lineFollow || !Playing()) return;
    if (auto* input = ke::Game::Current()->FindService<ke::Input>())
        Follow(input->PointerPosition(pointerId_));
}

void UIMouseCtrl_FB::ParkMarkers()
{
    if (ke::Transform* line = joyFBLine.Get()) line->SetPosition(joyFBLineOriPos);
    if (ke::SpriteRenderer* jp = joyPoint.Get()) jp->transform()->SetPosition(joyPointOriPos);
}

void UIMouseCtrl_FB::OnEndDrag(const ke::PointerEventData& e)
{
    if (!Playing()) return;
    lineFollow = false;
    // The pull is the release's, not a frame's old one: a drag begun and ended in one frame had none.
    Follow(e.position);
    // Taken before ParkMarkers, which moves the marker that Pull measures from.
    const ke::Vec2 pull = Pull();
    ParkMarkers();
    // Compared in screen units, so the camera's zoom does not change what counts as a tap. With
    // `minPull` 10, a release 6 across and 8 up is exactly 10 and still throws.
    if (ke::Distance(e.position, anchorScreen_) < minPull) return; // a tap: the screen stays for a pull
    if (KestPlayer_FB* hero = m_Player_FB.Get()) hero->Attack(pull);
    Close();
}

} // namespace kest
