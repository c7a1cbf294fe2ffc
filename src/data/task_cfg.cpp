/*
 * Keeps the progress of three level tables in the device store: the current and highest level
 * index per mode, and the stars and flags per row. The tables share the helpers in the unnamed
 * namespace and pass them their own key pair. Index reads go through ReadIndex, which clamps to
 * the table's present size; setting a current index goes through StoreCurrent, which may raise the
 * highest one. MarkPlayed and its two counterparts must run when a level loads, before the index
 * moves on, or the played getters name another level.
 */
#include "data/task_cfg.h"

#include <algorithm>

#include "data/stored.h"
#include "data/stored_keys.h"

namespace kest
{

// [SECTION] Rows

int TaskRow::startCount() const
{
    return GetStoredInt(key, 0);
}
void TaskRow::SetStartCount(int stars)
{
    SetStoredInt(key, stars);
}
bool TaskRow::isKeyOut() const
{
    return GetStoredBool(keys::Prefixed(keys::IsKeyOutPrefix, key), false);
}
void TaskRow::SetIsKeyOut(bool v)
{
    SetStoredBool(keys::Prefixed(keys::IsKeyOutPrefix, key), v);
}
bool TaskRow::isEnemyCounted() const
{
    return GetStoredBool(keys::Prefixed(keys::IsEnemyCountedPrefix, key), false);
}
void TaskRow::SetIsEnemyCounted(bool v)
{
    SetStoredBool(keys::Prefixed(keys::IsEnemyCountedPrefix, key), v);
}
bool TaskRow::isWeaponEffectTryed() const
{
    return GetStoredBool(keys::Prefixed(keys::IsWeaponEffectTryedPrefix, key), false);
}
void TaskRow::SetIsWeaponEffectTryed(bool v)
{
    SetStoredBool(keys::Prefixed(keys::IsWeaponEffectTryedPrefix, key), v);
}

// Adds the fields the three row types share. A pointer to a TaskRow member keeps the base as its
// class, so each is cast to a member of S, the type the field list is built for.
template <class S>
static void AddRowFields(ke::StructFields<S>& f)
{
    f.Add("key", static_cast<std::string S::*>(&TaskRow::key))
        .Add("TaskPath", static_cast<std::string S::*>(&TaskRow::TaskPath))
        .Add("hasKey", static_cast<bool S::*>(&TaskRow::hasKey))
        .Add("PlayerIn", static_cast<TransitionKest S::*>(&TaskRow::PlayerIn))
        .Add("PlayerOut", static_cast<TransitionKest S::*>(&TaskRow::PlayerOut));
}

void TaskStruct::Fields(ke::StructFields<TaskStruct>& f)
{
    AddRowFields(f);
    f.Add("countTime", &TaskStruct::countTime);
}

void TaskStruct_FB::Fields(ke::StructFields<TaskStruct_FB>& f)
{
    AddRowFields(f);
    f.Add("FB_Timice", &TaskStruct_FB::FB_Timice);
}

void TaskStruct_YWD::Fields(ke::StructFields<TaskStruct_YWD>& f)
{
    AddRowFields(f);
    f.Add("YWD_Timice", &TaskStruct_YWD::YWD_Timice);
}

// [SECTION] Shared rules of the three tables

namespace
{

struct LevelKeys
{
    std::string_view current;
    std::string_view biggest;
};

int ReadIndex(std::string_view key, size_t rows)
{
    return ClampIndex(GetStoredInt(key, 0), rows);
}

/// Stores `v` (already clamped) as the current index, raising the highest level first when needed.
void StoreCurrent(const LevelKeys& k, int v, size_t rows)
{
    StoreBatch(
        [&]
        {
            // Moving back leaves the highest level alone: with 7 stored as highest, setting 3
            // writes only the current index, while 8 writes both.
            if (ReadIndex(k.biggest, rows) < v) SetStoredInt(k.biggest, v);
            SetStoredInt(k.current, v);
        });
}

/// Sets the index of a dart or knife table; returns whether `v` went past the last row.
bool SetIndexPastEnd(const LevelKeys& k, int v, size_t rows)
{
    // The sign is tested first because a negative value cast to size_t turns into a huge one. With
    // 10 rows, 10 returns true and stores 9; -1 returns false and stores 0.
    const bool past = v >= 0 && size_t(v) >= rows;
    StoreCurrent(k, ClampIndex(v, rows), rows);
    return past;
}

int TaskStatus(int index, int current, int biggest)
{
    // Tested first, so the current level reads as current even if the stored highest index is
    // below it.
    if (index == current) return kTaskCurrent;
    if (index > biggest) return kTaskLocked;
    return kTaskOpen;
}

/// 1 + the weapons left (0..2) for a win, 0 for a loss.
int CountedStars(bool enemiesLeft, int left)
{
    // No weapon left gives 1, one gives 2, and 5 is clamped to 2 and gives 3.
    return enemiesLeft ? 0 : 1 + std::clamp(left, 0, 2);
}

template <class Row>
Row* RowAt(std::vector<Row>& rows, int index)
{
    // The pointer refers into the vector and is valid only until its rows are reallocated. An
    // empty table gives null, since index 0 is already out of range.
    return index >= 0 && size_t(index) < rows.size() ? &rows[size_t(index)] : nullptr;
}

constexpr LevelKeys kMain{keys::CurrentTaskIndex, keys::BiggestLevel};
constexpr LevelKeys kFB{keys::CurrentTaskIndex_FB, keys::BiggestLevel_FB};
constexpr LevelKeys kYWD{keys::CurrentTaskIndex_YWD, keys::BiggestLevel_YWD};

} // namespace

// [SECTION] TaskCfg

int TaskCfg::BiggestLevel()
{
    biggestLevel = ReadIndex(kMain.biggest, taskStructs.size());
    return biggestLevel;
}
void TaskCfg::SetBiggestLevel(int v)
{
    // Unlike StoreCurrent, this writes a lower value too, and it leaves the current index as it
    // is.
    biggestLevel = ClampIndex(v, taskStructs.size());
    SetStoredInt(kMain.biggest, biggestLevel);
}
int TaskCfg::CurrentTaskIndex() const
{
    return ReadIndex(kMain.current, taskStructs.size());
}
void TaskCfg::SetCurrentTaskIndex(int v)
{
    StoreCurrent(kMain, ClampIndex(v, taskStructs.size()), taskStructs.size());
}
TaskStruct* TaskCfg::GetCurrentTaskCfg()
{
    return RowAt(taskStructs, CurrentTaskIndex());
}
int TaskCfg::PlayedTaskIndex() const
{
    return playedIndex >= 0 ? ClampIndex(playedIndex, taskStructs.size()) : CurrentTaskIndex();
}
TaskStruct* TaskCfg::GetPlayedTaskCfg()
{
    return RowAt(taskStructs, PlayedTaskIndex());
}
void TaskCfg::MarkPlayed()
{
    // PlayedTaskIndex() leaves its fallback from here on, because a clamped index is at least 0.
    playedIndex = CurrentTaskIndex();
    playedBiggest = BiggestLevel();
}
int TaskCfg::SetCurrentStarCount(const MainLevelResult& r)
{
    if (r.isCoinLevel)
    {
        // Integer division rounds the limits down: with coinNum 10 they are 3 and 6, so 3 left
        // gives 3 stars, 6 gives 2 and 7 gives 1. With coinNum 0, nothing left gives 3.
        if (r.coinStill <= r.coinNum / 3)
            curStarCount = 3;
        else if (r.coinStill <= 2 * r.coinNum / 3)
            curStarCount = 2;
        else
            curStarCount = 1;
    }
    else
        curStarCount = r.enemiesLeft ? r.PlayTimice : r.PlayTimice + 1;
    return curStarCount;
}
int TaskCfg::GetTaskStatus(int index)
{
    // BiggestLevel() also refreshes the biggestLevel field, so this method cannot be const.
    return TaskStatus(index, CurrentTaskIndex(), BiggestLevel());
}
void TaskCfg::Fields(ke::StructFields<TaskCfg>& f)
{
    f.Add("PlayTimices", &TaskCfg::PlayTimices).Add("taskStructs", &TaskCfg::taskStructs);
}

// [SECTION] TaskCfg_FB

int TaskCfg_FB::BiggestLevel_FB()
{
    biggestLevel = ReadIndex(kFB.biggest, taskStructs_FB.size());
    return biggestLevel;
}
void TaskCfg_FB::SetBiggestLevel_FB(int v)
{
    biggestLevel = ClampIndex(v, taskStructs_FB.size());
    SetStoredInt(kFB.biggest, biggestLevel);
}
int TaskCfg_FB::CurrentTaskIndex_FB() const
{
    return ReadIndex(kFB.current, taskStructs_FB.size());
}
void TaskCfg_FB::SetCurrentTaskIndex_FB(int v)
{
    // The flag is rewritten on each call, so a later index inside the table clears it again.
    realLastLevel_FB = SetIndexPastEnd(kFB, v, taskStructs_FB.size());
}
TaskStruct_FB* TaskCfg_FB::GetCurrentTaskCfg_FB()
{
    return RowAt(taskStructs_FB, CurrentTaskIndex_FB());
}
int TaskCfg_FB::PlayedTaskIndex_FB() const
{
    // Clamped on reading too, so the index fits the table even if it has fewer rows than when the
    // level was marked.
    return playedIndex >= 0 ? ClampIndex(playedIndex, taskStructs_FB.size()) : CurrentTaskIndex_FB();
}
TaskStruct_FB* TaskCfg_FB::GetPlayedTaskCfg_FB()
{
    return RowAt(taskStructs_FB, PlayedTaskIndex_FB());
}
void TaskCfg_FB::MarkPlayed_FB()
{
    playedIndex = CurrentTaskIndex_FB();
}
int TaskCfg_FB::SetCurrentStarCount_FB(bool enemiesLeft, int dartsLeft)
{
    curStarCount_FB = CountedStars(enemiesLeft, dartsLeft);
    return curStarCount_FB;
}
int TaskCfg_FB::GetTaskStatus(int index)
{
    return TaskStatus(index, CurrentTaskIndex_FB(), BiggestLevel_FB());
}
void TaskCfg_FB::Fields(ke::StructFields<TaskCfg_FB>& f)
{
    f.Add("taskStructs_FB", &TaskCfg_FB::taskStructs_FB);
}

// [SECTION] TaskCfg_YWD

int TaskCfg_YWD::BiggestLevel_YWD()
{
    biggestLevel = ReadIndex(kYWD.biggest, taskStructs_YWD.size());
    return biggestLevel;
}
void TaskCfg_YWD::SetBiggestLevel_YWD(int v)
{
    biggestLevel = ClampIndex(v, taskStructs_YWD.size());
    SetStoredInt(kYWD.biggest, biggestLevel);
}
int TaskCfg_YWD::CurrentTaskIndex_YWD() const
{
    return ReadIndex(kYWD.current, taskStructs_YWD.size());
}
void TaskCfg_YWD::SetCurrentTaskIndex_YWD(int v)
{
    realLastLevel_YWD = SetIndexPastEnd(kYWD, v, taskStructs_YWD.size());
}
TaskStruct_YWD* TaskCfg_YWD::GetCurrentTaskCfg_YWD()
{
    return RowAt(taskStructs_YWD, CurrentTaskIndex_YWD());
}
int TaskCfg_YWD::PlayedTaskIndex_YWD() const
{
    return playedIndex >= 0 ? ClampIndex(playedIndex, taskStructs_YWD.size()) : CurrentTaskIndex_YWD();
}
TaskStruct_YWD* TaskCfg_YWD::GetPlayedTaskCfg_YWD()
{
    return RowAt(taskStructs_YWD, PlayedTaskIndex_YWD());
}
void TaskCfg_YWD::MarkPlayed_YWD()
{
    playedIndex = CurrentTaskIndex_YWD();
}
int TaskCfg_YWD::SetCurrentStarCount_YWD(bool enemiesLeft, int knivesLeft)
{
    curStarCount_YWD = CountedStars(enemiesLeft, knivesLeft);
    return curStarCount_YWD;
}
int TaskCfg_YWD::GetTaskStatus(int index)
{
    // With current 4 and highest 6, index 4 is current, 5 is open and 7 is locked.
    return TaskStatus(index, CurrentTaskIndex_YWD(), BiggestLevel_YWD());
}
void TaskCfg_YWD::Fields(ke::StructFields<TaskCfg_YWD>& f)
{
    f.Add("taskStructs_YWD", &TaskCfg_YWD::taskStructs_YWD);
}

} // namespace kest
