// Level tables: TaskCfg (main mode), TaskCfg_FB (darts), TaskCfg_YWD (teleport knife). A row names the
// level template and a few settings; the table keeps the mode's progress in the device store.
//
// Level numbers shown to the player are 1-based; indexes are 0-based (number = index + 1). Every stored
// index reads clamped into its table, so a table that shrank between versions never sends a reader
// past its end; an empty table reads index 0 and has no current row.
#pragma once

#include <string>
#include <vector>

#include "data/game_enums.h"
#include "engine/assets/fields.h"

namespace kest
{

/// What every level row has. The stored properties live in the device store under the row's key.
struct TaskRow
{
    std::string key;      ///< unique; stores the stars and suffixes the other flags
    std::string TaskPath; ///< resource path of the level's object template
    bool hasKey = false;  ///< the level's last enemy drops a chest key
    TransitionKest PlayerIn = TransitionKest::Smoke;
    TransitionKest PlayerOut = TransitionKest::Smoke;

    /// Stars earned, 0 to 3 (stored under `key`, default 0).
    int startCount() const;
    void SetStartCount(int stars);
    /// The level's chest key was taken ("isKeyOut" + key).
    bool isKeyOut() const;
    void SetIsKeyOut(bool v);
    /// The level's kills were added to the count reward ("isEnemyCounted" + key).
    bool isEnemyCounted() const;
    void SetIsEnemyCounted(bool v);
    /// The level already offered an effect trial ("isWeaponEffectTryed" + key).
    bool isWeaponEffectTryed() const;
    void SetIsWeaponEffectTryed(bool v);
};

/// A main-mode level.
struct TaskStruct : TaskRow
{
    int countTime = 0; ///< level time in seconds

    static void Fields(ke::StructFields<TaskStruct>& f);
};

/// A dart-mode level.
struct TaskStruct_FB : TaskRow
{
    int FB_Timice = 3; ///< darts the hero may throw

    static void Fields(ke::StructFields<TaskStruct_FB>& f);
};

/// A teleport-knife level.
struct TaskStruct_YWD : TaskRow
{
    int YWD_Timice = 3; ///< knives the hero may throw

    static void Fields(ke::StructFields<TaskStruct_YWD>& f);
};

/// What the main-mode star rule reads from the level that just ended.
struct MainLevelResult
{
    bool isCoinLevel = false; ///< a level without enemies, scored by the gold left
    int coinNum = 0;          ///< gold items in the level when it was created
    int coinStill = 0;        ///< gold items still in the level
    bool enemiesLeft = false; ///< enemies remain in the task manager's list (the level was lost)
    int PlayTimice = 1;       ///< the level logic's count: 1 at creation, -1 per launch
    int kills = 0;            ///< kills counted for the count reward in this level
};

/// Values of GetTaskStatus.
inline constexpr int kTaskOpen = 0;
inline constexpr int kTaskCurrent = 1;
inline constexpr int kTaskLocked = 2;

/// The main-mode level table.
struct TaskCfg
{
    int biggestLevel = 0;   ///< last value read or written through BiggestLevel()
    int PlayTimices = 0;    ///< not used by the game
    float curCountTime = 0; ///< seconds left on the level timer; not stored
    int curStarCount = 0;   ///< stars of the level just finished; not stored
    /// The level in play, from its loading until the next level loads (not stored): a win moves the
    /// current index on at once, so what is shown of the finished level reads these. -1: none yet.
    int playedIndex = -1;
    int playedBiggest = 0; ///< the highest level reached when the level in play loaded
    std::vector<TaskStruct> taskStructs;

    /// Highest level index reached ("BiggestLevel"), clamped into the table; also copied into
    /// `biggestLevel`.
    int BiggestLevel();
    void SetBiggestLevel(int v);
    /// Current level index ("CurrentTaskIndex"), clamped into the table.
    int CurrentTaskIndex() const;
    /// Stores `v` clamped to the last row, raising the highest level when `v` passes it.
    void SetCurrentTaskIndex(int v);
    /// The row at the current index; null for an empty table.
    TaskStruct* GetCurrentTaskCfg();
    /// The index and row of the level in play (the current ones before any level loaded).
    int PlayedTaskIndex() const;
    TaskStruct* GetPlayedTaskCfg();
    /// Marks the current level as the one in play (its loading).
    void MarkPlayed();
    /// Computes `curStarCount` for the level just finished and returns it (not clamped: 0 or less
    /// means lost).
    int SetCurrentStarCount(const MainLevelResult& r);
    /// kTaskCurrent for the current index, kTaskLocked above the highest level reached, else kTaskOpen.
    int GetTaskStatus(int index);

    static void Fields(ke::StructFields<TaskCfg>& f);
};

/// The dart-mode level table.
struct TaskCfg_FB
{
    int biggestLevel = 0;
    int curStarCount_FB = 0;
    std::vector<TaskStruct_FB> taskStructs_FB;
    bool realLastLevel_FB = false; ///< the last index set went past the table's end; not stored
    /// The level in play, from its loading until the next level loads (not stored): a win moves the
    /// current index on at once. -1: none yet.
    int playedIndex = -1;

    int BiggestLevel_FB();
    void SetBiggestLevel_FB(int v);
    int CurrentTaskIndex_FB() const;
    /// As TaskCfg's, and sets `realLastLevel_FB` when `v` is past the last row.
    void SetCurrentTaskIndex_FB(int v);
    TaskStruct_FB* GetCurrentTaskCfg_FB();
    /// The index and row of the level in play (the current ones before any level loaded).
    int PlayedTaskIndex_FB() const;
    TaskStruct_FB* GetPlayedTaskCfg_FB();
    /// Marks the current level as the one in play (its loading).
    void MarkPlayed_FB();
    /// 0 when enemies remain, else 1 + the darts left clamped to 0..2; stored in `curStarCount_FB`.
    int SetCurrentStarCount_FB(bool enemiesLeft, int dartsLeft);
    int GetTaskStatus(int index);

    static void Fields(ke::StructFields<TaskCfg_FB>& f);
};

/// The teleport-knife level table.
struct TaskCfg_YWD
{
    int biggestLevel = 0;
    int curStarCount_YWD = 0;
    std::vector<TaskStruct_YWD> taskStructs_YWD;
    bool realLastLevel_YWD = false;
    /// The level in play, from its loading until the next level loads (not stored): a win moves the
    /// current index on at once. -1: none yet.
    int playedIndex = -1;

    int BiggestLevel_YWD();
    void SetBiggestLevel_YWD(int v);
    int CurrentTaskIndex_YWD() const;
    void SetCurrentTaskIndex_YWD(int v);
    TaskStruct_YWD* GetCurrentTaskCfg_YWD();
    /// The index and row of the level in play (the current ones before any level loaded).
    int PlayedTaskIndex_YWD() const;
    TaskStruct_YWD* GetPlayedTaskCfg_YWD();
    /// Marks the current level as the one in play (its loading).
    void MarkPlayed_YWD();
    int GetTaskStatus(int index);
    /// 0 when enemies remain, else 1 + the knives left clamped to 0..2.
    int SetCurrentStarCount_YWD(bool enemiesLeft, int knivesLeft);

    static void Fields(ke::StructFields<TaskCfg_YWD>& f);
};

} // namespace kest
