/*
 * Decides when a held screen may be drawn: the gate searches its object tree for components still
 * waiting to start, and disables itself when none remain or its frame limit runs out.
 */
#include "ui/ui_show_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace ZevBasic::UI
{

namespace
{

bool SubtreeStarted(const ke::Transform* t)
{
    const ke::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return true; // nothing below starts before it is shown
    for (const auto& c : go->components())
        if (c->enabled() && !c->started()) return false;
    for (const ke::Transform* child : t->children())
        if (!SubtreeStarted(child)) return false;
    return true;
}

} // namespace

bool UIShowGate::Ready() const
{
    return SubtreeStarted(transform());
}

void UIShowGate::Check()
{
    if (!enabled()) return;
    // Only checks that find the screen unready are counted, so the tenth one falls through to the
    // warning and release.
    if (!Ready() && ++heldFrames_ < kMaxHeldFrames) return;
    if (heldFrames_ >= kMaxHeldFrames)
        ke::LogWarning(ke::Str("UIMgr: ", gameObject()->name(), " still starting after ", kMaxHeldFrames,
                               " frames; shown as it is"));
    SetEnabled(false);
}

} // namespace ZevBasic::UI
