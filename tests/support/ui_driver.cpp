/*
 * Turns a test's UI actions into fed input followed by whole frames, and reads the outcome from
 * the scene or the renderer. Names and paths are resolved by the engine's own queries. When a
 * click, a text read or a screenshot fails, a non-fatal test failure is added and the caller gets
 * a fallback result, so the test runs on unless it asserts. Frame builds the draw list, Render
 * draws it, and the picture is kept for PixelAt.
 */
#include "support/ui_driver.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/render/text.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"

namespace kt
{

UiDriver::UiDriver(Harness& h) : h_(h)
{
    ke::RegisterUiTypes();
    // The result is dropped: asking for the service is what makes it exist before the first frame.
    h_.game().Service<ke::UiSystem>();
}

ke::Input& UiDriver::input()
{
    return h_.game().Service<ke::Input>();
}

bool UiDriver::Click(std::string_view name)
{
    ke::ClickPoint p;
    std::string error;
    // A slash selects the lookup: "Panel/BtnA" is a path, "BtnA" a name.
    bool isPath = name.find('/') != std::string_view::npos;
    if (!ke::FindClickPoint(h_.game(), name, isPath, p, error))
    {
        ADD_FAILURE() << "click " << name << ": " << error;
        return false;
    }
    // Press and release get a frame each, so the UI sees them as two changes. Both use the point
    // found beforehand, even if the object moves in between.
    Press(p.screen);
    h_.RunFrames(1);
    Release(p.screen);
    h_.RunFrames(1);
    return true;
}

bool UiDriver::ClickPath(std::string_view path)
{
    ke::ClickPoint p;
    std::string error;
    // The lookup is by path even without a slash, which lets a test address a root object by path.
    if (!ke::FindClickPoint(h_.game(), path, true, p, error))
    {
        ADD_FAILURE() << "click-path " << path << ": " << error;
        return false;
    }
    Press(p.screen);
    h_.RunFrames(1);
    Release(p.screen);
    h_.RunFrames(1);
    return true;
}

void UiDriver::Drag(ke::Vec2 from, ke::Vec2 to, double seconds)
{
    // 0.5 s gives 30 moves, or 32 frames with the press and the release. At 0 s the minimum of 1
    // gives a single jump to the end and avoids a division by zero.
    int frames = std::max(1, int(std::lround(seconds * 60)));
    Press(from);
    h_.RunFrames(1);
    for (int i = 1; i <= frames; ++i)
    {
        // Counting starts at 1 because the press already covered the start; the last step has a
        // factor of exactly 1 and lands on the end point.
        Move(ke::Lerp(from, to, float(i) / float(frames)));
        h_.RunFrames(1);
    }
    Release(to);
    h_.RunFrames(1);
}

void UiDriver::Key(ke::Key k)
{
    input().FeedKeyDown(k);
    h_.RunFrames(1);
    input().FeedKeyUp(k);
    h_.RunFrames(1);
}

std::string UiDriver::Text(std::string_view name)
{
    std::string out, error;
    if (!ke::ReadText(h_.game(), name, name.find('/') != std::string_view::npos, out, error))
        ADD_FAILURE() << "text of " << name << ": " << error;
    return out;
}

bool UiDriver::IsActive(std::string_view nameOrPath)
{
    auto all = nameOrPath.find('/') != std::string_view::npos ? ke::FindAllByPath(h_.scene(), nameOrPath)
                                                              : ke::FindAllByName(h_.scene(), nameOrPath);
    // No match is a plain false without a test failure, so tests can also assert that something is
    // hidden.
    return !all.empty();
}

ke::Vec2 UiDriver::ClickPointOf(std::string_view name)
{
    ke::ClickPoint p;
    std::string error;
    if (!ke::FindClickPoint(h_.game(), name, name.find('/') != std::string_view::npos, p, error))
    {
        ADD_FAILURE() << "click point of " << name << ": " << error;
        return {-1, -1};
    }
    return p.screen;
}

const ke::DrawList& UiDriver::Frame()
{
    // The scene may have changed since the last frame ran, so the layout is updated before
    // drawing. Recording is switched on for Record, which searches by path.
    h_.game().Service<ke::UiSystem>().UpdateLayout();
    ke::RenderSystem& rs = h_.game().Service<ke::RenderSystem>();
    rs.SetRecording(true);
    return rs.BuildFrame();
}

const ke::DrawRecord* UiDriver::Record(std::string_view path)
{
    // This searches the frame built last, so call Frame or Render first. The pointer refers into
    // that frame's records and should not be kept across another build.
    for (const ke::DrawRecord& r : h_.game().Service<ke::RenderSystem>().frame().records())
        if (r.path == path) return &r;
    return nullptr;
}

ke::SdlOffscreenTarget& UiDriver::Render(int width, int height)
{
    const ke::DrawList& list = Frame();
    // Each call replaces the picture, so a reference returned earlier is no longer valid.
    target_ = std::make_unique<ke::SdlOffscreenTarget>(width, height);
    target_->Draw(list, h_.game().Service<ke::TextService>());
    return *target_;
}

ke::Rgba8 UiDriver::PixelAt(ke::Vec2 logical)
{
    // A picture is made only if there is none yet. After a scene change, call Render again or the
    // old pixels are read.
    if (!target_) Render();
    return target_->PixelAtLogical(logical);
}

bool UiDriver::Screenshot(const std::string& path, int width, int height)
{
    std::string error;
    if (!ke::SaveScreenshot(h_.game(), path, width, height, error))
    {
        ADD_FAILURE() << "screenshot " << path << ": " << error;
        return false;
    }
    return true;
}

} // namespace kt
