// ObjectsTest: the level fixture over this folder's fixture levels (each shows one level object; the
// table is assets/KestGame/Resources/Game/Cfg/TaskCfg.json), with the game's sounds loaded, and helpers
// to reach a level's objects and to read what the level and its objects did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "enemies/kest_enemy.h"
#include "engine/core/game_object.h"
#include "level_fixture.h"

namespace klo
{

/// The rows of the fixture table, in order (level numbers are 1-based).
enum Level : int
{
    Tnt = 1,
    Bow,
    Box,
    Rope,
    Spikes,
    Bumper,
    Platform,
    Removal,
    Chain,
    Drops,
    Traps,
    Fields,
};

class ObjectsTest : public klt::LevelTest
{
protected:
    ObjectsTest();

    /// Boots (the first time), starts `level` and runs until she can be aimed; LevelOver is recorded
    /// from here on.
    void Play(Level level);
    /// The level's root (the object of its task manager).
    ke::Transform* LevelRoot();
    /// An instance of the template at `path` in the level, at `at`.
    ke::GameObject* Spawn(const char* path, ke::Vec3 at);
    /// The object at `path` below the level's root, or null.
    ke::GameObject* Obj(std::string_view path);
    /// The T on the object at `path` below the level's root, or null.
    template <class T>
    T* Get(std::string_view path)
    {
        ke::GameObject* go = Obj(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// The living or dead enemy that was placed as `name` (the level replaces placed enemies; the
    /// replacement keeps the position, so it is the enemy nearest to where `name` stood).
    kest::KestEnemy* Enemy(ke::Vec2 placedAt);
    /// How many players of the audio manager hold the sound `path` (each play while the last still
    /// sounds takes a new one).
    int Plays(const char* path);
    /// Whether the game passed state `s` since Play.
    bool Reached(kest::GameStatus s) const;
    /// Runs until the level is decided: a LevelOver, or the over state after her death.
    bool RunUntilDecided(double seconds);

    std::vector<bool> levelOvers; ///< isPlayerKill of each LevelOver

private:
    bool booted_ = false;
};

} // namespace klo
