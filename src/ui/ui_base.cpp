/*
 * Gives screens their close, sorting and click-sound behaviour by forwarding to the manager in
 * `mgr`, and connects a template's buttons to those same methods.
 */
#include "ui/ui_base.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "ui/ui_mgr.h"

namespace ZevBasic::UI
{

// [SECTION] UIBase

void UIBase::OnClose()
{
    if (OnCloseCall) OnCloseCall();
}

void UIBase::Close()
{
    if (mgr) mgr->Close(GUID, false);
}

void UIBase::SetChangeDepth()
{
    // A screen whose depth equals its layer value keeps the layer's sorting. On WindowUI (100), a
    // depth of 150 brings a canvas sorted at 150, while 100 changes nothing.
    if (UIDepth() == static_cast<int>(GetUIType())) return;
    ke::Canvas* canvas = GetComponent<ke::Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<ke::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = UIDepth();
}

void UIBase::PlayClickSound() const
{
    if (Common::AudioMgr* audio = mgr ? mgr->Audio() : nullptr)
        audio->Play(Common::AudioConst::BtnClick, false, Common::PlayType::NoLimit,
                    Common::AudioType::effect);
}

// [SECTION] CusUIBase

void CusUIBase::WireButtons()
{
    // The handlers capture references and look them up at click time, so a click after the screen
    // is gone does nothing.
    ke::Ref<CusUIBase> self(this);
    if (ke::Button* close = M_CloseButton.Get())
        close->onClick.AddListener(
            [self]
            {
                if (CusUIBase* s = self.Get())
                {
                    s->PlayClickSound();
                    // Closing comes last because it can destroy the screen, and the sound needs
                    // its manager.
                    s->Close();
                }
            });
    for (size_t i = 0; i < M_Buttons.size(); ++i)
    {
        ke::Button* button = M_Buttons[i].Get();
        if (!button) continue;
        std::string name = button->gameObject()->name(); // the name at wiring time is the one reported
        ke::Ref<ke::Button> ref(button);
        button->onClick.AddListener(
            [self, name, ref]
            {
                CusUIBase* s = self.Get();
                if (!s) return;
                s->PlayClickSound();
                s->OnButtonClickCallBack(name, ref.Get());
            });
    }
}

} // namespace ZevBasic::UI
