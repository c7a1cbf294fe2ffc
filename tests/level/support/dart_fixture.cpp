/*
 * Starts dart levels, finds their live objects and turns an angle into a drag on the dart screen.
 * The accessors form a chain from the current logic to the task manager and on to the hero or the
 * dart, and each looks its object up afresh and passes a null on. CanThrow builds on the screen
 * lookup, and the wait for an aim polls it, so it may be called while a level is still loading.
 */
#include "dart_fixture.h"

#include <cmath>

#include "game/start_level.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "input/ui_mouse_ctrl_fb.h"
#include "level/game_logic_fb.h"
#include "tasks/kest_task_mgr_fb.h"
#include "ui/hud/ui_hall_fb.h"

namespace klt
{

void DartTest::StartDart(int number)
{
    std::string why;
    // An ASSERT leaves only this function, so StartDartAndAim still goes on to wait after a failed
    // start; the null checks in the accessors make that harmless.
    ASSERT_TRUE(kest::StartLevel(kest::GameMode::FBmode, number, why)) << why;
    ASSERT_EQ(gm().gameStatus(), kest::GameStatus::Loading_FB);
    ASSERT_NE(mgrFB(), nullptr) << "dart level " << number << " has no task manager";
}

void DartTest::StartDartAndAim(int number)
{
    StartDart(number);
    ASSERT_TRUE(AwaitAim(6)) << "the dart screen did not open";
}

kest::GameLogic_FB* DartTest::logicFB()
{
    return kest::GameLogic_FB::Current();
}

kest::KestTaskMgr_FB* DartTest::mgrFB()
{
    kest::GameLogic_FB* l = logicFB();
    return l ? l->KestTaskMgr_FB.Get() : nullptr;
}

kest::KestPlayer_FB* DartTest::heroFB()
{
    kest::KestTaskMgr_FB* m = mgrFB();
    return m ? m->player_FB.Get() : nullptr;
}

kest::KestPlayerFB_FB* DartTest::flying()
{
    kest::KestTaskMgr_FB* m = mgrFB();
    return m ? m->playerFB_FB.Get() : nullptr;
}

kest::UIMouseCtrl_FB* DartTest::dartScreen()
{
    auto* base = gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl_FB) : nullptr;
    // A screen that is not there stays null through the cast, and one of another type becomes
    // null.
    return dynamic_cast<kest::UIMouseCtrl_FB*>(base);
}

kest::UIHall_FB* DartTest::hudFB()
{
    auto* base = gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::hero_paths::UIHall_FB) : nullptr;
    return dynamic_cast<kest::UIHall_FB*>(base);
}

bool DartTest::CanThrow()
{
    kest::UIMouseCtrl_FB* s = dartScreen();
    if (!s || gm().gameStatus() != kest::GameStatus::Play_FB) return false;
    // The first child of the screen is the drag area, and it counts only if all its parents are
    // active too.
    ke::Transform* area = s->transform()->GetChild(0);
    return area && area->gameObject()->activeInHierarchy() && s->started();
}

void DartTest::ThrowAt(float degrees, float length, double seconds)
{
    // For 36 degrees and length 200 the finger moves from (540, 900) to about (378, 782), which is
    // down-left by the cosine and sine parts.
    const float r = degrees * 3.14159265f / 180;
    const ke::Vec2 from{540, 900};
    // The dart flies along the pull: from the finger back to where the drag began.
    ui.Drag(from, {from.x - std::cos(r) * length, from.y - std::sin(r) * length}, seconds);
}

} // namespace klt
