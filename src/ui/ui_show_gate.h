// UIShowGate: keeps a screen the manager opened out of the drawing until its start-up has filled it.
//
// The manager puts one on every screen it opens (or shows again from its pool). While it is enabled the
// screen is not drawn (ke::DrawHold), though it lays out, updates and takes touches as usual. After each
// frame's LateUpdate (from the frame after the opening on) it lets go once every component of the
// screen that will start (enabled, on an active object) has started, so the first frame drawn shows what
// the screen's Start wrote, and what the objects made by that Start or by the screen's first Update wrote
// in theirs. It gives up after kMaxHeldFrames frames (a screen that makes new objects every frame), with
// a warning.
#pragma once

#include "engine/ui/canvas.h"

namespace ZevBasic::UI
{

class UIShowGate : public ke::DrawHold
{
public:
    static constexpr int kMaxHeldFrames = 10;

    void LateUpdate() override { Check(); }

    /// Holds the screen again (a pooled screen shown anew).
    void Hold()
    {
        heldFrames_ = 0;
        SetEnabled(true);
    }
    /// Whether the screen is still held.
    bool holding() const { return enabled(); }
    /// True when every component below the gate's object that will start has started.
    bool Ready() const;

private:
    void Check();
    int heldFrames_ = 0;
};

} // namespace ZevBasic::UI
