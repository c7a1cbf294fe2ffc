// Starting the game in an instance: the scene from its template, and the --trace output.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ke
{
class GameObject;
}

namespace kest
{

/// The scene: the controller with its tables and named objects, cameras, the canvas and "GameScene".
inline constexpr std::string_view kMainScene = "Assets/KestGame/Scene/Main.prefab";
/// The physics layer names and collision matrix, loaded before the scene.
inline constexpr std::string_view kLayersPath = "Assets/KestGame/Scene/Layers.json";

/// Creates the scene from `path` in the game instance current on this thread (types registered with
/// RegisterGameTypes). The controller on it starts the game on the first frame. Null (logged) when the
/// template or the physics layers' table does not load.
ke::GameObject* LoadGameScene(std::string_view path = kMainScene);

/// Sends `out` one line per dispatched event ("event 104") of the current game instance, and after
/// each state change's event the new state ("state Hall").
void InstallGameTrace(std::function<void(const std::string& line)> out);

} // namespace kest
