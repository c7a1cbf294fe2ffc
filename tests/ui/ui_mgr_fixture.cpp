/*
 * Test support for the UI manager: the screens report what happens to them by appending lines to a
 * ScreenLog held as a service of the current game instance, and tests read those lines back
 * through the fixture. Constructing the fixture registers the component types and points the game
 * at the test assets. Build then makes the scene root, the audio manager and the UI manager, in
 * that order.
 */
#include "ui_mgr_fixture.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace kut
{

void ScreenLog::Add(std::string line)
{
    ke::Game::Current()->Service<ScreenLog>().lines.push_back(std::move(line));
}

void TestOpenerScreen::OnClose()
{
    TestScreen::OnClose();
    // The base close runs first, so "close <tag>" is logged before anything the newly opened
    // screen logs.
    if (mgr) mgr->CreateUIByPath(openOnClose, true);
}

void TestButtonsScreen::OnButtonClickCallBack(const std::string& name, ke::Button* button)
{
    ScreenLog::Add("button " + name + (button ? "" : " (no button)"));
}

void TestFillScreen::Start()
{
    if (ke::Text* t = label.Get()) t->text = "FILLED " + tag;
}

void TestFillScreen::Update()
{
    if (!withItem || madeItem_) return;
    // Set before the child is made, so later Updates return early and one screen makes at most one
    // item.
    madeItem_ = true;
    ke::GameObject* item = scene().CreateObject("Item", transform());
    // This text stays until TestFillItem::Start replaces it, which lets a test tell whether the
    // child's Start has run.
    item->AddComponent<ke::Text>()->text = "EMPTY ITEM";
    item->AddComponent<TestFillItem>();
}

void TestFillItem::Start()
{
    if (auto* t = GetComponent<ke::Text>()) t->text = "ITEM";
}

void RegisterTestScreens()
{
    // The registry is global while a fixture is constructed for each test, so the registration is
    // held to once per process.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::RegisterRenderTypes();
                       ke::RegisterUiTypes();
                       ke::RegisterAudioTypes();
                       ZevBasic::UI::RegisterUiManagerTypes();
                       auto& r = ke::ComponentRegistry::Global();
                       r.Register<TestScreen>("TestScreen").Field("tag", &TestScreen::tag);
                       r.Register<TestWarningScreen>("TestWarningScreen").Inherit<TestScreen>();
                       r.Register<TestPooledScreen>("TestPooledScreen").Inherit<TestScreen>();
                       r.Register<TestDeepScreen>("TestDeepScreen").Inherit<TestScreen>();
                       r.Register<TestOpenerScreen>("TestOpenerScreen")
                           .Inherit<TestScreen>()
                           .Field("openOnClose", &TestOpenerScreen::openOnClose);
                       r.Register<TestButtonsScreen>("TestButtonsScreen").Inherit<ZevBasic::UI::CusUIBase>();
                       r.Register<TestFillScreen>("TestFillScreen")
                           .Field("tag", &TestFillScreen::tag)
                           .Field("label", &TestFillScreen::label)
                           .Field("withItem", &TestFillScreen::withItem);
                   });
}

UiMgrTest::UiMgrTest()
{
    RegisterTestScreens();
    h.game().SetService(std::make_unique<ke::AssetLoader>(KEST_UI_MGR_TEST_ASSETS));
}

void UiMgrTest::Build(bool withRoot)
{
    if (withRoot)
    {
        ke::InstantiateOptions keep;
        keep.keepName = true;
        // A failed ASSERT returns from Build at once, leaving `audio` and `mgr` null.
        ASSERT_NE(ke::InstantiatePath(kRoot, nullptr, keep), nullptr);
    }
    audio = ZevBasic::Common::AudioMgr::Create(sounds);
    mgr = std::make_unique<ZevBasic::UI::UIMgr>(h.game().Service<ke::AssetLoader>(), audio);
}

} // namespace kut
