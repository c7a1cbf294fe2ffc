// A headless instance with the scene's UI root ("Canvas" with "Main"), a UI manager over the test
// screens in tests/ui/assets, an audio manager over the shipped sounds, and test screens that write
// what happens to them into a per-instance log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_mgr.h"
#include "support/harness.h"
#include "support/ui_driver.h"
#include "ui/ui_base.h"
#include "ui/ui_mgr.h"

namespace kut
{

/// What the test screens did, in order (a service of the game instance).
struct ScreenLog
{
    std::vector<std::string> lines;
    static void Add(std::string line);
};

/// Logs "awake <tag>" and "close <tag>".
class TestScreen : public ZevBasic::UI::UIBase
{
public:
    std::string tag;
    void Awake() override { ScreenLog::Add("awake " + tag); }
    void OnClose() override
    {
        ScreenLog::Add("close " + tag);
        UIBase::OnClose();
    }
};

/// On the WarningUI layer.
class TestWarningScreen : public TestScreen
{
public:
    ZevBasic::UI::UIType GetUIType() const override { return ZevBasic::UI::UIType::WarningUI; }
};

/// Kept in the pool when closed.
class TestPooledScreen : public TestScreen
{
public:
    int CloseType() const override { return 1; }
};

/// A depth of its own (above its layer).
class TestDeepScreen : public TestScreen
{
public:
    int UIDepth() const override { return 150; }
};

/// Opens `openOnClose` when it closes.
class TestOpenerScreen : public TestScreen
{
public:
    std::string openOnClose;
    void OnClose() override;
};

/// Logs "button <name>" for each named button.
class TestButtonsScreen : public ZevBasic::UI::CusUIBase
{
public:
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;
};

/// Fills its text in Start: "FILLED <tag>". With `withItem` its first Update makes a child "Item" (text
/// "EMPTY ITEM") whose own Start fills it ("ITEM").
class TestFillScreen : public ZevBasic::UI::UIBase
{
public:
    std::string tag;
    ke::Ref<ke::Text> label;
    bool withItem = false;
    void Start() override;
    void Update() override;

private:
    bool madeItem_ = false;
};

/// Writes "ITEM" into the Text of its object in Start.
class TestFillItem : public ke::Component
{
public:
    void Start() override;
};

void RegisterTestScreens();

inline constexpr const char* kPlain = "Assets/Tests/UI/Plain.prefab";
inline constexpr const char* kWindow = "Assets/Tests/UI/Window.prefab";
inline constexpr const char* kWarning = "Assets/Tests/UI/Warning.prefab";
inline constexpr const char* kPooled = "Assets/Tests/UI/Pooled.prefab";
inline constexpr const char* kDeep = "Assets/Tests/UI/Deep.prefab";
inline constexpr const char* kOpener = "Assets/Tests/UI/Opener.prefab";
inline constexpr const char* kButtons = "Assets/Tests/UI/Buttons.prefab";
inline constexpr const char* kRoot = "Assets/Tests/UI/Root.prefab";
inline constexpr const char* kFill = "Assets/Tests/UI/Fill.prefab";

class UiMgrTest : public ::testing::Test
{
protected:
    UiMgrTest();
    /// Makes the UI root (when asked) and the manager.
    void Build(bool withRoot = true);
    std::vector<std::string>& log() { return h.game().Service<ScreenLog>().lines; }

    ke::AssetLoader sounds; // the shipped sounds; outlives the instance
    kt::Harness h;
    kt::UiDriver ui{h};
    ZevBasic::Common::AudioMgr* audio = nullptr;
    std::unique_ptr<ZevBasic::UI::UIMgr> mgr;
};

} // namespace kut
