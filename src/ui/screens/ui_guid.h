// UIGuid: the tutorial hint over a level — a picture and a text with red highlighted words. The
// controller opens and fills it when a level of the guide table starts; the close button dismisses it.
#pragma once

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interfaces/flow_screens.h"
#include "ui/ui_base.h"

namespace kest
{

class UIGuid : public ZevBasic::UI::CusUIBase, public IGuid
{
public:
    ke::Ref<ke::Image> guidImg_; ///< the hint picture (template field "guidImg")
    ke::Ref<ke::Text> guidTxt_;  ///< the hint (template field "guidTxt")

    ke::Image* guidImg() override { return guidImg_.Get(); }
    ke::Text* guidTxt() override { return guidTxt_.Get(); }

    /// The picture takes its sprite's native size (the controller set it right after opening).
    void Start() override;
    /// Lets the HUD of the current mode make the weapon offer the hint held back, when the level is
    /// still being played (never while every screen is being closed at the level's end).
    void OnClose() override;
    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}
};

} // namespace kest
