// ScreensTest: the real game booted to the hall over a scratch copy of the shipped assets, overlaid by
// tests/ui/screens/assets (30 main levels in two chapters of 15, three dart levels — the first three
// shipped ones —, no knife level, a guide at level 16). Over-screen tests finish a "scored" main level: a
// stand-in logic that builds nothing and reports a won or lost result, so the controller reaches OverLoading
// without a real level.
#pragma once

#include <string>
#include <vector>

#include "interfaces/level_logic.h"
#include "level_fixture.h"
#include "ui/screens/ui_guid.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over.h"
#include "ui/screens/ui_simple_msg.h"
#include "ui/screens/ui_task.h"

namespace kst
{

/// A main-mode level logic without a level: it reports `result`.
class ScoredLevel : public kest::IGameLogic
{
public:
    kest::MainLevelResult result;
    void OnEnter(ke::AssetLoader&) override {}
    void CreatTask(kest::TaskStruct&) override {}
    kest::MainLevelResult LevelResult() const override { return result; }
    ke::GameObject* TaskMgrObject() const override { return nullptr; }
    ke::GameObject* HeroObject() const override { return nullptr; }
    void StartCountTime() override {}
    void ReCreatTask() override {}
    void OnCoinPicked() override {}
    void OnExit() override {}
};

class ScreensTest : public klt::LevelTest
{
protected:
    ScreensTest();

    /// The open screen of `path` as a T, or null.
    template <class T>
    T* Screen(const char* path)
    {
        auto* base = gm().UIMgr ? gm().UIMgr->GetUIByPath(path) : nullptr;
        return dynamic_cast<T*>(base);
    }
    kest::UIHall_Real* hall();
    kest::UIOver* over();
    kest::UITask* task();
    kest::UISimpleMsg* toasts();

    /// Ends main level `index` (0-based) with the furthest level at `biggest`, as a win or a loss,
    /// through OverLoading: the over screen opens (its start runs on the next frame).
    /// With `overFirst` false another screen may come first (the effect trial).
    void FinishScoredLevel(bool won, int index, int biggest, bool overFirst = true);
    /// Seconds of game frames.
    void Run(double seconds) { h.RunSeconds(seconds); }
    /// Whether the object at `path` (from a root or the end of a path) is active.
    bool Active(const std::string& path) { return ui.IsActive(path); }

    /// Every EndLevel (107) and EndLevel_ChangeMode (10700) payload sent, in order ("lose", "win",
    /// "mode 1").
    std::vector<std::string> endEvents;
};

} // namespace kst
