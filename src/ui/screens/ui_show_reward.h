// UIShowReward: one won item over everything else, its picture in a burst of light and a title ("NEW
// WEAPON"). The weapon shop and the weapon offer show it; its close button dismisses it.
#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
class Text;
} // namespace ke

namespace kest
{

class IGameMain;

/// The light behind a shown reward.
inline constexpr const char* kShowRewardLight =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UIShowReward_wuqiLight.prefab";

class UIShowReward : public ZevBasic::UI::CusUIBase
{
public:
    ke::Ref<ke::Image> showImg;
    ke::Ref<ke::Text> title;

    ZevBasic::UI::UIType GetUIType() const override { return ZevBasic::UI::UIType::WarningUI; }
    /// Shows `sprite` (none: the picture stays empty) under `titleText`, with the light behind it.
    void Init(ke::SpriteHandle sprite, const std::string& titleText);
    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}

    /// Opens the screen and shows the picture at `spritePath` ("" for none) under `titleText`.
    static UIShowReward* Show(IGameMain& gm, const std::string& spritePath, const std::string& titleText);
};

} // namespace kest
