// The chest room over the real room and screen: keys, chests opened through the hit test, the one roll
// for the featured prize, the video that opens the rest, leaving, the prize queue.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "hero/kest_player.h"
#include "screens_fixture.h"
#include "tasks/kest_task_reward.h"
#include "ui/screens/ui_reward.h"

namespace kst
{
namespace
{

using kest::GameStatus;

class RewardTest : public ScreensTest
{
protected:
    void SetUp() override { Boot(); }
    /// Enters the chest room from the hall and lets the screen start.
    void EnterRoom()
    {
        gm().SwitchToGameStatus(GameStatus::Reward);
        ASSERT_EQ(gm().gameStatus(), GameStatus::Reward);
        Run(0.1);
        ASSERT_NE(reward(), nullptr);
    }
    kest::UIReward* reward() { return Screen<kest::UIReward>(kest::ui_paths::UIReward); }
    int Gold() { return gm().tables.userCfg.Gold(); }
};

TEST_F(RewardTest, Pictures)
{
    EnterRoom();
    Run(1.5);
    ui.Screenshot("/tmp/rw/room_before.png");
    ASSERT_TRUE(ui.Click("Chest4"));
    Run(1.0);
    ui.Screenshot("/tmp/rw/room_during.png");
    ASSERT_TRUE(ui.Click("Chest0"));
    ASSERT_TRUE(ui.Click("Chest8"));
    Run(5);
    ui.Screenshot("/tmp/rw/room_after.png");
    for (const ke::LogRecord& r : h.log().records()) ADD_FAILURE() << r.text;
}

} // namespace
} // namespace kst
