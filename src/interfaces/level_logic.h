// The level logic of each mode as the controller drives it and the level's actors see it. The level
// folder implements these as components and registers them under the names the controller creates them
// by: "GameLogic", "GameLogic_FB", "GameLogic_YWD". A mode whose logic is not registered cannot be
// entered.
#pragma once

#include "data/task_cfg.h"
#include "engine/core/component.h"

namespace ke
{
class AssetLoader;
class GameObject;
} // namespace ke

namespace kest
{

/// Registered component names of the three level logics, and the names of their scene objects.
inline constexpr const char* kGameLogicName = "GameLogic";
inline constexpr const char* kGameLogicName_FB = "GameLogic_FB";
inline constexpr const char* kGameLogicName_YWD = "GameLogic_YWD";

/// What the dart and knife star rules read from a finished level.
struct ThrowLevelResult
{
    bool enemiesLeft = true; ///< enemies remain, or the hero died (the level was lost)
    int throwsLeft = 0;      ///< darts or knives the hero had left
};

/// What every mode's level logic offers the controller.
class LevelLogicBase : public ke::Component
{
public:
    /// The level's root (the object carrying its task manager) while a level exists, else null. The
    /// controller freezes its colliders and bodies before OnExit.
    virtual ke::GameObject* TaskMgrObject() const = 0;
    /// Removes the level.
    virtual void OnExit() = 0;
};

/// The main mode's level logic.
class IGameLogic : public LevelLogicBase
{
public:
    /// False once the hero's finishing blow is under way: the timer no longer ends the attempt.
    bool canTimeCount = true;
    /// Timed attempts left: 1 after CreatTask, minus 1 at each timer start.
    int PlayTimice = 0;
    /// The level is shown for the first time since it was loaded (the HUD clears it at play start).
    bool isFirstOpenThisTask = true;

    /// The level's hero, or null.
    virtual ke::GameObject* HeroObject() const = 0;
    /// Starts the level timer (the release of a drag launches the hero).
    virtual void StartCountTime() = 0;
    /// Rebuilds the current level after a death with a try left.
    virtual void ReCreatTask() = 0;
    /// A coin of the level was picked up.
    virtual void OnCoinPicked() = 0;
    /// Makes the level's effect pool over `assets` (called once, before CreatTask).
    virtual void OnEnter(ke::AssetLoader& assets) = 0;
    /// Builds the level of `row` (a row of the main-mode table, alive for the run).
    virtual void CreatTask(TaskStruct& row) = 0;
    /// The finished level's state for the star rule.
    virtual MainLevelResult LevelResult() const = 0;
};

/// The dart mode's level logic.
class IGameLogic_FB : public LevelLogicBase
{
public:
    virtual void CreatTask(TaskStruct_FB& row) = 0;
    virtual ThrowLevelResult LevelResult() const = 0;
    /// The level's hero, or null.
    virtual ke::GameObject* HeroObject() const = 0;
    /// Kills counted for the count reward in this level.
    virtual int Kills() const = 0;
};

/// The teleport-knife mode's level logic.
class IGameLogic_YWD : public LevelLogicBase
{
public:
    virtual void CreatTask(TaskStruct_YWD& row) = 0;
    virtual ThrowLevelResult LevelResult() const = 0;
    /// The level's hero, or null.
    virtual ke::GameObject* HeroObject() const = 0;
    /// Kills counted for the count reward in this level.
    virtual int Kills() const = 0;
};

} // namespace kest
