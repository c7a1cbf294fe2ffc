// CusUIBase wiring: the close button and the named buttons, each with the click sound.
#include "engine/core/game.h"
#include "framework/audio/audio_const.h"
#include "ui_mgr_fixture.h"

namespace kut
{

/// Players that hold the click sound and sound now.
static int ClicksSounding(ZevBasic::Common::AudioMgr* audio)
{
    int n = 0;
    for (auto& p : audio->players())
        if (p->clipName == ZevBasic::Common::AudioConst::BtnClick && p->IsPlay()) ++n;
    return n;
}

TEST_F(UiMgrTest, CloseButtonClicksAndCloses)
{
    Build();
    ke::Ref<ke::GameObject> screen = mgr->CreateUIByPath(kButtons, true);
    h.RunFrames(1);
    ASSERT_TRUE(ui.Click("BtnClose"));
    EXPECT_FALSE(screen);
    EXPECT_TRUE(mgr->openScreens().empty());
    EXPECT_EQ(ClicksSounding(audio), 1);
    EXPECT_TRUE(log().empty()); // the close button is no named button
}

TEST_F(UiMgrTest, NamedButtonsReportTheNameTheyHadWhenWired)
{
    Build();
    mgr->CreateUIByPath(kButtons, true);
    h.RunFrames(1);
    ASSERT_TRUE(ui.Click("BtnA"));
    EXPECT_EQ(ClicksSounding(audio), 1);
    h.scene().Find("BtnB")->SetName("Renamed");
    ASSERT_TRUE(ui.Click("Renamed"));
    EXPECT_EQ(log(), (std::vector<std::string>{"button BtnA", "button BtnB"}));
    EXPECT_EQ(ClicksSounding(audio), 2); // the clicks overlap
    EXPECT_EQ(mgr->openScreens().size(), 1u);
}

} // namespace kut
