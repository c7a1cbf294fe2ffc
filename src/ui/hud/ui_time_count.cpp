#include "ui/hud/ui_time_count.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/core/text_format.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic.h"
#include "tasks/kest_task_mgr.h"

namespace kest
{

void UITimeCount::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void UITimeCount::Follow(ke::Transform* hero, ke::Vec2 above)
{
    target = hero;
    offset = above;
}

void UITimeCount::OnEnable()
{
    IGameMain* gm = gm_.Get();
    if (SceneReflection* r = gm ? gm->sceneReflection.Get() : nullptr)
    {
        canvasRect = r->Get<ke::RectTransform>("Canvas");
        UICamera = r->Get<ke::Camera>("UICam");
    }
    GameLogic* logic = GameLogic::Current();
    KestTaskMgr* taskMgr = logic ? logic->KestTaskMgr.Get() : nullptr;
    if (KestPlayer* hero = taskMgr ? taskMgr->player.Get() : nullptr) target = hero->transform();
    if (logic)
        logic->AddTimeListener(this,
                               [self = ke::Ref<UITimeCount>(this)](int s)
                               {
                                   if (UITimeCount* w = self.Get()) w->OnUpdateTimer(s);
                               });
    ShowSeconds();
}

int UITimeCount::SecondsLeft() const
{
    IGameMain* gm = gm_.Get();
    return gm ? std::max(0, int(std::ceil(gm->tables.taskCfg.curCountTime))) : 0;
}

void UITimeCount::ShowSeconds()
{
    ke::Image* ring = imageLoding.Get();
    ke::Text* text = secondsText.Get();
    ke::Outline* edge = text ? text->GetComponent<ke::Outline>() : nullptr;
    if (!colorsTaken_)
    {
        colorsTaken_ = true;
        if (ring) ringColor_ = ring->color;
        if (edge) edgeColor_ = edge->effectColor;
    }
    const int left = SecondsLeft();
    const bool danger = left <= kDangerSeconds;
    const ke::Color red = ke::Color::Hex(0xE63946);
    if (text) text->text = ke::FormatInt(left);
    // The number stays white (red on the dark face read poorly); its outline and the ring turn red.
    if (edge) edge->effectColor = danger ? red : edgeColor_;
    if (ring) ring->color = danger ? ke::Color(red.r, red.g, red.b, ringColor_.a) : ringColor_;
}

void UITimeCount::OnDisable()
{
    if (GameLogic* logic = GameLogic::Current()) logic->RemoveTimeListener(this);
}

void UITimeCount::OnUpdateTimer(int)
{
    ke::Image* ring = imageLoding.Get();
    if (!ring)
    {
        ShowSeconds();
        return;
    }
    TaskCfg& table = gm_->tables.taskCfg;
    TaskStruct* row = table.GetPlayedTaskCfg();
    if (row && row->countTime > 0)
        ke::tween::FillAmount(ring, table.curCountTime / float(row->countTime), 0.5f);
    ShowSeconds();
}

void UITimeCount::LateUpdate()
{
    ke::Transform* hero = target.Get();
    ke::RectTransform* canvas = canvasRect.Get();
    ke::RectTransform* moving = moveRectTran.Get();
    ke::Camera* cam = ke::Camera::main();
    if (!hero || !canvas || !moving || !cam) return;
    ke::Vec3 s = cam->WorldToScreenPoint(hero->position());
    v = {s.x, s.y};
    // The ring rests `offset` above the top of her head: her origin is her centre, so the head is
    // taken from her collider, and both points go through the same conversion (camera zoom and
    // canvas scale alike).
    ke::Vec3 top = hero->position();
    if (auto* body = hero->GetComponent<ke::Collider2D>()) top.y = std::max(top.y, body->bounds().max.y);
    // Into the space the ring is placed in: the canvas's, unless the screen itself is scaled.
    const ke::Transform* space = moving->parent() ? moving->parent() : canvas;
    ke::Vec2 local, head;
    using ZevBasic::MonoBehavierEx;
    if (MonoBehavierEx::WorldPosToUIPos(space, hero->position(), local, cam) &&
        MonoBehavierEx::WorldPosToUIPos(space, top, head, cam))
        moving->SetAnchoredPosition({local.x + offset.x, head.y + offset.y + moving->rect().h * 0.5f});
}

} // namespace kest
