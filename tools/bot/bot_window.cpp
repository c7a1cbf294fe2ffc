/*
 * Measures how far a winning shot can drift in angle, power or delay and still win. MeasureWindow
 * makes a shot builder for each quantity and direction; Reach turns a step table into shots, plays
 * them as one batch and reads the results in step order. One quantity moves at a time, so combined
 * errors are not measured.
 */
#include "bot_window.h"

#include <algorithm>
#include <functional>

namespace kbot
{

namespace
{

const float kAngles[] = {0.25f, 0.5f, 1, 1.5f, 2, 3, 4, 6};
const float kPowers[] = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f};
const int kDelays[] = {1, 3, 6, 10, 15, 20, 30};

/// The largest of `steps` (in order) up to which every shot `make` builds still wins.
template <class T, size_t N>
T Reach(const T (&steps)[N], const std::function<Shot(T)>& make, const LevelStart& start, Evaluator& ev,
        const Limits& limits)
{
    std::vector<Shot> batch;
    for (T s : steps) batch.push_back(make(s));
    std::vector<Evaluator::Result> results = ev.Run(start, batch, limits);
    T reach{};
    for (size_t i = 0; i < N; ++i)
    {
        // A win beyond a loss does not count: wins at 0.25, 0.5 and 2 with a loss at 1 give 0.5. A
        // failed first step leaves 0.
        if (results[i].skipped || !results[i].outcome.won) break;
        reach = steps[i];
    }
    return reach;
}

} // namespace

Window MeasureWindow(const LevelStart& start, const Shot& shot, Evaluator& ev, const Limits& limits)
{
    Window w;
    w.measured = true;
    const float pmax = start.tuning.distanceMax;
    auto turned = [&](float sign) {
        return [&, sign](float d) { return Shot{shot.angle + sign * d, shot.power, shot.delay}; };
    };
    auto pulled = [&](float sign)
    {
        return [&, sign](float f) {
            return Shot{shot.angle, std::clamp(shot.power * (1 + sign * f), 0.05f, pmax), shot.delay};
        };
    };
    auto waited = [&](int sign) {
        return [&, sign](int d) { return Shot{shot.angle, shot.power, std::max(0, shot.delay + sign * d)}; };
    };
    w.angleBelow = Reach<float>(kAngles, turned(-1), start, ev, limits);
    w.angleAbove = Reach<float>(kAngles, turned(1), start, ev, limits);
    w.powerBelow = Reach<float>(kPowers, pulled(-1), start, ev, limits);
    w.powerAbove = Reach<float>(kPowers, pulled(1), start, ev, limits);
    w.delayAbove = Reach<int>(kDelays, waited(1), start, ev, limits);
    // With no delay to shorten, the clamp in waited would turn every step into the same shot.
    w.delayBelow = shot.delay > 0 ? Reach<int>(kDelays, waited(-1), start, ev, limits) : 0;
    return w;
}

} // namespace kbot
