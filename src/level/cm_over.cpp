/*
 * Eases the end camera's framing towards a screen point chosen from the hero's position. Start
 * finds the camera and takes its present framing as the first goal, OnEnable finds the hero, and
 * Update does nothing until both are there.
 */
#include "level/cm_over.h"

#include "enemies/i_kest_player.h"
#include "enemies/i_kest_task_mgr.h"
#include "engine/core/game_object.h"
#include "engine/render/virtual_camera.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void CMOver::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void CMOver::Start()
{
    IGameMain* gm = gm_.Get();
    tmpCine = gm && gm->sceneReflection ? gm->sceneReflection->GetObject("OverCam") : nullptr;
    tmp = tmpCine ? tmpCine->GetComponent<ke::VirtualCamera>() : nullptr;
    // Until the hero decides a side, the framing stays where the scene put it.
    if (ke::VirtualCamera* cam = tmp.Get())
    {
        x = cam->screenPosition.x;
        y = cam->screenPosition.y;
    }
}

void CMOver::OnEnable()
{
    IGameMain* gm = gm_.Get();
    if (!gm || gm->gameMode != GameMode::Main) return;
    IKestTaskMgr* mgr = IKestTaskMgr::Of(*gm);
    IKestPlayer* hero = mgr ? mgr->Hero() : nullptr;
    m_Player = hero ? hero->transform() : nullptr;
}

void CMOver::Update()
{
    ke::Transform* hero = m_Player.Get();
    ke::VirtualCamera* cam = tmp.Get();
    if (!hero || !cam) return;
    const ke::Vec3 at = hero->position();
    // At exactly 0 the last goal stays. A hero at (2,-3) gives the goal (0.8,0.8).
    if (at.y != 0)
    {
        y = at.y > 0 ? 0.2f : 0.8f;
        x = at.x > 0.5f ? 0.8f : 0.2f;
    }
    // Covers a share of what is left each frame: from 0.5 towards 0.8 the first step reaches
    // 0.515, the next about 0.529.
    cam->screenPosition = ke::Lerp(cam->screenPosition, ke::Vec2{x, y}, kEase);
}

} // namespace kest
