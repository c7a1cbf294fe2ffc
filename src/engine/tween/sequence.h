// SequenceTween: a timeline of nested tweens, intervals and callbacks, played as one tween.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/tween_core.h"

namespace ke::tween
{

class SequenceTween : public TweenBase
{
public:
    struct Item
    {
        double start = 0;
        TweenBase* tween = nullptr;     ///< a nested tween (kept alive by the system with the sequence)
        std::function<void()> callback; ///< or a callback
        bool fired = false;             ///< the callback ran in this pass
    };

    /// Places `t` (or a callback) on the timeline; the timeline grows to hold it. Building is refused
    /// once the sequence has started.
    void Append(TweenBase* t);
    void Prepend(TweenBase* t);
    void Join(TweenBase* t);
    void Insert(double at, TweenBase* t);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    void AppendCallback(std::function<void()> fn);
    void InsertCallback(double at, std::function<void()> fn);

    const std::vector<Item>& items() const { return items_; }
    /// Every nested tween, for the system that owns them.
    void Children(std::vector<TweenBase*>& out) const;

    void Rewind() override;

protected:
    void Startup() override;
    void Apply(int loop, double f) override;

private:
    bool Locked() const;
    void Place(double at, TweenBase* t, std::function<void()> fn);
    void Shift(double by);
    void AdvanceTo(double pos);
    void RewindChildren();
    void Rearm();

    std::vector<Item> items_;
    double lastStart_ = 0; ///< where the last placed item starts (Join uses it)
    int pass_ = 0;         ///< the pass the timeline is in
    double pos_ = -1;      ///< timeline position of the last advance in this pass
};

} // namespace ke::tween
