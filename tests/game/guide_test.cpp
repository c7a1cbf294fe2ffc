// The guide check of the play states and the guide text markup.
#include "data/stored.h"
#include "game/guide_text.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameMode;
using kest::GameStatus;

TEST(GuideTextTest, BracketsShowRed)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a[b]c", "a<color=#FF0000>b</color>c"},
        {"Drag [back] and let [go]", "Drag <color=#FF0000>back</color> and let <color=#FF0000>go</color>"},
        {"[x]", "<color=#FF0000>x</color>"},
        {"plain words", "plain words"},
        {"", ""},
        {"x", "x"},
        {"[", "["},                               // one character stays as it is
        {"\xC3\xA9", "\xC3\xA9"},                 // so does one non-ASCII character
        {"a]b", "a]b"},                           // no "[": the first piece alone
        {"[open", "<color=#FF0000>open</color>"}, // never closed: the rest of its piece
        {"a[b]c]d", "a<color=#FF0000>b</color>c"},
    };
    for (const Case& c : cases) EXPECT_EQ(kest::FormatGuideText(c.in), c.out) << "in: " << c.in;
}

TEST_F(GameTest, GuideShowsOnceAtItsLevel)
{
    Boot();
    EnterMainLevel(1);
    gm().SwitchToGameStatus(GameStatus::Play);
    EXPECT_EQ(flow(), (std::vector<std::string>{"open guide"}));
    auto* guide = dynamic_cast<FixtureGuid*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIGuid));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->text->text, "Drag <color=#FF0000>back</color> and let <color=#FF0000>go</color>");
    ASSERT_TRUE(guide->image->sprite);
    EXPECT_EQ(guide->image->sprite.path(), "Assets/Tests/Game/Guide.sprite");
    EXPECT_TRUE(kest::GetStoredBool("GameTestGuide_Main2", false));
    EXPECT_FALSE(kest::GetStoredBool("GameTestGuide_Main2b", false)); // one guide per entry

    // A replay enters the play state again: the next guide of the level, then none.
    ASSERT_TRUE(ui.Click("Close"));
    gm().ResetGame();
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::Play);
    EXPECT_EQ(flow(), (std::vector<std::string>{"open guide"}));
    EXPECT_EQ(dynamic_cast<FixtureGuid*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIGuid))->text->text,
              "Second guide of level 2");
    gm().ResetGame();
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::Play);
    EXPECT_TRUE(flow().empty());
}

TEST_F(GameTest, GuideFollowsTheModesLevel)
{
    Boot();
    EnterMainLevel(0);
    gm().SwitchToGameStatus(GameStatus::Play);
    EXPECT_TRUE(flow().empty()); // no main guide at level 1

    gm().gameMode = GameMode::FBmode;
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::Play_FB);
    EXPECT_EQ(flow(), (std::vector<std::string>{"open guide"}));
    EXPECT_EQ(dynamic_cast<FixtureGuid*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIGuid))->text->text,
              "a<color=#FF0000>b</color>c");
    EXPECT_FALSE(dynamic_cast<FixtureGuid*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIGuid))->image->sprite);
}

TEST_F(GameTest, GuideWithoutItsScreenStaysToBeShown)
{
    RemoveAsset(kest::ui_paths::UIGuid);
    Boot();
    EnterMainLevel(1);
    gm().SwitchToGameStatus(GameStatus::Play);
    EXPECT_EQ(gm().gameStatus(), GameStatus::Play);
    EXPECT_FALSE(kest::GetStoredBool("GameTestGuide_Main2", false));
}

} // namespace kgt
