/*
 * Starts knife levels, reaches their live objects and gets a weapon offer out of the way. The
 * lookups run from the current logic through the task manager to the hero, and from her to the
 * knife, with a null handed on at each link. CanThrow decides whether a drag would be taken;
 * starting a level and declining an offer both end by waiting for it, so a test can pull as soon
 * as either has succeeded.
 */
#include "knife_fixture.h"

#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "game/start_level.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "input/ui_mouse_ctrl_ywd.h"
#include "interfaces/flow_screens.h"
#include "level/game_logic_ywd.h"
#include "tasks/kest_task_mgr_ywd.h"
#include "ui/hud/ui_hall_ywd.h"
#include "ui/ui_mgr.h"

namespace klt
{

void KnifeTest::StartKnife(int number)
{
    std::string why;
    ASSERT_TRUE(kest::StartLevel(kest::GameMode::YWDmode, number, why)) << why;
    // The start leaves the game in its loading state; it reaches play only as frames run, which is
    // what StartKnifeAndAim waits for.
    ASSERT_EQ(gm().gameStatus(), kest::GameStatus::Loading_YWD);
    ASSERT_NE(mgrYWD(), nullptr) << "knife level " << number << " has no task manager";
}

void KnifeTest::StartKnifeAndAim(int number)
{
    StartKnife(number);
    ASSERT_TRUE(AwaitAim(6)) << "the knife screen did not open";
}

void KnifeTest::DeclineOffer()
{
    // The offer is looked up by path on each call, so no pointer to a screen that has since closed
    // is kept.
    const auto offer = [this]
    { return gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::ui_paths::UIWeaponSolder) : nullptr; };
    ASSERT_TRUE(RunUntil([&offer] { return offer() != nullptr; }, 2)) << "no weapon offer opened";
    h.RunSeconds(0.1); // the offer opens with its buttons live a moment later
    ASSERT_TRUE(ui.Click("No"));
    // The offer must be gone before the wait for an aim, or a drag could still land on it instead
    // of the knife screen.
    ASSERT_TRUE(RunUntil([&offer] { return offer() == nullptr; }, 2)) << "the offer stayed open";
    ASSERT_TRUE(AwaitAim(3)) << "the knife screen did not take a drag after the offer";
}

kest::GameLogic_YWD* KnifeTest::logicYWD()
{
    return kest::GameLogic_YWD::Current();
}

kest::KestTaskMgr_YWD* KnifeTest::mgrYWD()
{
    kest::GameLogic_YWD* l = logicYWD();
    return l ? l->KestTaskMgr_YWD.Get() : nullptr;
}

kest::KestPlayer_YWD* KnifeTest::heroYWD()
{
    kest::KestTaskMgr_YWD* m = mgrYWD();
    return m ? m->player_YWD.Get() : nullptr;
}

// The knife is reached through the hero, not the manager, so it is null whenever she is.
kest::KestPlayerYWD_YWD* KnifeTest::knife()
{
    kest::KestPlayer_YWD* hero = heroYWD();
    return hero ? hero->YWD.Get() : nullptr;
}

// Finds enemy `i` by the ending of its object name, so the number stays valid after others die.
// The underscore is part of the match: 1 finds a name ending in "_1" but not one ending in "_11".
kest::KestEnemy_YWD* KnifeTest::enemy(int i)
{
    kest::KestTaskMgr_YWD* m = mgrYWD();
    if (!m) return nullptr;
    // By name: the list loses an enemy when it dies.
    for (kest::KestEnemy_YWD* e : m->GetComponentsInChildren<kest::KestEnemy_YWD>(true))
        if (e->gameObject()->name().ends_with("_" + std::to_string(i))) return e;
    return nullptr;
}

// Unlike enemy(), this takes a position in the manager's current list; an index past its end gives
// null.
kest::KestEnemyGuard_YWD* KnifeTest::guard(int i)
{
    kest::KestTaskMgr_YWD* m = mgrYWD();
    if (!m || i >= int(m->kestEnemyGuardList_YWD.size())) return nullptr;
    return m->kestEnemyGuardList_YWD[size_t(i)].Get();
}

kest::UIMouseCtrl_YWD* KnifeTest::knifeScreen()
{
    auto* base = gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl_YWD) : nullptr;
    return dynamic_cast<kest::UIMouseCtrl_YWD*>(base);
}

kest::UIHall_YWD* KnifeTest::hudYWD()
{
    auto* base = gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::hero_paths::UIHall_YWD) : nullptr;
    return dynamic_cast<kest::UIHall_YWD*>(base);
}

bool KnifeTest::CanThrow()
{
    kest::UIMouseCtrl_YWD* s = knifeScreen();
    // The status check comes on top of the screen check because the screen can exist while the
    // game is not in Play_YWD.
    if (!s || gm().gameStatus() != kest::GameStatus::Play_YWD) return false;
    ke::Transform* area = s->transform()->GetChild(0);
    return area && area->gameObject()->activeInHierarchy() && s->started();
}

} // namespace klt
