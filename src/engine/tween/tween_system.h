// TweenSystem: the per-game service that owns every tween and advances them in the tweens phase.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/slot_table.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_core.h"

namespace ke
{
class Game;
class Object;
} // namespace ke

namespace ke::tween
{

class TweenSystem
{
public:
    explicit TweenSystem(Game& game);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The system of the game running on this thread, created on first use; null without a game.
    static TweenSystem* Current();

    /// Creates a tween of type T, playing from the next tweens phase (this frame's when it is still
    /// to come). The pointer stays valid until the tween dies; keep its id, not the pointer.
    template <class T>
    T* Create()
    {
        auto p = std::make_unique<T>();
        T* raw = p.get();
        Add(std::move(p));
        return raw;
    }
    /// The live tween of `id`, or null once it was killed, finished or belongs to another system.
    TweenBase* Get(TweenId id) const;
    /// Moves a top-level tween into `seq` (it stops playing on its own).
    bool Nest(TweenBase* child, SequenceTween* seq);

    /// Ends `t` at its end value with its completion callbacks (an endless tween ends its current
    /// pass), then kills it. Nested tweens are completed by their sequence only.
    void Complete(TweenBase* t);
    /// Kills every tween whose owner is `target` (completing top-level ones first when asked);
    /// returns how many. Nested tweens are skipped by their sequences from then on.
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    /// Live tweens owned by `target`.
    int CountFor(const Object* target) const;
    /// Live top-level tweens.
    size_t activeCount() const;

    /// Advances every top-level tween by the frame's scaled or unscaled delta.
    void Step();

private:
    void Add(std::unique_ptr<TweenBase> t);
    void Free(TweenBase* t);
    void Sweep();

    Game& game_;
    int hook_ = 0;
    SlotTable<std::unique_ptr<TweenBase>> slots_;
    std::vector<TweenBase*> active_; // top-level, in creation order
    int stepping_ = 0;
};

} // namespace ke::tween
