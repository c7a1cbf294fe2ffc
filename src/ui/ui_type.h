// UIType: the nine layers screens open on. The value is also the layer's drawing order.
#pragma once

namespace ZevBasic::UI
{

enum class UIType : int
{
    HUDUI = 0,
    SceneBack = 1,
    SceneUI = 2,
    WindowUI = 100, ///< every screen unless it says otherwise
    WarningUI = 200,
    BannerUI = 300,
    LoadingUI = 400,
    DisplayUI = 500,
    TopUI = 600,
};

/// Every layer, in ascending value.
inline constexpr UIType kUITypes[] = {UIType::HUDUI,     UIType::SceneBack, UIType::SceneUI,
                                      UIType::WindowUI,  UIType::WarningUI, UIType::BannerUI,
                                      UIType::LoadingUI, UIType::DisplayUI, UIType::TopUI};

/// "HUDUI", "SceneBack", ... "TopUI" (the layer containers' names); "" for another value.
const char* UITypeName(UIType type);

} // namespace ZevBasic::UI
