/*
 * Maps a component's dynamic type to a bit mask of UI roles. A lookup by typeid answers for types
 * already met, and only a new type pays for the run of dynamic_casts.
 */
#include "engine/ui/ui_kinds.h"

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"

namespace ke
{

namespace
{

// Roles are independent bits, so a type that matches several casts gets all of them, and one that
// matches none gets 0. A pointer event of value 2 would set bit 10 + 2, that is 4096.
uint32_t Compute(const Component* c)
{
    Component* m = const_cast<Component*>(c);
    uint32_t k = 0;
    if (dynamic_cast<Graphic*>(m)) k |= kUiGraphic;
    if (dynamic_cast<Canvas*>(m)) k |= kUiCanvas;
    if (dynamic_cast<CanvasGroup*>(m)) k |= kUiCanvasGroup;
    if (dynamic_cast<RectMask2D*>(m)) k |= kUiRectMask;
    if (dynamic_cast<LayoutGroup*>(m)) k |= kUiLayoutGroup;
    if (dynamic_cast<Button*>(m)) k |= kUiButton;
    if (dynamic_cast<ScrollRect*>(m)) k |= kUiScrollRect;
    if (dynamic_cast<Renderer*>(m)) k |= kUiRenderer;
    if (dynamic_cast<IEventFilter*>(m)) k |= kUiEventFilter;
    if (dynamic_cast<DrawHold*>(m)) k |= kUiDrawHold;
    if (dynamic_cast<IPointerDownHandler*>(m)) k |= HandlerBit(PointerEventType::PointerDown);
    if (dynamic_cast<IPointerUpHandler*>(m)) k |= HandlerBit(PointerEventType::PointerUp);
    if (dynamic_cast<IPointerClickHandler*>(m)) k |= HandlerBit(PointerEventType::PointerClick);
    if (dynamic_cast<IInitializePotentialDragHandler*>(m))
        k |= HandlerBit(PointerEventType::InitializePotentialDrag);
    if (dynamic_cast<IBeginDragHandler*>(m)) k |= HandlerBit(PointerEventType::BeginDrag);
    if (dynamic_cast<IDragHandler*>(m)) k |= HandlerBit(PointerEventType::Drag);
    if (dynamic_cast<IEndDragHandler*>(m)) k |= HandlerBit(PointerEventType::EndDrag);
    return k;
}

} // namespace

// `c` must not be null, since its dynamic type is read through it. A mask of 0 is stored like the
// others, so types without a role are not cast again either.
uint32_t UiKinds::Of(const Component* c)
{
    // Keyed by the type's record: a type seen through two records (two shared objects) is merely
    // classified twice.
    const std::type_info* type = &typeid(*c);
    auto it = byType_.find(type);
    if (it != byType_.end()) return it->second;
    uint32_t k = Compute(c);
    byType_.emplace(type, k);
    return k;
}

} // namespace ke
