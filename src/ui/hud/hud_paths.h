// Screens the main-mode HUD opens or looks for.
#pragma once

namespace kest::hud_paths
{
inline constexpr const char* UITask = "Assets/KestGame/Resources/Game/UI/UITask.prefab";
inline constexpr const char* UISkin = "Assets/KestGame/Resources/Game/UI/UISkin.prefab";
inline constexpr const char* UIMouseCtrl = "Assets/KestGame/Resources/Game/UI/UIMouseCtrl.prefab";
inline constexpr const char* UIWeaponSolder = "Assets/KestGame/Resources/Game/UI/UIWeaponSolder.prefab";
} // namespace kest::hud_paths
