#include "bot_plan.h"

#include "bot_aims.h"
#include "bot_model.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/assets/asset_loader.h"
#include "hero/kest_player.h"

namespace kbot
{

namespace
{

// Seconds on a clock that never jumps back; its zero point is arbitrary, so use differences only.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr float kDeg = float(M_PI / 180.0);
/// The longest wait before the drag that the search tries: 3 s, in frames.
constexpr int kMaxDelay = 180;

float Wrap(float angle)
{
    // fmod keeps the sign, hence the correction below: 370 becomes 10, and −30 becomes 330.
    angle = std::fmod(angle, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}

/// Frames from the finger going down to the release: the press, the moves, the release.
int DragFrames(const LevelStart& start)
{
    return std::max(2, start.tuning.dragFrames) + 2;
}

/// How many enemies the preview arc of `shot` passes within reach of (patrols where they will be),
/// before it leaves the screen.
int EnemiesOnArc(const LevelStart& start, const Shot& shot)
{
    const ke::Vec2 u = kest::LaunchVelocity(Direction(shot.angle), shot.power, start.tuning.throwSpeed);
    const float lead = float(shot.delay + DragFrames(start)) / 60.0f;
    int n = 0;
    // Samples the plain arc every 0.02 s for 3 s, without bounces or strikes. An enemy counts
    // once, at its first sample within reach, so the result is at most the number of enemies.
    for (const EnemyView& e : start.enemies)
        for (float t = 0; t < 3; t += 0.02f)
        {
            ke::Vec2 p = kest::LaunchArcPoint(start.hero, u, start.gravity, t);
            if (p.x < start.screenMin.x || p.x > start.screenMax.x || p.y < start.screenMin.y) break;
            if (ke::Distance(p, e.AimIn(lead + t)) <= e.reach)
            {
                ++n;
                break;
            }
        }
    return n;
}

/// The time the arc of `shot` takes to come level with `target` horizontally (0 for a steep one).
float FlightTime(const LevelStart& start, const Shot& shot, ke::Vec2 target)
{
    const ke::Vec2 u = kest::LaunchVelocity(Direction(shot.angle), shot.power, start.tuning.throwSpeed);
    // A target behind the launch direction would give a negative time, which is raised to 0.
    return std::fabs(u.x) > 1e-3f ? std::max(0.0f, (target.x - start.hero.x) / u.x) : 0.0f;
}

// Identifies a shot to a hundredth of a degree and a thousandth of power, so float noise does not
// make a new candidate. The remainder joins the two ends of the circle: 359.998° rounds to 36000
// and becomes 0.
std::tuple<int, int, int> Key(const Shot& s)
{
    return {int(std::lround(Wrap(s.angle) * 100)) % 36000, int(std::lround(s.power * 1000)), s.delay};
}

struct Tried
{
    Shot shot;
    Outcome outcome;
};

} // namespace

// [SECTION] Geometry

float PowerThrough(const LevelStart& start, ke::Vec2 target, float angle)
{
    // Gravity points down, so g is its positive size. The result is the launch power for `angle`,
    // or −1 when no allowed launch passes through the target.
    const float g = -start.gravity.y;
    const float dx = target.x - start.hero.x, dy = target.y - start.hero.y;
    const float c = std::cos(angle * kDeg), s = std::sin(angle * kDeg);
    if (g <= 0 || start.tuning.throwSpeed <= 0) return -1;
    // y = x·tan(a) − g·x² / (2 v² cos²(a)), solved for v at x = dx.
    const float den = 2 * c * (dx * s - dy * c);
    // Rejects a launch that is vertical or points away from the target, and a target on or above
    // the launch line, which gravity keeps the arc below.
    if (std::fabs(c) < 1e-4f || dx * c <= 0 || den <= 0) return -1;
    const float v = std::sqrt(g * dx * dx / den);
    const float power = v / start.tuning.throwSpeed;
    return power <= start.tuning.distanceMax ? power : -1;
}

// Spreads that need too much power are dropped, so the result may be shorter than `spreads`. It is
// never empty, which lets callers take front() unchecked.
std::vector<Shot> ArcsThrough(const LevelStart& start, ke::Vec2 target, const std::vector<float>& spreads)
{
    std::vector<Shot> out;
    const float dx = target.x - start.hero.x, dy = target.y - start.hero.y;
    // The lowest-speed arc leaves halfway between straight up and the line to the target.
    const float best = std::atan2(dy + std::hypot(dx, dy), dx) / kDeg;
    // To the left, angles exceed 90°, so steeper means a smaller angle; the sign makes a positive
    // spread steeper on both sides.
    const float steeper = dx >= 0 ? 1.0f : -1.0f;
    for (float spread : spreads)
    {
        const float angle = best + steeper * spread;
        const float power = PowerThrough(start, target, angle);
        if (power > 0) out.push_back({Wrap(angle), power, 0});
    }
    // Out of reach: the strongest launch along the best angle comes closest.
    if (out.empty()) out.push_back({Wrap(best), start.tuning.distanceMax, 0});
    return out;
}

// [SECTION] Evaluator

Evaluator::Evaluator(int jobs)
{
    for (int i = 0; i < std::max(1, jobs); ++i) threads_.emplace_back([this] { Work(); });
}

// Threads look at quit_ between batches, so the joins wait for work under way.
Evaluator::~Evaluator()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Evaluator::Submit(Task& task)
{
    if (task.n == 0) return;
    task.grain = std::max<size_t>(1, task.grain);
    task.chunks = (task.n + task.grain - 1) / task.grain;
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(&task);
    wake_.notify_all();
    task.done.wait(lock, [&] { return task.chunks == 0; });
}

void Evaluator::ForEach(size_t n, size_t grain, const std::function<void(size_t)>& fn)
{
    Task task;
    task.n = n;
    task.grain = grain;
    task.fn = [&fn](size_t i, const std::shared_ptr<ke::AssetPool>&) { fn(i); };
    Submit(task);
}

std::vector<Evaluator::Result> Evaluator::Run(const LevelStart& start, const std::vector<Shot>& batch,
                                              const Limits& limits)
{
    std::vector<Result> results(batch.size());
    std::atomic<size_t> firstWin{batch.size()};
    Task task;
    task.n = batch.size();
    task.fn = [&](size_t i, const std::shared_ptr<ke::AssetPool>& pool)
    {
        if (i > firstWin) return; // past a win already found: left out below
        results[i].outcome = Simulate(start, batch[i], limits, pool);
        if (results[i].outcome.won)
            for (size_t w = firstWin; i < w && !firstWin.compare_exchange_weak(w, i);)
            {
            }
    };
    Submit(task);
    for (size_t i = firstWin + 1; i < results.size(); ++i) results[i] = {{}, true};
    return results;
}

void Evaluator::Work()
{
    // Each thread keeps the assets its instances loaded: every candidate is a fresh instance, but
    // the files are read once per thread.
    auto pool = std::make_shared<ke::AssetPool>();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;)
    {
        wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        Task& task = *queue_.front();
        const size_t from = task.next, to = std::min(task.n, from + task.grain);
        task.next = to;
        if (to == task.n) queue_.pop_front();
        lock.unlock();
        for (size_t i = from; i < to; ++i) task.fn(i, pool);
        lock.lock();
        if (--task.chunks == 0) task.done.notify_all();
    }
}

// [SECTION] The search

namespace
{

class Search
{
public:
    Search(const LevelStart& start, Evaluator& ev, const PlanOptions& o)
        : start_(start), aim_(AimView(start)), ev_(ev), options_(o), t0_(Now()), timed_(Timed(start)),
          maxDelay_(LongestWait(start, kMaxDelay))
    {
    }

    Plan Run()
    {
        if (aim_.enemies.empty())
        {
            plan_.error = start_.coinLevel ? "the coin level has no coin to aim at"
                                           : "the level has no enemy to aim at";
            return Finish();
        }
        // The ballistic guess: the lowest arc through the nearest enemy.
        std::vector<size_t> order = EnemiesByDistance();
        const EnemyView& first = aim_.enemies[order.front()];
        Shot guess = ArcsThrough(aim_, first.aim, {0}).front();
        if (Try({guess}) || Stop()) return Finish(plan_.found && tried_.size() == 1);
        if (Try(Forecasts(16)) || Stop()) return Finish();
        if (Try(Seeds(order)) || Stop()) return Finish();
        if (Try(ObjectSeeds(aim_, maxDelay_, DragFrames(aim_))) || Stop()) return Finish();
        // Refine the best candidates; when they settle, the next best, then the whole grid.
        bool grid = false;
        while (!Stop())
        {
            std::vector<Shot> centres = NextCentres(3);
            if (centres.empty())
            {
                if (grid) break;
                grid = true;
                if (Try(Grid(guess))) break;
                continue;
            }
            if (Refine(centres, 30)) break;
        }
        return Finish();
    }

private:
    std::vector<size_t> EnemiesByDistance() const
    {
        std::vector<size_t> order(aim_.enemies.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) {
                             return ke::Distance(aim_.hero, aim_.enemies[a].aim) <
                                    ke::Distance(aim_.hero, aim_.enemies[b].aim);
                         });
        return order;
    }

    /// Arcs through every enemy (a patrol where it will be when she arrives, for a few waits), the
    /// ones that pass more enemies first.
    std::vector<Shot> Seeds(const std::vector<size_t>& order) const
    {
        struct Ranked
        {
            Shot shot;
            int onArc;
            size_t rank;
        };
        std::vector<Ranked> ranked;
        for (size_t k = 0; k < order.size(); ++k)
        {
            const EnemyView& e = aim_.enemies[order[k]];
            std::vector<int> delays = {0};
            std::vector<float> spreads = {0};
            for (float d = 5; d <= 40; d += 5)
            {
                spreads.push_back(d);
                spreads.push_back(-d);
            }
            if (e.patrols)
            {
                delays = {0, 20, 40, 60, 80, 100, 120, 150, kMaxDelay};
                spreads = {0, 10, -10, 20, -20};
            }
            else if (e.throwsDarts)
            {
                // A gap between its darts: the forecast does not see them, the game does.
                delays = {0, 30, 60, 90, 120, 150, kMaxDelay};
                spreads = {0, 10, -10};
            }
            for (int delay : delays)
                for (float spread : spreads)
                {
                    // Aim where the enemy will be: the flight time depends on the arc, so settle it
                    // in a few rounds.
                    ke::Vec2 target = e.AimIn(float(delay + DragFrames(aim_)) / 60.0f);
                    Shot shot = ArcsThrough(aim_, target, {spread}).front();
                    for (int it = 0; it < 3 && e.patrols; ++it)
                    {
                        float t = float(delay + DragFrames(aim_)) / 60.0f + FlightTime(aim_, shot, target);
                        target = e.AimIn(t);
                        shot = ArcsThrough(aim_, target, {spread}).front();
                    }
                    shot.delay = delay;
                    ranked.push_back({shot, EnemiesOnArc(aim_, shot), ranked.size()});
                }
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const Ranked& a, const Ranked& b) { return a.onArc > b.onArc; });
        std::vector<Shot> out;
        for (const Ranked& r : ranked) out.push_back(r.shot);
        return out;
    }

    /// The `count` most promising shots by the forecast, apart from one another: a coarse angle ×
    /// power (× wait) grid, then a finer one around its best cells.
    std::vector<Shot> Forecasts(size_t count) const
    {
        struct Ranked
        {
            Shot shot;
            Forecast f;
        };
        std::vector<Ranked> all;
        const float pmax = aim_.tuning.distanceMax;
        std::vector<Shot> shots;
        auto consider = [&](Shot s)
        {
            s.angle = Wrap(s.angle);
            s.power = std::clamp(s.power, 0.05f, pmax);
            shots.push_back(s);
        };
        // The forecasts of the shots considered so far, kept in the order they were considered.
        auto forecast = [&]
        {
            std::vector<Forecast> f(shots.size());
            ev_.ForEach(shots.size(), 128, [&](size_t i) { f[i] = Predict(aim_, shots[i]); });
            for (size_t i = 0; i < shots.size(); ++i)
                if (f[i].kills > 0 || f[i].miss < 2) all.push_back({shots[i], f[i]});
            shots.clear();
        };
        auto best = [&](size_t n, float apart, float powerApart)
        {
            std::stable_sort(all.begin(), all.end(),
                             [](const Ranked& x, const Ranked& y)
                             {
                                 if (x.f.kills != y.f.kills) return x.f.kills > y.f.kills;
                                 if (x.f.exits != y.f.exits) return !x.f.exits;
                                 return x.f.miss < y.f.miss;
                             });
            std::vector<Shot> out;
            for (const Ranked& r : all)
            {
                if (out.size() >= n) break;
                bool near = false;
                for (const Shot& o : out)
                    near = near || (o.delay == r.shot.delay && std::fabs(o.angle - r.shot.angle) < apart &&
                                    std::fabs(o.power - r.shot.power) < powerApart);
                if (!near) out.push_back(r.shot);
            }
            return out;
        };
        std::vector<int> delays = {0};
        if (timed_)
            for (int d = 15; d <= kMaxDelay; d += 15) delays.push_back(d);
        for (int delay : delays)
            for (int a = 0; a < 360; a += 2)
                for (int k = 4; k <= 40; k += 2) consider({float(a), pmax * float(k) / 40.0f, delay});
        forecast();
        for (const Shot& c : best(48, 4, 0.15f * pmax))
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j)
                    if (i || j)
                        consider({c.angle + 0.5f * float(i), c.power + pmax * 0.025f * float(j), c.delay});
        forecast();
        return best(count, 3, 0.1f * pmax);
    }

    /// Angle × power over the whole circle, nearest the guess's direction first.
    std::vector<Shot> Grid(const Shot& guess) const
    {
        std::vector<Shot> out;
        const float pmax = start_.tuning.distanceMax;
        // Directions alternate around the guess in steps of 10°: from 60° they go 60, 70, 50, 80,
        // 40 and on to the opposite side. With five powers each that makes 180 shots, none with a
        // wait.
        for (int a = 0; a < 36; ++a)
            for (float f : {0.95f, 0.8f, 0.65f, 0.5f, 0.35f})
                out.push_back(
                    {Wrap(guess.angle + float(a % 2 ? (a + 1) / 2 : -(a / 2)) * 10.0f), f * pmax, 0});
        return out;
    }

    /// The `n` best candidates not refined yet (and not next to one that was).
    std::vector<Shot> NextCentres(size_t n)
    {
        std::vector<const Tried*> best;
        for (const Tried& t : tried_)
            if (t.outcome.kills >= 0 && !t.outcome.won) best.push_back(&t);
        std::stable_sort(best.begin(), best.end(),
                         [](const Tried* a, const Tried* b)
                         { return a->outcome.Score() > b->outcome.Score(); });
        std::vector<Shot> out;
        for (const Tried* t : best)
        {
            if (out.size() >= n) break;
            bool near = false;
            for (const Shot& c : refined_)
                near = near || (std::fabs(c.angle - t->shot.angle) < 1.5f &&
                                std::fabs(c.power - t->shot.power) < 0.06f && c.delay == t->shot.delay);
            if (near) continue;
            out.push_back(t->shot);
            // Recorded at once, so the picks of one call also keep apart from one another. Only
            // the starting point is noted, so the place a refinement ends at can become a centre
            // later.
            refined_.push_back(t->shot);
        }
        return out;
    }

    /// Pattern search around `shots`: steps in angle and power (and the wait, when enemies move or
    /// throw), diagonals included so a narrow ridge of good shots can be followed; a step is halved
    /// when no neighbour does better.
    bool Refine(const std::vector<Shot>& shots, int rounds)
    {
        struct Centre
        {
            Shot shot;
            double score;
            float da = 3, dp = 0.12f;
            int dd = 12;
        };
        std::vector<Centre> centres;
        for (const Shot& sh : shots)
        {
            auto it = seen_.find(Key(sh));
            centres.push_back({sh, it != seen_.end() ? tried_[it->second].outcome.Score() : -1e9});
        }
        const float pmax = start_.tuning.distanceMax;
        for (int round = 0; round < rounds && !centres.empty(); ++round)
        {
            std::vector<Shot> batch;
            std::vector<size_t> owner;
            for (size_t c = 0; c < centres.size(); ++c)
            {
                const Centre& ce = centres[c];
                std::vector<Shot> n;
                for (int a = -1; a <= 1; ++a)
                    for (int p = -1; p <= 1; ++p)
                        if (a || p)
                            n.push_back({ce.shot.angle + float(a) * ce.da,
                                         std::clamp(ce.shot.power + float(p) * ce.dp, 0.05f, pmax),
                                         ce.shot.delay});
                if (timed_)
                {
                    n.push_back({ce.shot.angle, ce.shot.power, std::min(maxDelay_, ce.shot.delay + ce.dd)});
                    if (ce.shot.delay > 0)
                        n.push_back({ce.shot.angle, ce.shot.power, std::max(0, ce.shot.delay - ce.dd)});
                }
                for (Shot& s : n)
                {
                    s.angle = Wrap(s.angle);
                    batch.push_back(s);
                    owner.push_back(c);
                }
            }
            size_t first = tried_.size();
            std::vector<size_t> index;
            if (Try(batch, &index)) return true;
            if (Stop()) return false;
            std::vector<bool> moved(centres.size(), false);
            for (size_t i = 0; i < batch.size(); ++i)
            {
                if (index[i] < first || index[i] >= tried_.size()) continue;
                const Tried& t = tried_[index[i]];
                Centre& ce = centres[owner[i]];
                if (t.outcome.Score() > ce.score + 1e-6)
                {
                    ce.shot = t.shot;
                    ce.score = t.outcome.Score();
                    moved[owner[i]] = true;
                }
            }
            bool any = false;
            for (size_t c = 0; c < centres.size(); ++c)
            {
                if (!moved[c])
                {
                    centres[c].da *= 0.5f;
                    centres[c].dp *= 0.5f;
                    centres[c].dd = std::max(1, centres[c].dd / 2);
                }
                any = any || centres[c].da > 0.05f;
            }
            if (!any) break;
        }
        return false;
    }

    /// Plays the shots not tried yet; true once one wins. `index` (optional) maps each shot to its
    /// entry in tried_ (or past the end when it was a repeat or left out).
    bool Try(const std::vector<Shot>& shots, std::vector<size_t>* index = nullptr)
    {
        std::vector<Shot> fresh;
        std::vector<size_t> slot(shots.size(), size_t(-1));
        for (size_t i = 0; i < shots.size(); ++i)
        {
            auto key = Key(shots[i]);
            auto it = seen_.find(key);
            if (it != seen_.end())
            {
                slot[i] = it->second;
                continue;
            }
            // The index is reserved before the shot is played, so a duplicate later in the same
            // batch finds it too. This relies on fresh[i] landing at tried_[base + i] below.
            seen_[key] = tried_.size() + fresh.size();
            slot[i] = tried_.size() + fresh.size();
            fresh.push_back(shots[i]);
        }
        if (index) *index = slot;
        if (fresh.empty()) return false;
        size_t base = tried_.size();
        std::vector<Evaluator::Result> results = ev_.Run(start_, fresh, options_.limits);
        for (size_t i = 0; i < fresh.size(); ++i)
        {
            if (results[i].skipped)
            {
                // Forgotten as a key because it was never played, but still given a place in
                // tried_, or the indices of the shots after it would be off by one.
                seen_.erase(Key(fresh[i]));
                tried_.push_back({fresh[i], {}});
                tried_.back().outcome.kills = -1000; // never a centre
                continue;
            }
            const Outcome& o = results[i].outcome;
            ++plan_.candidates;
            plan_.frames += o.frames;
            // Keeps the first error, which makes Stop end the search after this batch.
            if (!o.error.empty() && plan_.error.empty()) plan_.error = o.error;
            tried_.push_back({fresh[i], o});
        }
        for (size_t i = base; i < tried_.size(); ++i)
        {
            const Tried& t = tried_[i];
            if (t.outcome.kills < 0) continue;
            // The best losing shot is kept too, so the plan has something to offer when nothing
            // wins.
            if (!haveBest_ || t.outcome.Score() > plan_.outcome.Score())
            {
                haveBest_ = true;
                plan_.shot = t.shot;
                plan_.outcome = t.outcome;
            }
            // A win replaces the best shot whatever their scores, and the first in batch order
            // stays.
            if (t.outcome.won && !plan_.found)
            {
                plan_.found = true;
                plan_.shot = t.shot;
                plan_.outcome = t.outcome;
            }
        }
        return plan_.found;
    }

    bool Stop()
    {
        if (!plan_.error.empty()) return true;
        if (Now() - t0_ < options_.maxSeconds) return false;
        plan_.outOfTime = true;
        return true;
    }

    Plan Finish(bool firstGuessWon = false)
    {
        plan_.firstGuessWon = firstGuessWon;
        plan_.wallSeconds = Now() - t0_;
        return plan_;
    }

    const LevelStart& start_;
    const LevelStart aim_; ///< what is aimed at: the enemies, or a coin level's coins
    Evaluator& ev_;
    PlanOptions options_;
    double t0_;
    bool timed_ = false;
    int maxDelay_ = kMaxDelay; ///< the longest wait tried: a slow platform's round trip may take longer
    bool haveBest_ = false;
    Plan plan_;
    // Grows only at the end, so the indices kept in seen_ stay valid.
    std::vector<Tried> tried_;
    std::vector<Shot> refined_; ///< centres refined so far
    std::map<std::tuple<int, int, int>, size_t> seen_;
};

} // namespace

Plan PlanLevel(const LevelStart& start, Evaluator& evaluator, const PlanOptions& options)
{
    return Search(start, evaluator, options).Run();
}

} // namespace kbot
