// Queries over the live UI for scripts, tests and the autoplayer: where to press to click an object
// through the real hit test, what a text shows, and a picture of the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ke
{

class Game;
class GameObject;
class Scene;

/// Active objects named `name`, in hierarchy order (inactive ones too when asked).
std::vector<GameObject*> FindAllByName(const Scene& scene, std::string_view name,
                                       bool includeInactive = false);
/// Active objects at `path`: the exact path from a root ("Canvas/Main/BtnOk"), else every object whose
/// path ends with it ("Main/BtnOk"), in hierarchy order.
std::vector<GameObject*> FindAllByPath(const Scene& scene, std::string_view path,
                                       bool includeInactive = false);

/// Where to press so that a click reaches `target`.
struct ClickPoint
{
    GameObject* target = nullptr;
    Vec2 screen{}; ///< logical pixels: the centre of its rect
};

/// Finds the active object `nameOrPath` (a path when `isPath`) and checks the real hit test at the centre
/// of its rect: the click handler there must be that object, and a button must be interactable. Of
/// several objects of that name the first that passes wins. False with the reason in `error` (no such
/// object, no rect, takes no clicks, covered by another object, not interactable).
bool FindClickPoint(Game& game, std::string_view nameOrPath, bool isPath, ClickPoint& out,
                    std::string& error);

/// The string of the Text on the first active object `nameOrPath` (rich-text tags kept).
bool ReadText(Game& game, std::string_view nameOrPath, bool isPath, std::string& out, std::string& error);

/// Renders the scene as it is now and writes a PNG of `width` x `height` pixels.
bool SaveScreenshot(Game& game, const std::string& path, int width, int height, std::string& error);

} // namespace ke
