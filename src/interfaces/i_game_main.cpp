// IGameMain: the controller's instance slot, objects and screens by path, the device effects and what
// the screens read of the rewarded video (the controller plays it: game/game_ads.cpp).
#include "interfaces/i_game_main.h"

#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/render/virtual_camera.h"
#include "framework/instance_slot.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/simple_msg.h"
#include "sdk/haptics.h"

namespace kest
{

using Slot = ZevBasic::Common::InstanceSlot<ke::Ref<IGameMain>>;

// [SECTION] The instance

IGameMain* IGameMain::Ins()
{
    // The slot itself can be absent as well as empty; both cases give null.
    Slot* slot = Slot::Current();
    return slot ? slot->instance.Get() : nullptr;
}

ke::Ref<IGameMain> IGameMain::Take(const ke::Component& who)
{
    IGameMain* gm = Ins();
    if (!gm)
        ke::LogError(ke::Str(ZevBasic::ShortTypeName(typeid(who)), " on ", who.gameObject()->name(),
                             ": no game controller runs; it does nothing"));
    // Null here becomes an empty handle, which is why callers test it before each use.
    return gm;
}

void IGameMain::Publish()
{
    // Unlike Ins, this does not test the slot, so one must already exist on the calling thread.
    Slot::Current()->instance = this;
}

bool IGameMain::IsModePlayable(GameMode mode) const
{
    // Any value other than Main and FBmode is treated as the knife mode, here and in the row test
    // below.
    const char* logic = mode == GameMode::Main     ? kGameLogicName
                        : mode == GameMode::FBmode ? kGameLogicName_FB
                                                   : kGameLogicName_YWD;
    bool rows = mode == GameMode::Main     ? !tables.taskCfg.taskStructs.empty()
                : mode == GameMode::FBmode ? !tables.taskCfg_FB.taskStructs_FB.empty()
                                           : !tables.taskCfg_YWD.taskStructs_YWD.empty();
    // Both halves are needed: rows give a level to build, and the registered name lets its logic
    // component be created.
    return rows && ke::ComponentRegistry::Global().Find(logic) != nullptr;
}

// [SECTION] Objects and screens by path

ke::GameObject* IGameMain::CreateUIByPath(std::string_view path)
{
    if (!UIMgr)
    {
        ke::LogError(ke::Str("GameMain: no UI manager yet to open ", path));
        return nullptr;
    }
    return UIMgr->CreateUIByPath(path, true);
}

ke::AssetHandle<ke::Template> IGameMain::LoadGameObjectPath(std::string_view path)
{
    // The game's loader service stands in while Assets is not set; that path needs a current game.
    ke::AssetLoader& loader = Assets ? *Assets : ke::Game::Current()->Service<ke::AssetLoader>();
    return loader.Load<ke::Template>(path);
}

ke::GameObject* IGameMain::CreateGameObjectPath(std::string_view path)
{
    ke::AssetHandle<ke::Template> t = LoadGameObjectPath(path);
    return t ? ke::Instantiate(t) : nullptr;
}

ke::GameObject* IGameMain::CreateGameObjectPath(std::string_view path, ke::Transform* parent)
{
    // Going through the plain overload keeps the template's own pose; the call below would put it
    // at local zero.
    if (!parent) return CreateGameObjectPath(path);
    return CreateGameObjectPath(path, parent, 0, 0, 0);
}

ke::GameObject* IGameMain::CreateGameObjectPath(std::string_view path, ke::Transform* parent, float x,
                                                float y, float z)
{
    ke::AssetHandle<ke::Template> t = LoadGameObjectPath(path);
    if (!t) return nullptr;
    // The options hold only a pointer to this vector, so it has to stay alive until Instantiate
    // returns.
    ke::Vec3 local{x, y, z};
    ke::InstantiateOptions options;
    options.position = &local;
    return ke::Instantiate(t, parent, options);
}

void IGameMain::LogMissingRoot(ke::GameObject* go, std::string_view path, const std::string& type)
{
    ke::LogError(ke::Str(path, ": the root has no ", type, "; the instance is removed"));
    go->scene().Destroy(go);
}

// [SECTION] Device effects

void IGameMain::Haptic(int type)
{
    if (!tables.userCfg.IsHaptic()) return;
    ke::Game* game = ke::Game::Current();
    const float now = float(game->time.realtimeSinceStartup());
    // After a pulse at 10.00 s, a request at 10.04 is dropped and one at 10.06 plays. A dropped
    // request leaves the stored time alone, so a steady stream of requests still pulses instead of
    // being held off for good.
    if (now - HapticTimerInteral <= 0.05f) return;
    game->Service<ksdk::Haptics>().Pulse(static_cast<ksdk::HapticTypes>(type));
    HapticTimerInteral = now;
}

void IGameMain::ShakeCamWithV3(ke::Vec3 target, float power, float duration)
{
    // Without the scene list, the camera or its follow target, the kick is skipped.
    auto* cam = sceneReflection ? sceneReflection->Get<ke::VirtualCamera>("CMvcam2") : nullptr;
    if (!cam || !cam->follow) return;
    ke::Transform* follow = cam->follow.Get();
    // The kick adds to the present position: a target of (1, 0, 0) with power 0.2 moves it 0.2
    // along x. The end of the wait sets the origin instead of subtracting the kick, so the follow
    // target must be one that rests at zero.
    follow->SetPosition(follow->position() + target * power);
    // The target may be destroyed during the wait; the handle then yields null and the reset is
    // skipped, where a raw pointer would dangle.
    ke::Ref<ke::Transform> kept(follow);
    ZevBasic::MonoBehavierEx::Wait(this, duration,
                                   [kept]
                                   {
                                       if (ke::Transform* t = kept.Get()) t->SetPosition({0, 0, 0});
                                   });
}

void IGameMain::Tip(const std::string& value)
{
    if (!UIMgr) return;
    // Opened as a single instance: the open one is reused, one closed meanwhile is opened again.
    auto* msg =
        dynamic_cast<ISimpleMsg*>(UIMgr->CreateUIByPath<ZevBasic::UI::UIBase>(kUISimpleMsgPath, true));
    // A screen that failed to open and one without the interface both arrive here as null. The
    // text uses font size 40 and rises 50 over half a second.
    if (msg) msg->ShowSimpleMsg(value, 40, 50, 0.5f, 1);
}

// [SECTION] Rewarded video

bool IGameMain::IsADLoaded(int id) const
{
    // Uses find because an entry's existence means the rule was asked to load, so a mere query
    // must not create one.
    auto it = isADLoad.find(id);
    return it != isADLoad.end() && it->second;
}

} // namespace kest
