/*
 * Drives a fixture level from boot to the moment of aiming, then answers questions about it. Play
 * must come first: it boots once, registers the LevelOver receiver and starts the level, and the
 * lookups go through the task manager of the level then running. They ask for that manager on each
 * call, since a new Play may bring another one, and give null when there is none. What happened is
 * read from two records, levelOvers and states, which Play empties.
 */
#include "objects_fixture.h"

#include <algorithm>

#include "engine/assets/asset_loader.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_dispatch.h"
#include "tasks/kest_task_mgr.h"

namespace klo
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

ObjectsTest::ObjectsTest() : LevelTest(KEST_OBJECTS_TEST_ASSETS)
{
    h.game().SetService(std::make_unique<ke::AssetLoader>(
        std::vector<std::filesystem::path>{root, std::filesystem::path(KEST_OBJECTS_SOUNDS)}));
}

void ObjectsTest::Play(Level level)
{
    if (!booted_)
    {
        Boot();
        EventDispatch::RegisterReceiver<bool>(EventConst::LevelOver, &levelOvers,
                                              [this](const bool& kill) { levelOvers.push_back(kill); });
        booted_ = true;
    }
    // Emptied before the start, so a LevelOver sent while the level starts is kept; states is
    // emptied after it, so Reached ignores the states passed on the way to aiming.
    levelOvers.clear();
    StartAndPlay(int(level));
    states.clear();
}

ke::Transform* ObjectsTest::LevelRoot()
{
    kest::KestTaskMgr* m = mgr();
    return m ? m->transform() : nullptr;
}

ke::GameObject* ObjectsTest::Spawn(const char* path, ke::Vec3 at)
{
    // The level's root stands at the origin: a local position is a world one.
    return gm().CreateGameObjectPath(path, LevelRoot(), at.x, at.y, at.z);
}

ke::GameObject* ObjectsTest::Obj(std::string_view path)
{
    kest::KestTaskMgr* m = mgr();
    ke::Transform* t = m ? m->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

kest::KestEnemy* ObjectsTest::Enemy(ke::Vec2 placedAt)
{
    kest::KestTaskMgr* m = mgr();
    if (!m) return nullptr;
    kest::KestEnemy* best = nullptr;
    // The search radius: an enemy must be strictly nearer than 0.5 to count, so a wrong spot gives
    // null rather than some distant enemy.
    float bestDistance = 0.5f;
    for (kest::KestEnemy* e : m->GetComponentsInChildren<kest::KestEnemy>(true))
    {
        const float d = ke::Distance(e->posA.xy(), placedAt);
        if (d < bestDistance) best = e, bestDistance = d;
    }
    return best;
}

int ObjectsTest::Plays(const char* path)
{
    ZevBasic::Common::AudioMgr* audio = gm().AudioMgr.Get();
    const auto* players = audio ? audio->GetAllAS(path) : nullptr;
    return players ? int(players->size()) : 0;
}

bool ObjectsTest::Reached(kest::GameStatus s) const
{
    return std::find(states.begin(), states.end(), s) != states.end();
}

bool ObjectsTest::RunUntilDecided(double seconds)
{
    return RunUntil(
        [this] {
            return !levelOvers.empty() || Reached(kest::GameStatus::Over) ||
                   Reached(kest::GameStatus::OverLoading);
        },
        seconds);
}

} // namespace klo
