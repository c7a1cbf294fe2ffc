// The controller's device effects: the haptic pulse, the camera kick and the toast.
#include "engine/core/game.h"
#include "engine/render/virtual_camera.h"
#include "framework/mono_behavier_ex.h"
#include "game/game_main.h"
#include "game/simple_msg.h"
#include "sdk/haptics.h"

namespace kest
{

void GameMain::Haptic(int type)
{
    if (!tables.userCfg.IsHaptic()) return;
    ke::Game* game = ke::Game::Current();
    const float now = float(game->time.realtimeSinceStartup());
    if (now - HapticTimerInteral <= 0.05f) return;
    game->Service<ksdk::Haptics>().Pulse(static_cast<ksdk::HapticTypes>(type));
    HapticTimerInteral = now;
}

void GameMain::ShakeCamWithV3(ke::Vec3 target, float power, float duration)
{
    auto* cam = sceneReflection ? sceneReflection->Get<ke::VirtualCamera>("CMvcam2") : nullptr;
    if (!cam || !cam->follow) return;
    ke::Transform* follow = cam->follow.Get();
    follow->SetPosition(follow->position() + target * power);
    ke::Ref<ke::Transform> kept(follow);
    ZevBasic::MonoBehavierEx::Wait(ke::Ref<ke::Component>(this), duration,
                                   [kept]
                                   {
                                       if (ke::Transform* t = kept.Get()) t->SetPosition({0, 0, 0});
                                   });
}

void GameMain::Tip(const std::string& value)
{
    if (!UIMgr) return;
    // Opened as a single instance: the open one is reused, one closed meanwhile is opened again.
    auto* msg =
        dynamic_cast<ISimpleMsg*>(UIMgr->CreateUIByPath<ZevBasic::UI::UIBase>(kUISimpleMsgPath, true));
    if (msg) msg->ShowSimpleMsg(value, 40, 50, 0.5f, 1);
}

} // namespace kest
