/*
 * Finds objects in the live scene by name or path and answers questions about them. The lookups
 * share one depth-first walk, so results come in hierarchy order and callers can take the first
 * that suits. Click queries bring the layout up to date and then go through the same raycast and
 * handler search as real input, so a covered or disabled target is reported with a reason. A
 * screenshot also lays out first, then renders the frame offscreen.
 */
#include "engine/ui/ui_query.h"

#include "engine/core/game.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_offscreen.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace ke
{

namespace
{

template <class Fn>
void Visit(const Transform* t, bool includeInactive, Fn& fn)
{
    GameObject* go = t->gameObject();
    // An inactive object ends the whole branch: its children are not visited either.
    if (!includeInactive && !go->activeInHierarchy()) return;
    fn(go);
    // This iterates the scene's own child list, so `fn` must not add, remove or reorder children.
    for (Transform* c : t->children()) Visit(c, includeInactive, fn);
}

template <class Fn>
void VisitScene(const Scene& scene, bool includeInactive, Fn fn)
{
    std::vector<Transform*> roots = scene.roots();
    for (Transform* r : roots) Visit(r, includeInactive, fn);
}

std::vector<GameObject*> Lookup(const Scene& scene, std::string_view nameOrPath, bool isPath)
{
    return isPath ? FindAllByPath(scene, nameOrPath) : FindAllByName(scene, nameOrPath);
}

std::string Describe(Vec2 p)
{
    // Rounds to whole pixels for messages: (12.6, 7.2) reads "(13, 7)".
    return Str("(", int(std::lround(p.x)), ", ", int(std::lround(p.y)), ")");
}

/// Checks one candidate; empty error when a click at its centre reaches it.
std::string CheckClickable(Game& game, GameObject* go, Vec2& screen)
{
    auto* rt = AsRect(go->transform());
    if (!rt) return Str("'", go->transform()->Path(), "' is no UI element (it has no RectTransform)");
    UiSystem& ui = game.Service<UiSystem>();
    // Rects and canvas scales may be stale after a script changed something, and the centre
    // computed below depends on both.
    ui.UpdateLayout();
    // The handler search can answer with a different object, so merely finding one is not enough:
    // the candidate has to handle the click itself.
    if (!EventSystem::FindHandler(go, PointerEventType::PointerClick) ||
        EventSystem::FindHandler(go, PointerEventType::PointerClick) != go)
        return Str("'", go->transform()->Path(), "' takes no clicks");
    screen = ui.ElementToScreen(rt).Apply(rt->rect().center());
    GameObject* hit = ui.Raycast(screen);
    if (!hit)
        return Str("nothing at the centre ", Describe(screen), " of '", go->transform()->Path(),
                   "' takes the pointer");
    // The topmost hit is often a different object, such as a label on a button. What counts is
    // whose handler its click ends up at.
    GameObject* handler = EventSystem::FindHandler(hit, PointerEventType::PointerClick);
    if (handler != go)
        return Str("'", go->transform()->Path(), "' is covered at ", Describe(screen), " by '",
                   hit->transform()->Path(), "'");
    // Tested last, so being covered is reported before being disabled. Objects without a Button
    // skip this test.
    if (Button* b = go->GetComponent<Button>(); b && !b->IsInteractable())
        return Str("button '", go->transform()->Path(), "' is not interactable");
    return {};
}

} // namespace

std::vector<GameObject*> FindAllByName(const Scene& scene, std::string_view name, bool includeInactive)
{
    std::vector<GameObject*> out;
    VisitScene(scene, includeInactive,
               [&](GameObject* g)
               {
                   if (g->name() == name) out.push_back(g);
               });
    return out;
}

std::vector<GameObject*> FindAllByPath(const Scene& scene, std::string_view path, bool includeInactive)
{
    std::vector<GameObject*> out;
    // The full-path match goes in front of the suffix matches, so callers that take the first
    // result prefer it.
    if (GameObject* exact = scene.Find(path, includeInactive)) out.push_back(exact);
    // The leading slash makes the match start at a whole name: "Main/BtnOk" finds
    // "Canvas/Main/BtnOk" but not "Canvas/OldMain/BtnOk".
    std::string suffix = "/" + std::string(path);
    VisitScene(scene, includeInactive,
               [&](GameObject* g)
               {
                   std::string p = g->transform()->Path();
                   if (p.size() > suffix.size() &&
                       p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                       std::find(out.begin(), out.end(), g) == out.end())
                       out.push_back(g);
               });
    return out;
}

bool FindClickPoint(Game& game, std::string_view nameOrPath, bool isPath, ClickPoint& out, std::string& error)
{
    GameScope scope(game);
    std::vector<GameObject*> found = Lookup(game.scene, nameOrPath, isPath);
    if (found.empty())
    {
        error = Str("no active object ", isPath ? "at path '" : "named '", nameOrPath, "'");
        return false;
    }
    std::string first;
    for (GameObject* go : found)
    {
        // A local point per candidate: `out` is written on success and stays untouched otherwise.
        Vec2 screen;
        std::string why = CheckClickable(game, go, screen);
        if (why.empty())
        {
            out = {go, screen};
            return true;
        }
        // When all candidates fail, the reason given is that of the first one in the lookup's
        // order.
        if (first.empty()) first = why;
    }
    error = first;
    return false;
}

bool ReadText(Game& game, std::string_view nameOrPath, bool isPath, std::string& out, std::string& error)
{
    GameScope scope(game);
    std::vector<GameObject*> found = Lookup(game.scene, nameOrPath, isPath);
    // Matches without a Text are passed over, so a container of the same name does not hide the
    // text further on.
    for (GameObject* go : found)
        if (Text* t = go->GetComponent<Text>())
        {
            out = t->text;
            return true;
        }
    error = found.empty() ? Str("no active object ", isPath ? "at path '" : "named '", nameOrPath, "'")
                          : Str("'", found.front()->transform()->Path(), "' has no Text");
    return false;
}

bool SaveScreenshot(Game& game, const std::string& path, int width, int height, std::string& error)
{
    GameScope scope(game);
    // Besides placing elements this registers the current canvas passes with the render system, so
    // it has to come before BuildFrame.
    game.Service<UiSystem>().UpdateLayout();
    SdlOffscreenTarget target(width, height);
    if (!target.ok())
    {
        error = "cannot make an offscreen picture";
        return false;
    }
    target.Draw(game.Service<RenderSystem>().BuildFrame(), game.Service<TextService>());
    return target.SavePng(path, error);
}

} // namespace ke
