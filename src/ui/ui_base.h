// UIBase: the base of every screen (a component on the screen's root object). CusUIBase: a screen whose
// buttons the template wires — a close button and named buttons reported to one callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "ui/ui_type.h"

namespace ke
{
class Button;
}

namespace ZevBasic::UI
{

class UIMgr;

class UIBase : public ke::Component
{
public:
    /// Called by OnClose when set.
    std::function<void()> OnCloseCall;
    /// Given by the manager when the screen is opened or shown again.
    int64_t GUID = 0;
    /// Resource path of the template the screen came from (the manager's lookup key).
    std::string UIPath;
    /// The manager that opened the screen; null for a screen no manager opened. The manager outlives
    /// its screens (the controller keeps it as a service of the game instance).
    UIMgr* mgr = nullptr;

    /// The layer it opens on; WindowUI unless a screen says otherwise.
    virtual UIType GetUIType() const { return UIType::WindowUI; }
    /// Its draw order; the layer's value unless a screen says otherwise.
    virtual int UIDepth() const { return static_cast<int>(GetUIType()); }
    /// 0: destroyed on close. 1: deactivated and kept for the next open of its path.
    virtual int CloseType() const { return 0; }
    /// Runs when the manager closes the screen; screens undo here what they changed.
    virtual void OnClose();

    /// Stores the manager.
    void Init(UIMgr* manager) { mgr = manager; }
    /// Asks the manager to close this screen (nothing when no manager opened it).
    void Close();
    /// Gives the screen a canvas of its own at UIDepth when that differs from its layer's value.
    void SetChangeDepth();
    /// Plays the button click through the manager's audio manager (nothing without one).
    void PlayClickSound() const;
};

class CusUIBase : public UIBase
{
public:
    /// Plays the click and closes the screen; may be unset.
    ke::Ref<ke::Button> M_CloseButton;
    /// Each reports its object's name (as it was when wired) to OnButtonClickCallBack; may be empty.
    std::vector<ke::Ref<ke::Button>> M_Buttons;

    /// Wires the buttons. A screen that overrides Awake calls this one first.
    void Awake() override { WireButtons(); }
    /// The close button plays the click, then closes; every named button plays the click, then calls
    /// OnButtonClickCallBack with the name its object had at this moment.
    virtual void WireButtons();
    /// A named button was clicked.
    virtual void OnButtonClickCallBack(const std::string& name, ke::Button* button) = 0;
};

} // namespace ZevBasic::UI
