/*
 * Runs the UI of one game as two walks over the canvas trees. The layout walk scales and places
 * root canvases, sets layout groups, refreshes buttons and clamps scroll views, then brings the
 * render module's canvas passes in line with the current layers. The collecting walk flattens a
 * layer into items with screen transform, clip, alpha and raycast flags. Drawing reads those items
 * forwards and raycasts read them backwards, so the element drawn last is hit first. Canvases are
 * held by references that can go empty, so they are checked again at each use.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sdl_input_bridge.h"

namespace ke
{

namespace
{

/// Sibling indices from the scene root down: sorts objects in hierarchy (depth-first) order.
std::vector<int> HierarchyKey(const Transform* t)
{
    // Vectors compare element by element and a prefix sorts before a longer key, so a parent
    // precedes its children: {0, 2} < {0, 2, 1} < {0, 3}.
    std::vector<int> key;
    for (; t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// The tolerance keeps rounding noise in a recomputed placement from counting as a change.
bool Near(Vec3 a, Vec3 b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// Gives `rt` a world scale of `scale` in x and y and 1 in z. Only the local scale can be set, so
// the parent's world scale is divided out: 0.5 under a parent of scale 2 becomes 0.25. Values that
// already match are not written again, as this runs on each layout pass.
void SetWorldPlacement(RectTransform* rt, Vec3 position, float scale, Quat rotation)
{
    Vec3 s{scale, scale, 1};
    if (Transform* p = rt->parent())
    {
        Vec3 ps = p->lossyScale();
        // A parent axis scaled to nearly zero cannot be divided out; the wanted scale is then used
        // as it is.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        s = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
    }
    if (!Near(rt->localScale(), s)) rt->SetLocalScale(s);
    if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
    if (!Near(rt->position(), position)) rt->SetPosition(position);
}

} // namespace

// The layout hook captures `this`, so its token is kept for the destructor to remove it.
UiSystem::UiSystem(Game& game) : game_(game)
{
    game_.Service<Input>();
    game_.Service<EventSystem>();
    ConnectSdlInput(game_);
    layoutHook_ = game_.AddHook(Phase::Layout, [this] { UpdateLayout(); });
}

// The hook and the pass callbacks both capture `this` and must be gone before the object is. A
// game without a render system has no passes to remove.
UiSystem::~UiSystem()
{
    game_.RemoveHook(layoutHook_);
    if (RenderSystem* rs = game_.FindService<RenderSystem>())
        for (Pass& p : passes_) rs->RemoveCanvasPass(p.token);
}

// A canvas is listed once however often it registers; a second entry would make its layer appear
// twice in Layers().
void UiSystem::Register(Canvas* c)
{
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.push_back(Ref<Canvas>(c));
}

// Sweeps out references that have gone empty along with `c`.
void UiSystem::Unregister(Canvas* c)
{
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

// Built on the first call and kept, so the reference stays good for the life of this object.
const Sprite& UiSystem::WhiteSprite()
{
    if (!white_)
    {
        SpriteDef def;
        def.name = "ui/white";
        def.size = {100, 100};
        def.pivot = {0.5f, 0.5f};
        def.antialias = false;
        ShapeDef box;
        box.type = ShapeType::Box;
        box.center = {50, 50};
        box.size = {100, 100};
        box.fill = Color::White();
        def.shapes.push_back(box);
        std::string error;
        white_ = Sprite::Build(def, error, "ui/white");
    }
    return *white_;
}

// [SECTION] Layout

void UiSystem::UpdateLayout()
{
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    // Walks a copy, because a canvas registering or unregistering during layout would change the
    // vector under the loop. Each reference is asked again, as its canvas may be gone by its turn.
    std::vector<Ref<Canvas>> list = canvases_;
    for (Ref<Canvas>& r : list)
        if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) LayoutCanvas(c);
    // Runs even when no canvas was laid out, so that passes of vanished layers are dropped.
    SyncPasses();
}

// Sizes the canvas in its own units so that, once scaled, it covers the screen: 1080 x 1920 pixels
// at scale 0.5 gives a size of 2160 x 3840. The root is placed before its tree is walked, since
// everything below is positioned relative to it.
void UiSystem::LayoutCanvas(Canvas* root)
{
    RectTransform* rt = root->rectTransform();
    if (!rt) return;
    Camera* cam = root->renderCamera();
    Rect screen = cam ? cam->pixelRect() : Rect{0, 0, screen_.x, screen_.y};
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(screen.size()) : 1.0f;
    // Written as a negation so that NaN is caught along with zero and negative scales; the size
    // below is divided by `s`.
    if (!(s > 0)) s = 1;
    root->scale_ = s;
    // With the pivot in the middle, the position set below is the centre of the canvas.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen.size() / s);
    Vec2 center = screen.center();
    // With a camera, one pixel is worldUnitsPerPixel world units and the canvas turns with the
    // camera. That factor takes no depth, so planeDistance moves the canvas without resizing it.
    // Without a camera, world units are screen pixels and the z already set is kept.
    if (cam)
        SetWorldPlacement(rt, cam->ScreenToWorldPoint({center.x, center.y, root->planeDistance}),
                          s * cam->worldUnitsPerPixel(), cam->transform()->rotation());
    else
        SetWorldPlacement(rt, {center.x, center.y, rt->position().z}, s, Quat::Identity());
    rt->FollowParent();
    // A root canvas can still hang under other objects, whose groups then decide whether its
    // buttons start out interactable.
    Transform* above = rt->parent();
    LayoutTree(rt, !above || GroupStateOf(above->gameObject()).interactable);
}

// Lays out one object, then its children, parents first, so that children are visited after their
// parent's layout group has placed them. `interactable` is passed by value: a group changes it for
// its own object and those below, not for siblings.
void UiSystem::LayoutTree(Transform* t, bool interactable)
{
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    ScrollRect* scroll = nullptr;
    // The walk runs every frame: its buttons and children go on shared stacks rather than fresh lists.
    const size_t firstButton = buttonStack_.size();
    for (auto& c : go->components())
    {
        // The bits come from dynamic_cast on the same type, so each static_cast below relies on
        // its matching bit being tested first.
        uint32_t k = kinds_.Of(c.get());
        if (!(k & (kUiLayoutGroup | kUiButton | kUiScrollRect | kUiCanvasGroup))) continue;
        if ((k & kUiCanvasGroup) && c->enabled())
        {
            auto* g = static_cast<CanvasGroup*>(c.get());
            // A group that ignores its parents counts alone: under a blocked parent, (true ||
            // false) && true gives true. Its own flag can still block.
            interactable = (g->ignoreParentGroups || interactable) && g->interactable;
        }
        if (!c->isActiveAndEnabled()) continue;
        if (k & kUiLayoutGroup) static_cast<LayoutGroup*>(c.get())->SetLayout();
        if (k & kUiButton) buttonStack_.push_back(static_cast<Button*>(c.get()));
        if ((k & kUiScrollRect) && !scroll) scroll = static_cast<ScrollRect*>(c.get());
    }
    // Buttons wait until all components have been seen, because a CanvasGroup listed after a
    // button on the same object applies to it too.
    for (size_t i = firstButton; i < buttonStack_.size(); ++i) buttonStack_[i]->RefreshLook(interactable);
    buttonStack_.resize(firstButton);
    // The children as they are now: the walk below them may change the list.
    const size_t firstChild = walkStack_.size();
    walkStack_.insert(walkStack_.end(), t->children().begin(), t->children().end());
    const size_t endChild = walkStack_.size();
    // Goes by index, since deeper calls push onto the same vector and may move its storage. Each
    // call cuts the stack back to where it found it, so entries between firstChild and endChild
    // stay in place.
    for (size_t i = firstChild; i < endChild; ++i) LayoutTree(walkStack_[i], interactable);
    walkStack_.resize(firstChild);
    // Clamped last, when the layout groups below have settled the content.
    if (scroll) scroll->Clamp();
}

// [SECTION] Layers and draw order

std::vector<Canvas*> UiSystem::Layers() const
{
    // canvases_ is in order of registration, so hierarchy order has to be worked out here. Keys
    // are built once per canvas rather than in every comparison.
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && c->isLayer())
            keyed.push_back({HierarchyKey(c->transform()), c});
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

// Rebuilds the render passes only when the list of layers, their cameras or their orders differ
// from the last sync. Positions are compared as well: two canvases of equal order that swap places
// in the hierarchy count as a change. Tokens are left out, as wanted entries have none yet.
void UiSystem::SyncPasses()
{
    std::vector<Pass> want;
    for (Canvas* c : Layers())
        want.push_back({Ref<Canvas>(c), Ref<Camera>(c->renderCamera()), c->sortingOrder, 0});
    bool same = want.size() == passes_.size();
    for (size_t i = 0; same && i < want.size(); ++i)
        same = want[i].canvas == passes_[i].canvas && want[i].camera == passes_[i].camera &&
               want[i].order == passes_[i].order;
    if (same) return;
    // Reached only on a change, so a game that has had no layer does not ask for the render system
    // here.
    RenderSystem& rs = game_.Service<RenderSystem>();
    for (Pass& p : passes_) rs.RemoveCanvasPass(p.token);
    // Re-adding all of them keeps ties between equal orders in hierarchy order.
    for (Pass& p : want)
    {
        CanvasPassDef def;
        Canvas* c = p.canvas.Get();
        def.root = Ref<Transform>(c->transform());
        def.camera = p.camera;
        def.sortingOrder = p.order;
        Ref<Canvas> ref = p.canvas;
        // The callback can run after the canvas was destroyed, disabled or merged into another
        // layer but before the next sync, hence the reference and the repeated checks.
        def.draw = [this, ref](CanvasDrawContext& ctx)
        {
            if (Canvas* layer = ref.Get(); layer && layer->isActiveAndEnabled() && layer->isLayer())
                DrawLayer(layer, ctx);
        };
        p.token = rs.AddCanvasPass(std::move(def));
    }
    passes_ = std::move(want);
}

// Appends the layer's items depth first, parents before children. Alpha, raycast blocking and
// holds are inherited from objects above the layer, but masks up there are not: the walk starts
// without a clip.
void UiSystem::CollectLayer(Canvas* layer, std::vector<UiItem>& out) const
{
    GroupState above;
    if (Transform* p = layer->transform()->parent()) above = GroupStateOf(p->gameObject());
    // A layer nested in a held subtree is held with it.
    bool heldAbove = false;
    for (Transform* p = layer->transform()->parent(); p && !heldAbove; p = p->parent())
        for (auto& c : p->gameObject()->components())
            if ((kinds_.Of(c.get()) & kUiDrawHold) && c->enabled()) heldAbove = true;
    Camera* cam = layer->renderCamera();
    struct Walker
    {
        Canvas* layer;
        Affine2 worldToScreen;
        UiKinds& kinds;
        std::vector<UiItem>& out;
        // State is passed by value, so what an object changes reaches only its own subtree.
        // `first` marks the layer's own object, whose overrideSorting must not end the walk.
        void Walk(Transform* t, Rect clip, bool clipped, float alpha, bool blocks, bool held, bool first)
        {
            GameObject* go = t->gameObject();
            if (!go->activeInHierarchy()) return;
            const size_t firstItem = out.size();
            bool hasRenderer = false;
            RectMask2D* mask = nullptr;
            for (auto& c : go->components())
            {
                uint32_t k = kinds.Of(c.get());
                if (!k) continue;
                Component* comp = c.get();
                // A nested canvas of its own draws as its own layer.
                if ((k & kUiCanvas) && !first && comp->isActiveAndEnabled() &&
                    static_cast<Canvas*>(comp)->overrideSorting)
                {
                    // Graphics listed before the canvas on this object may already be in `out`;
                    // they belong to the other layer and are taken back.
                    out.resize(firstItem);
                    return;
                }
                if ((k & kUiCanvasGroup) && comp->enabled())
                {
                    auto* g = static_cast<CanvasGroup*>(comp);
                    // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25, or 0.5 if the group
                    // ignores its parents.
                    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
                    blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
                }
                // Alpha, blocking, hold and transform are provisional here and filled in after the
                // loop.
                if ((k & kUiGraphic) && comp->isActiveAndEnabled())
                    out.push_back(
                        {static_cast<Graphic*>(comp), nullptr, layer, {}, clip, clipped, alpha, blocks});
                if ((k & kUiRenderer) && comp->isActiveAndEnabled()) hasRenderer = true;
                if ((k & kUiRectMask) && comp->enabled() && !mask) mask = static_cast<RectMask2D*>(comp);
                if ((k & kUiDrawHold) && comp->enabled()) held = true;
            }
            // Groups anywhere on the object apply to all of its graphics.
            Affine2 xf = worldToScreen * Affine2::FromMat4XY(t->localToWorld());
            for (size_t i = firstItem; i < out.size(); ++i)
            {
                out[i].alpha = alpha;
                out[i].blocksRaycasts = blocks;
                out[i].held = held;
                out[i].toScreen = xf;
            }
            // A world object hung under a UI rect (a hero model on a stage) draws its whole subtree
            // at once, sorted as a camera sorts it; parts under it then find themselves drawn.
            const bool worldRoot = !AsRect(t) && t->parent() && AsRect(t->parent());
            // The marker follows the object's own graphics, so the renderers draw over them. Its
            // null graphic keeps it out of raycasts.
            if (hasRenderer || worldRoot)
                out.push_back({nullptr, t, layer, xf, clip, clipped, alpha, blocks, held});
            // Comes after this object's items were added, so a mask clips its children and not its
            // own graphics. Nested masks intersect: 0..100 and 50..150 leave 50..100.
            if (mask)
            {
                Rect r = xf.ApplyRect(AsRect(t) ? AsRect(t)->rect() : Rect{});
                clip = clipped ? clip.Intersect(r) : r;
                clipped = true;
            }
            std::vector<Transform*> kids = t->children();
            for (Transform* k : kids) Walk(k, clip, clipped, alpha, blocks, held, false);
        }
    };
    // Without a camera, world units already are screen pixels, so the identity serves.
    Walker w{layer, cam ? cam->WorldToScreenMatrix() : Affine2{}, kinds_, out};
    w.Walk(layer->transform(), {}, false, above.alpha, above.blocksRaycasts, heldAbove, true);
}

std::vector<UiItem> UiSystem::DrawOrder() const
{
    // The frame's order: each camera's layers after it (cameras by depth), then the overlay layers; by
    // sortingOrder within each, ties in hierarchy order.
    std::vector<Canvas*> layers = Layers();
    std::vector<Camera*> cams;
    if (RenderSystem* rs = game_.FindService<RenderSystem>()) cams = rs->cameras();
    // With two cameras, their layers rank 0 and 1 and overlays 2. A camera missing from the list
    // also ranks 2, among the overlays.
    auto camRank = [&](Canvas* c)
    {
        Camera* cam = c->renderCamera();
        if (!cam) return int(cams.size());
        auto it = std::find(cams.begin(), cams.end(), cam);
        return int(it - cams.begin());
    };
    // Must be stable: Layers() delivers hierarchy order, and that is what settles ties.
    std::stable_sort(layers.begin(), layers.end(),
                     [&](Canvas* a, Canvas* b)
                     {
                         int ra = camRank(a), rb = camRank(b);
                         return ra != rb ? ra < rb : a->sortingOrder < b->sortingOrder;
                     });
    std::vector<UiItem> out;
    for (Canvas* c : layers) CollectLayer(c, out);
    return out;
}

void UiSystem::DrawLayer(Canvas* layer, CanvasDrawContext& ctx)
{
    std::vector<UiItem> items;
    CollectLayer(layer, items);
    DrawList& list = ctx.list;
    for (const UiItem& it : items)
    {
        // Held items stay in the list because raycasts need them; only drawing passes over them.
        if (it.held) continue;
        if (it.renderers)
        {
            // Neither the item's clip nor its alpha is handed on to world renderers.
            ctx.DrawRenderers(it.renderers);
            continue;
        }
        Graphic* g = it.graphic;
        if (it.clipped) list.PushClipRect(it.clip);
        UiDrawContext dc{list, ctx.text, it.toScreen, it.alpha};
        // The list is shared by all elements, so the sizes before Draw tell which geometry and
        // text this graphic added.
        size_t v0 = list.vertices().size(), i0 = list.indices().size(), t0 = list.texts().size();
        g->Draw(dc);
        if (list.recording())
        {
            DrawRecord r;
            r.kind = g->kind();
            r.path = g->transform()->Path();
            r.sprite = g->describe();
            r.camera = ctx.camera ? ctx.camera->gameObject()->name() : "";
            r.sortingLayer = "UI";
            r.sortingOrder = layer->sortingOrder;
            r.z = g->transform()->position().z;
            r.color = g->DrawColor(it.alpha);
            r.triangles = int((list.indices().size() - i0) / 3);
            BoundsBuilder bb;
            if (list.vertices().size() > v0) bb.Add(list.BoundsSince(v0));
            for (size_t k = t0; k < list.texts().size(); ++k)
            {
                const auto& run = list.texts()[k];
                // A run is anchored at its top left with y pointing up, while a Rect starts at its
                // lowest corner: a top of 40 and a height of 30 give y = 10.
                bb.Add(run.transform.ApplyRect(
                    {run.topLeft.x, run.topLeft.y - run.size.y, run.size.x, run.size.y}));
            }
            // A graphic that added no geometry or text is recorded with its own rect.
            r.bounds = bb.empty() ? dc.toScreen.ApplyRect(g->rectTransform()->rect()) : bb.rect();
            if (it.clipped) r.bounds = r.bounds.Intersect(it.clip);
            list.Record(std::move(r));
        }
        if (it.clipped) list.PopClipRect();
    }
}

// [SECTION] Geometry and raycasts

Affine2 UiSystem::ElementToScreen(const Transform* t) const
{
    // The nearest active canvas upwards decides whether a camera applies. With no such canvas, or
    // one without a camera, world units are taken as pixels.
    Affine2 world = Affine2::FromMat4XY(t->localToWorld());
    for (const Transform* p = t; p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
        {
            if (Camera* cam = c->renderCamera()) return cam->WorldToScreenMatrix() * world;
            break;
        }
    return world;
}

bool UiSystem::ScreenToLocal(const Transform* t, Vec2 screen, Vec2& local) const
{
    Affine2 m = ElementToScreen(t);
    // A matrix that flattens the element has no inverse; `local` is then left untouched.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

// Pure geometry: masks, groups and covering elements are not considered. A null `rt` gives false.
bool UiSystem::RectangleContainsScreenPoint(const RectTransform* rt, Vec2 screen) const
{
    Vec2 local;
    return rt && ScreenToLocal(rt, screen, local) && rt->rect().Contains(local);
}

// Walks the draw order from the back. Held items are not filtered out, so an undrawn element can
// still be hit. The flag and clip tests come before the matrix inverse, which then runs only for
// likely hits.
std::vector<RaycastResult> UiSystem::RaycastAll(Vec2 screen) const
{
    std::vector<RaycastResult> hits;
    std::vector<UiItem> items = DrawOrder();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        Graphic* g = it->graphic;
        if (!g || !g->raycastTarget || !it->blocksRaycasts) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (std::fabs(it->toScreen.Determinant()) < 1e-12f) continue;
        if (!g->HitLocal(it->toScreen.Inverse().Apply(screen))) continue;
        hits.push_back({g, g->gameObject(), screen});
    }
    return hits;
}

GameObject* UiSystem::Raycast(Vec2 screen) const
{
    std::vector<RaycastResult> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

} // namespace ke
