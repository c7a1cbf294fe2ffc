// Helpers that build small UIs in code for the UI tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/harness.h"
#include "support/ui_driver.h"

namespace kt
{

/// Expects a rect at (x, y) with size (w, h), to a thousandth.
inline void ExpectRect(const ke::Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

/// A UI object under `parent` with a rect transform: anchors, anchored position and size delta.
inline ke::GameObject* MakeRect(ke::Scene& s, const char* name, ke::Transform* parent, ke::Vec2 anchorMin,
                                ke::Vec2 anchorMax, ke::Vec2 pos, ke::Vec2 size,
                                ke::Vec2 pivot = {0.5f, 0.5f})
{
    ke::GameObject* go = s.CreateObject(name, parent);
    auto* rt = go->AddComponent<ke::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

/// A fixed-size box centred on the point `center` of its parent's rect (parent anchored at its lower-left).
inline ke::GameObject* MakeBox(ke::Scene& s, const char* name, ke::Transform* parent, ke::Vec2 center,
                               ke::Vec2 size)
{
    return MakeRect(s, name, parent, {0, 0}, {0, 0}, center, size);
}

/// A root canvas with a scaler for the 1080 x 1920 reference screen.
inline ke::GameObject* MakeCanvas(ke::Scene& s, const char* name = "Canvas", int sortingOrder = 0)
{
    ke::GameObject* go = s.CreateObject(name);
    go->AddComponent<ke::RectTransform>();
    go->AddComponent<ke::CanvasScaler>();
    go->AddComponent<ke::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

inline ke::Image* AddImage(ke::GameObject* go, ke::Color c)
{
    auto* img = go->AddComponent<ke::Image>();
    img->color = c;
    return img;
}

/// A button with an image: clicks count into `clicks`.
inline ke::Button* AddButton(ke::GameObject* go, ke::Color c, int* clicks = nullptr)
{
    AddImage(go, c);
    auto* b = go->AddComponent<ke::Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

/// Runs a frame so the UI lays itself out and its starts run.
struct UiTest : ::testing::Test
{
    Harness h;
    UiDriver ui{h};
    ke::Scene& scene() { return h.scene(); }
};

} // namespace kt
