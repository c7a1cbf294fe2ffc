// UiKinds: which UI roles a component plays (graphic, canvas, handler of which pointer events, ...),
// found once per component type: the roles follow from the type alone. The per-frame walks ask this
// instead of casting every component to every type (dynamic_cast dominates them otherwise, and a
// screen that opens brings hundreds of components of a handful of types).
#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/event_data.h"

namespace ke
{

enum UiKind : uint32_t
{
    kUiGraphic = 1u << 0,
    kUiCanvas = 1u << 1,
    kUiCanvasGroup = 1u << 2,
    kUiRectMask = 1u << 3,
    kUiLayoutGroup = 1u << 4,
    kUiButton = 1u << 5,
    kUiScrollRect = 1u << 6,
    kUiRenderer = 1u << 7,
    kUiEventFilter = 1u << 8,
    kUiDrawHold = 1u << 9,
    kUiHandlerShift = 10, ///< then one bit per PointerEventType
};

constexpr uint32_t HandlerBit(PointerEventType t)
{
    return 1u << (kUiHandlerShift + unsigned(t));
}

class UiKinds
{
public:
    /// The roles of `c` (computed on the first sight of its type).
    uint32_t Of(const Component* c);

private:
    std::unordered_map<const std::type_info*, uint32_t> byType_;
};

} // namespace ke
