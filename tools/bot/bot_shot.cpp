#include "bot_shot.h"

#include <cmath>
#include <cstdio>

namespace kbot
{

ke::Vec3 Direction(float angle)
{
    const float r = angle * float(M_PI / 180.0);
    return {std::cos(r), std::sin(r), 0};
}

ke::Vec2 MeasuredPull(const DragLine& line, float dragThreshold)
{
    // As the script runner moves the finger and the UI starts the drag: the first move at least the
    // threshold away from the press is where the drag screen's pull is measured from.
    for (int i = 1; i <= line.frames; ++i)
    {
        ke::Vec2 at = ke::Lerp(line.from, line.to, float(i) / float(line.frames));
        if (ke::Distance(at, line.from) >= dragThreshold) return line.to - at;
    }
    return {};
}

DragLine DragFor(const Shot& shot, const DragTuning& tuning)
{
    const ke::Vec3 d = Direction(shot.angle);
    const float pull = std::max(shot.power, 0.0f) / tuning.mouseOffset * 100.0f;
    const ke::Vec2 want = ke::Vec2{d.x, d.y} * -pull;
    DragLine line;
    line.from = tuning.anchor;
    // The drag begins at the first move past the threshold and the pull is measured from there, so the
    // finger travels a little further than the pull. A short pull may need a slower finger (more
    // frames) for its drag to begin cleanly past the threshold.
    const int first = std::max(2, tuning.dragFrames);
    for (int n = first; n < first + 16; ++n)
        for (int begin = 1; begin < n; ++begin)
        {
            line.frames = n;
            const float travel = pull * float(n) / float(n - begin);
            line.to = tuning.anchor - ke::Vec2{d.x, d.y} * travel;
            // Two decimals: the same numbers whether the bot or a script file drives the drag.
            line.to = {std::round(line.to.x * 100) / 100, std::round(line.to.y * 100) / 100};
            if (ke::Distance(MeasuredPull(line, tuning.dragThreshold), want) < 0.5f) return line;
        }
    // A pull too short to start a drag at all: a release where the drag began launches nothing.
    line.frames = first;
    line.to = tuning.anchor;
    return line;
}

std::string DragStep(const DragLine& line)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "drag %.2f %.2f %.2f %.2f %.6f", line.from.x, line.from.y, line.to.x,
                  line.to.y, double(line.frames) / 60.0);
    return buf;
}

} // namespace kbot
