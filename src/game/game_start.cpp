#include "game/game_start.h"

#include "engine/assets/template.h"
#include "engine/physics/physics_world.h"
#include "framework/event_dispatch.h"
#include "game/game_main.h"

namespace kest
{

ke::GameObject* LoadGameScene(std::string_view path)
{
    // Templates name physics layers, so the table comes first: without it no level collides as
    // authored, so there is no game (the loader has named the file and what is wrong).
    if (ke::PhysicsWorld* world = ke::Physics2D(); world && !world->LoadLayers(kLayersPath)) return nullptr;
    ke::InstantiateOptions options;
    options.keepName = true; // the scene's root keeps its authored name
    return ke::InstantiatePath(path, nullptr, options);
}

void InstallGameTrace(std::function<void(const std::string& line)> out)
{
    using EventDispatchSync::EventConst;
    EventDispatchSync::EventDispatch::SetTraceHook(
        [out = std::move(out)](int id)
        {
            out("event " + std::to_string(id));
            // The state is set before its event is sent.
            if (id == EventConst::UpGameStatus)
                if (GameMain* gm = GameMain::Ins())
                    out(std::string("state ") + GameStatusName(gm->gameStatus()));
        });
}

} // namespace kest
