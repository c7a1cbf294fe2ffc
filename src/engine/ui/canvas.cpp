/*
 * Answers questions about the UI hierarchy by walking up the parent transforms: which canvas is
 * the root, which sorting order and camera apply, and how group settings combine. Inactive or
 * disabled canvases are passed over, so disabling an outer canvas can turn a nested one into a
 * root. The walks are repeated on each call, so changes to the hierarchy need no notification
 * here.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/ui/ui_system.h"

namespace ke
{

// [SECTION] Canvas

namespace
{

Canvas* EnclosingCanvas(const Transform* from)
{
    for (const Transform* t = from; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

} // namespace

bool Canvas::isRootCanvas() const
{
    // The search starts at the parent, as it would otherwise find this canvas itself.
    return !EnclosingCanvas(transform()->parent());
}

Canvas* Canvas::rootCanvas() const
{
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = EnclosingCanvas(transform()->parent()); c; c = EnclosingCanvas(c->transform()->parent()))
        root = c;
    return root;
}

int Canvas::renderOrder() const
{
    // The nearest canvas that overrides sorting decides, else the root. A nested canvas with order
    // 9 under a root with order 5 yields 5, or 9 once it overrides.
    for (const Canvas* c = this; c; c = EnclosingCanvas(c->transform()->parent()))
        if (c->isRootCanvas() || c->overrideSorting) return c->sortingOrder;
    return sortingOrder;
}

float Canvas::scaleFactor() const
{
    return rootCanvas()->scale_;
}

Camera* Canvas::renderCamera() const
{
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = root->worldCamera.Get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

void Canvas::Awake()
{
    // UI objects live in rect space; a canvas made on a plain object gets its rect transform here.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    if (Game* g = Game::Current()) g->Service<UiSystem>().Register(this);
}

void Canvas::OnDisable()
{
    // Accepts a game without a UiSystem, where there is nothing to unregister from.
    if (Game* g = Game::Current())
        if (UiSystem* ui = g->FindService<UiSystem>()) ui->Unregister(this);
}

// [SECTION] CanvasScaler

float CanvasScaler::ScaleFor(Vec2 screen) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Sizes of zero or less have no usable ratio or logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending the logarithms keeps a 2x wider and 2x shorter screen at the same scale for match 0.5.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    // For reference 800x600 and screen 1600x600 the logarithms are 1 and 0: match 0 gives scale 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(Lerp(logW, logH, m));
}

// [SECTION] CanvasGroup

GroupState GroupStateOf(const GameObject* go)
{
    GroupState s;
    for (const Transform* t = go->transform(); t; t = t->parent())
    {
        CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, including its ignoreParentGroups.
        if (!g || !g->enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Stops only after this group's own values are in; two groups of alpha 0.5 give 0.25, but
        // just 0.5 if the inner one ignores its parents.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

// [SECTION] RectMask2D

Rect RectMask2D::ScreenRect() const
{
    auto* rt = AsRect(transform());
    Game* g = Game::Current();
    // Without a rect transform or a running game the result is a default Rect.
    if (!rt || !g) return {};
    return g->Service<UiSystem>().ElementToScreen(rt).ApplyRect(rt->rect());
}

} // namespace ke
