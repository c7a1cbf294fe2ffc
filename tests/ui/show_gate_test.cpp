// A screen the manager opens is not drawn before its components have started: the first frame drawn
// shows what its Start (and the Starts of what it made) wrote, never the template's text.
#include <map>

#include "engine/core/game.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "ui/ui_show_gate.h"
#include "ui_mgr_fixture.h"

namespace kut
{

namespace
{

/// Opens a screen from its Update, as the game's flow does (a state change inside a frame).
class OpenInUpdate : public ke::Component
{
public:
    ZevBasic::UI::UIMgr* mgr = nullptr;
    std::string path;
    bool withItem = false;
    bool opened = false;
    void Update() override
    {
        if (opened) return;
        opened = true;
        if (auto* s = mgr->CreateUIByPath<TestFillScreen>(path, true)) s->withItem = withItem;
    }
};

class ShowGateTest : public UiMgrTest
{
protected:
    /// Runs one frame and returns the texts it drew under the screen "Fill(Clone)" (path -> text) and,
    /// in `images`, how many images it drew there.
    std::map<std::string, std::string> Frame(int& images)
    {
        ke::RenderSystem& rs = h.game().Service<ke::RenderSystem>();
        rs.SetFrameWanted(true);
        rs.SetRecording(true);
        h.RunFrames(1);
        std::map<std::string, std::string> texts;
        images = 0;
        for (const ke::DrawRecord& r : rs.frame().records())
        {
            if (r.path.find("Fill(Clone)") == std::string::npos) continue;
            if (r.kind == "text") texts[r.path.substr(r.path.find("Fill(Clone)"))] = r.sprite;
            if (r.kind == "image") ++images;
        }
        return texts;
    }
    void OpenDuringTheNextFrame(bool withItem)
    {
        auto* opener = h.scene().CreateObject("Opener")->AddComponent<OpenInUpdate>();
        opener->mgr = mgr.get();
        opener->path = kFill;
        opener->withItem = withItem;
    }
};

using Texts = std::map<std::string, std::string>;

TEST_F(ShowGateTest, AScreenIsFirstDrawnFilledByItsStart)
{
    Build();
    h.RunFrames(1);
    OpenDuringTheNextFrame(false);
    int images = 0;
    EXPECT_EQ(Frame(images), Texts{}) << "the frame that opened it drew the template's text";
    EXPECT_EQ(images, 0) << "the frame that opened it drew the unfilled panel";
    ASSERT_NE(mgr->GetUIByPath(kFill), nullptr);
    EXPECT_EQ(Frame(images), (Texts{{"Fill(Clone)/Label", "FILLED fill"}}));
    EXPECT_EQ(images, 1);
    EXPECT_FALSE(mgr->GetUIByPath(kFill)->GetComponent<ZevBasic::UI::UIShowGate>()->holding());
}

TEST_F(ShowGateTest, AScreenWaitsForTheStartsOfWhatItMadeInItsFirstFrame)
{
    Build();
    h.RunFrames(1);
    OpenDuringTheNextFrame(true);
    int images = 0;
    EXPECT_EQ(Frame(images), Texts{});
    // Its Start ran, and its first Update made an item that has not started yet.
    EXPECT_EQ(Frame(images), Texts{}) << "drawn before the item it made had started";
    EXPECT_EQ(images, 0);
    EXPECT_EQ(Frame(images), (Texts{{"Fill(Clone)/Label", "FILLED fill"}, {"Fill(Clone)/Item", "ITEM"}}));
}

TEST_F(ShowGateTest, AHeldScreenStillTakesTouchesAndLaysOut)
{
    Build();
    auto* screen = mgr->CreateUIByPath<TestFillScreen>(kFill, true);
    ASSERT_NE(screen, nullptr);
    auto* gate = screen->GetComponent<ZevBasic::UI::UIShowGate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->holding());
    ke::UiSystem& uis = h.game().Service<ke::UiSystem>();
    uis.UpdateLayout();
    ke::Vec2 centre = uis.ElementToScreen(screen->transform()).Apply({0, 0});
    ke::GameObject* hit = uis.Raycast(centre);
    ASSERT_NE(hit, nullptr) << "held screens keep their raycasts";
    EXPECT_NE(hit->transform()->Path().find("Fill(Clone)"), std::string::npos) << hit->transform()->Path();
    h.RunFrames(1);
    EXPECT_FALSE(gate->holding());
}

TEST_F(ShowGateTest, APooledScreenShownAgainIsHeldUntilItsFrameEnds)
{
    Build();
    ke::GameObject* go = mgr->CreateUIByPath(kPooled, true);
    ASSERT_NE(go, nullptr);
    h.RunFrames(2);
    auto* gate = go->GetComponent<ZevBasic::UI::UIShowGate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->holding());
    mgr->CloseByPath(kPooled);
    ASSERT_EQ(mgr->CreateUIByPath(kPooled, true), go);
    EXPECT_TRUE(gate->holding());
    EXPECT_EQ(go->GetComponents<ZevBasic::UI::UIShowGate>().size(), 1u);
    h.RunFrames(1);
    EXPECT_FALSE(gate->holding());
}

} // namespace

} // namespace kut
