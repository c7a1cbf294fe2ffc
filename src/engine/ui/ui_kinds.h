// UiKinds: which UI roles a component plays (graphic, canvas, handler of which pointer events, ...),
// found once per component and kept by handle. The per-frame walks ask this instead of casting every
// component to every type (dynamic_cast dominates them otherwise).
#pragma once

#include <cstdint>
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
    /// The roles of `c` (computed on first sight).
    uint32_t Of(const Component* c);
    /// Drops the entries of destroyed components once there are many.
    void Prune();

private:
    struct HashId
    {
        size_t operator()(const HandleId& h) const
        {
            return std::hash<uint64_t>()((uint64_t(h.index) << 32) ^ h.gen ^ (uint64_t(h.table) << 48));
        }
    };
    std::unordered_map<HandleId, uint32_t, HashId> kinds_;
    size_t pruneAt_ = 4096;
};

} // namespace ke
