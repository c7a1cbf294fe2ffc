/*
 * Plays the states of a shared controller on one object, with parameter values, hook objects and
 * track setters of the animator's own. Play and the cross-fades only store a request; Step does
 * the work in a fixed order: request or default state, clocks, hook updates, transitions, end of a
 * fade, track values. Hooks run in the middle of this and may disable the animator or swap its
 * controller. `busy_` therefore postpones a swap, and a changed `epoch_` tells the code after a
 * hook call to stop. At most two states play at once, `cur_` and the fading `prev_`.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/core/game.h"

namespace ke
{

Animator::Animator() = default;
Animator::~Animator() = default;

// [SECTION] Controller

void Animator::SetController(AssetHandle<AnimController> controller)
{
    // Called from a hook, an immediate swap would destroy the hook slots and states still in use
    // further up the stack. Only the latest waiting controller is kept.
    if (busy_ > 0)
    {
        pendingController_ = std::move(controller);
        hasPendingController_ = true;
        return;
    }
    // The exits need the old controller, since they look their state up through it, so they run
    // before the assignment. Being busy meanwhile parks a SetController made by an exit hook
    // instead of recursing.
    ++busy_;
    if (prev_.state >= 0) ExitState(prev_);
    if (cur_.state >= 0) ExitState(cur_);
    --busy_;
    ++epoch_;
    controller_ = std::move(controller);
    ResetForController();
}

void Animator::ApplyPendingController()
{
    if (busy_ > 0 || !hasPendingController_) return;
    // Cleared before the call: an exit hook in SetController may park another controller, and
    // clearing afterwards would lose it.
    hasPendingController_ = false;
    SetController(std::move(pendingController_));
}

// Drops whatever is indexed by the old controller's states, parameters or bindings. That includes
// a queued Play, so a request has to be made after the controller is set. Hooks and tracks are
// rebuilt at the next step.
void Animator::ResetForController()
{
    prev_ = {};
    cur_ = {};
    hasRequest_ = false;
    fadeElapsed_ = fadeDuration_ = 0;
    hooks_.clear();
    tracks_.clear();
    hooksBuilt_ = bound_ = false;
    params_.clear();
    if (ctrl())
        for (auto& p : ctrl()->parameters()) params_.push_back(p.defaultValue);
}

// Hook objects are created per animator, because the controller is shared and hooks may keep
// state. `hooks_` runs parallel to the controller's states, and the fields are applied before any
// hook is entered.
void Animator::BuildHooks()
{
    hooksBuilt_ = true;
    hooks_.clear();
    hooks_.resize(ctrl()->states().size());
    for (size_t i = 0; i < hooks_.size(); ++i)
        for (const AnimHook& h : ctrl()->states()[i].hooks)
        {
            HookSlot slot;
            slot.hook = h.type->create();
            for (auto& f : h.fields) f->Apply(*slot.hook);
            hooks_[i].push_back(std::move(slot));
        }
}

void Animator::BindTracks()
{
    // Set even if some children turn out to be missing, so a failed lookup is not repeated each
    // step; Rebind asks for a new one. A binding that fails keeps an empty setter, which
    // ApplyTracks skips.
    bound_ = true;
    const auto& bindings = ctrl()->bindings();
    tracks_.assign(bindings.size(), {});
    for (size_t i = 0; i < bindings.size(); ++i)
    {
        const AnimBinding& b = bindings[i];
        Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!t)
        {
            Warn(Str("child|", b.path), Str("no child \"", b.path, "\" for its tracks"));
            continue;
        }
        tracks_[i].set = b.property->bind(*t->gameObject());
        if (!tracks_[i].set)
            Warn(Str("prop|", b.path, "|", b.property->name),
                 Str("\"", b.path, "\" has no property \"", b.property->name, "\" for its tracks"));
    }
}

// [SECTION] Requests

void Animator::Queue(int state, float duration, bool fade, bool fixed)
{
    // The state is already an index here, so an unknown name is reported at the call and not at
    // the later step. A second request overwrites the first.
    request_ = {state, duration, fade, fixed};
    hasRequest_ = true;
}

void Animator::Play(std::string_view state)
{
    int s = StateOrWarn(state);
    if (s >= 0) Queue(s, 0, false, false);
}

void Animator::Play(uint32_t stateHash)
{
    if (!ctrl())
    {
        // StateOrWarn checks for the controller before it looks at the name, so this call only
        // logs the warning.
        StateOrWarn("");
        return;
    }
    int s = ctrl()->FindStateByHash(stateHash);
    if (s < 0)
    {
        Warn(Str("hash|", stateHash), Str("no state with hash ", stateHash));
        return;
    }
    Queue(s, 0, false, false);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration)
{
    int s = StateOrWarn(state);
    // A negative duration becomes 0, which ChangeState treats as a plain cut.
    if (s >= 0) Queue(s, std::max(0.0f, normalizedDuration), true, false);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds)
{
    int s = StateOrWarn(state);
    if (s >= 0) Queue(s, std::max(0.0f, seconds), true, true);
}

int Animator::StateOrWarn(std::string_view name) const
{
    if (!ctrl())
    {
        Warn("nocontroller", "has no controller");
        return -1;
    }
    int s = ctrl()->FindState(name);
    if (s < 0) Warn(Str("state|", name), Str("no state \"", name, "\""));
    return s;
}

void Animator::Warn(const std::string& key, const std::string& message) const
{
    const std::string object = gameObject() ? gameObject()->name() : std::string();
    const std::string file = ctrl() ? ctrl()->file() : std::string();
    std::string text = file.empty() ? Str("Animator on '", object, "': ", message)
                                    : Str("Animator on '", object, "' (", file, "): ", message);
    // Once per controller asset and name; without a controller, once per object name.
    std::string once = file.empty() ? Str("|", object, "|", key) : Str(file, "|", key);
    Game* g = Game::Current();
    // The system remembers which keys were logged. Without a game or system, the message is logged
    // on every call.
    if (AnimatorSystem* sys = g ? g->FindService<AnimatorSystem>() : nullptr)
        sys->WarnOnce(once, text);
    else
        LogWarning(text);
}

// [SECTION] Queries

const std::string& Animator::currentStateName() const
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string kNone;
    return cur_.state >= 0 ? StateAt(cur_.state).name : kNone;
}

uint32_t Animator::currentStateHash() const
{
    return cur_.state >= 0 ? StateAt(cur_.state).hash : 0;
}

float Animator::normalizedTime() const
{
    return cur_.state >= 0 ? cur_.time / StateAt(cur_.state).length : 0;
}

float Animator::currentStateLength() const
{
    return cur_.state >= 0 ? PassSeconds(cur_) : 0;
}

AnimStateInfo Animator::currentStateInfo() const
{
    return cur_.state >= 0 ? Info(cur_) : AnimStateInfo{};
}

bool Animator::HasState(std::string_view state) const
{
    return ctrl() && ctrl()->FindState(state) >= 0;
}

// The animator's own speed is left out. A state of length 1 at speed 2 takes 0.5 s; a negative
// speed counts by its size, and one near 0 falls back to the plain length to avoid the division.
float Animator::PassSeconds(const Playing& p) const
{
    const AnimState& s = StateAt(p.state);
    float speed = std::fabs(s.speed);
    return speed > 1e-6f ? s.length / speed : s.length;
}

AnimStateInfo Animator::Info(const Playing& p) const
{
    AnimStateInfo info;
    info.state = &StateAt(p.state);
    info.time = p.time;
    // Divides by the state's length, not by `info.length`: `time` already runs at the state's
    // speed. With length 2, speed 2 and time 1 this gives 0.5, while `info.length` is 1.
    info.normalizedTime = p.time / info.state->length;
    info.length = PassSeconds(p);
    return info;
}

// [SECTION] Parameters

int Animator::ParamOrWarn(std::string_view name, AnimParamType type, const char* what, bool triggerOk) const
{
    if (!ctrl())
    {
        Warn("nocontroller", "has no controller");
        return -1;
    }
    int i = ctrl()->FindParameter(name);
    if (i < 0)
    {
        Warn(Str("param|", name), Str("no parameter \"", name, "\""));
        return -1;
    }
    // The index returned is valid for `params_` too, which ResetForController fills in the order
    // of the controller's parameters.
    AnimParamType t = ctrl()->parameters()[size_t(i)].type;
    bool fits = t == type || (triggerOk && t == AnimParamType::Trigger);
    if (!fits)
    {
        // The key holds the calling method, so SetBool and GetInt on the same wrong parameter are
        // each logged once.
        Warn(Str("type|", name, "|", what), Str(what, " on parameter \"", name, "\" of another type"));
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value)
{
    int i = ParamOrWarn(name, AnimParamType::Bool, "SetBool");
    if (i >= 0) params_[size_t(i)] = value ? 1 : 0;
}

void Animator::SetInt(std::string_view name, int value)
{
    int i = ParamOrWarn(name, AnimParamType::Int, "SetInt");
    // Values of all types share one vector of doubles, which holds a 32-bit int exactly, so GetInt
    // returns what was set.
    if (i >= 0) params_[size_t(i)] = value;
}

void Animator::SetFloat(std::string_view name, float value)
{
    int i = ParamOrWarn(name, AnimParamType::Float, "SetFloat");
    if (i >= 0) params_[size_t(i)] = value;
}

void Animator::SetTrigger(std::string_view name)
{
    int i = ParamOrWarn(name, AnimParamType::Trigger, "SetTrigger");
    if (i >= 0) params_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name)
{
    int i = ParamOrWarn(name, AnimParamType::Trigger, "ResetTrigger");
    if (i >= 0) params_[size_t(i)] = 0;
}

bool Animator::GetBool(std::string_view name) const
{
    int i = ParamOrWarn(name, AnimParamType::Bool, "GetBool", true);
    return i >= 0 && params_[size_t(i)] != 0;
}

int Animator::GetInt(std::string_view name) const
{
    int i = ParamOrWarn(name, AnimParamType::Int, "GetInt");
    return i >= 0 ? int(params_[size_t(i)]) : 0;
}

float Animator::GetFloat(std::string_view name) const
{
    int i = ParamOrWarn(name, AnimParamType::Float, "GetFloat");
    return i >= 0 ? float(params_[size_t(i)]) : 0;
}

bool Animator::HasParameter(std::string_view name) const
{
    return ctrl() && ctrl()->FindParameter(name) >= 0;
}

// [SECTION] Lifecycle

void Animator::OnEnable()
{
    if (Game* g = Game::Current()) g->Service<AnimatorSystem>().Add(this);
}

void Animator::OnDisable()
{
    ++epoch_; // a step in progress stops after the hook that got here
    ++busy_;
    if (prev_.state >= 0)
    {
        // Copied and cleared first, so that exit hooks already see IsInTransition() as false and
        // nothing can exit this state again.
        Playing p = prev_;
        prev_ = {};
        ExitState(p);
    }
    // Passes `cur_` itself: ExitState then clears only its `entered` flag. State and time stay,
    // and the first step after enabling enters the state again where it stopped.
    if (cur_.state >= 0) ExitState(cur_);
    --busy_;
    if (Game* g = Game::Current())
        if (AnimatorSystem* sys = g->FindService<AnimatorSystem>()) sys->Remove(this);
    // Does nothing if a step is still running further up the stack; that step applies the
    // controller when it finishes.
    ApplyPendingController();
}

// [SECTION] Stepping

void Animator::Step(float dt)
{
    if (!ctrl() || !isActiveAndEnabled()) return;
    const uint32_t epoch = epoch_;
    ++busy_;
    // Each return below this point must go through `finish`, or `busy_` stays raised and later
    // controller changes would wait forever.
    auto finish = [this]
    {
        --busy_;
        ApplyPendingController();
    };
    if (!hooksBuilt_) BuildHooks();
    // Binding comes before the first write, so setters that remember a rest pose read the object's
    // own.
    if (!bound_) BindTracks();
    const float adt = dt * speed_;

    // Requests first, then the default state or the re-entry after the animator was disabled.
    if (hasRequest_)
    {
        // Cleared before any hook runs, so a Play made by a hook during this step survives for the
        // next one.
        hasRequest_ = false;
        PlayRequest r = request_;
        if (r.state != cur_.state)
        {
            // A state that is not entered, as after a disable, has nothing to fade from, so the
            // new one cuts in.
            float fade = r.fade && cur_.entered ? FadeSeconds(r.duration, r.fixed) : 0;
            if (!ChangeState(r.state, fade, 0)) return finish();
        }
    }
    if (cur_.state < 0)
    {
        if (ctrl()->defaultState() < 0 || !ChangeState(ctrl()->defaultState(), 0, 0)) return finish();
    }
    else if (!cur_.entered && !EnterState(cur_))
        return finish();

    // Time stops at 0 when running backwards but has no upper limit, because its whole passes are
    // counted. A state entered just above already advances by this step.
    cur_.time = std::max(0.0f, cur_.time + adt * StateAt(cur_.state).speed);
    if (prev_.state >= 0)
    {
        prev_.time = std::max(0.0f, prev_.time + adt * StateAt(prev_.state).speed);
        // The fade follows the animator's speed but not that of either state, and the absolute
        // value lets it finish when time runs backwards.
        fadeElapsed_ += std::fabs(adt);
        if (!UpdateHooks(prev_, adt)) return finish();
    }
    if (!UpdateHooks(cur_, adt)) return finish();
    // Comes after the hook updates, so parameters they set can fire a transition in the same step.
    // The new state then shows its start offset and first advances in the next step.
    if (!TryTransitions()) return finish();
    // The slack absorbs float sums: a 0.1 s fade in steps of 0.05 ends on the second one. Ending
    // it before ApplyTracks shows the destination unblended at once.
    if (prev_.state >= 0 && fadeElapsed_ >= fadeDuration_ - 1e-6f)
    {
        Playing p = prev_;
        prev_ = {};
        ExitState(p);
        if (!Still(epoch)) return finish();
    }
    ApplyTracks();
    // Must follow TryTransitions, which compares the previous step's value with the present time
    // to see whether an exit time was crossed.
    cur_.lastNorm = cur_.time / StateAt(cur_.state).length;
    finish();
}

// Measured against the state being left, so it has to be called before ChangeState replaces
// `cur_`. A duration of 0.1 on a state of length 1 at speed 2 gives 0.05 s.
float Animator::FadeSeconds(float duration, bool fixed) const
{
    if (cur_.state < 0) return 0;
    return fixed ? duration : duration * PassSeconds(cur_);
}

bool Animator::ChangeState(int target, float fadeSeconds, float offset)
{
    const uint32_t epoch = epoch_;
    // A fade still running is cut short. Going back from B to A while A fades out therefore exits
    // A's hooks here, before they are entered again below.
    if (prev_.state >= 0)
    {
        Playing p = prev_;
        prev_ = {};
        ExitState(p);
        if (!Still(epoch)) return false;
    }
    // A state has one set of hook slots, so it cannot fade into itself; it exits and enters
    // instead. In a real fade the old state's hooks stay entered and exit when the fade ends.
    if (fadeSeconds > 0 && cur_.entered && target != cur_.state)
    {
        prev_ = cur_;
        fadeElapsed_ = 0;
        fadeDuration_ = fadeSeconds;
    }
    else if (cur_.state >= 0)
    {
        Playing p = cur_;
        cur_ = {};
        ExitState(p);
        if (!Still(epoch)) return false;
    }
    cur_ = {};
    cur_.state = target;
    // The offset is a fraction of the length: 0.25 into a state of length 2 starts at 0.5 s.
    cur_.time = offset * StateAt(target).length;
    return EnterState(cur_);
}

bool Animator::EnterState(Playing& p)
{
    const uint32_t epoch = epoch_;
    p.entered = true;
    // No step has run in this state yet; -1 lies before an exit time of 0, so that one can count
    // as crossed.
    p.lastNorm = -1;
    AnimStateInfo info = Info(p);
    for (HookSlot& slot : hooks_[size_t(p.state)])
    {
        if (!Still(epoch)) return false;
        // Marked before the call, so a hook that disables the animator from OnStateEnter still
        // gets its exit. Hooks after it are not entered and get none.
        slot.entered = true;
        slot.hook->OnStateEnter(*this, info);
    }
    return Still(epoch);
}

void Animator::ExitState(const Playing& p)
{
    if (p.state < 0 || size_t(p.state) >= hooks_.size()) return;
    // Compares addresses: only a caller that passes `cur_` itself keeps the state for re-entry.
    // The others pass a copy and have already cleared the member.
    if (&p == &cur_) cur_.entered = false;
    AnimStateInfo info = Info(p);
    auto& slots = hooks_[size_t(p.state)];
    // Reverse order of entry; each hook that was entered gets its one exit, even if an exit disables
    // the animator on the way.
    for (size_t i = slots.size(); i-- > 0;)
        if (slots[i].entered)
        {
            // Cleared before the call, so a nested exit run started by this hook skips it.
            slots[i].entered = false;
            slots[i].hook->OnStateExit(*this, info);
        }
}

bool Animator::UpdateHooks(const Playing& p, float dt)
{
    const uint32_t epoch = epoch_;
    AnimStateInfo info = Info(p);
    for (HookSlot& slot : hooks_[size_t(p.state)])
    {
        if (slot.entered) slot.hook->OnStateUpdate(*this, info, dt);
        // Checked after each hook, since a disable has already run the exits and further updates
        // would reach hooks that have left.
        if (!Still(epoch)) return false;
    }
    return true;
}

// [SECTION] Transitions

bool Animator::Passes(const AnimTransition& t) const
{
    if (t.hasExitTime)
    {
        // A little slack so that a state of n frames leaves on its n-th frame despite float sums.
        constexpr float kSlack = 1e-5f;
        const AnimState& s = StateAt(cur_.state);
        float n = cur_.time / s.length + kSlack;
        // In a loop with exit time 0.75, a step from 1.70 to 1.76 crosses 1.75 and passes; the
        // next step starts at 1.76 and does not. If the conditions fail on the crossing step, the
        // transition waits for the next pass.
        if (n < t.exitTime) return false;
        // A looping state passes its exit time once per pass; a one-shot state stays past it.
        if (s.loop && !(cur_.lastNorm + kSlack < t.exitTime + std::floor(n - t.exitTime))) return false;
    }
    const auto& params = ctrl()->parameters();
    for (const AnimCondition& c : t.conditions)
    {
        double v = params_[size_t(c.param)];
        AnimParamType type = params[size_t(c.param)].type;
        bool ok = false;
        // Triggers ignore the operator and value. For bools, the truth of "equal" is compared with
        // whether equality was asked for: a false parameter tested with NotEqual and value 1
        // passes.
        if (type == AnimParamType::Trigger)
            ok = v != 0;
        else if (type == AnimParamType::Bool)
            ok = ((v != 0) == (c.value != 0)) == (c.op == AnimConditionOp::Equals);
        else
            switch (c.op)
            {
            case AnimConditionOp::Equals:
                // Exact, on doubles: 0.1f widened to double differs from the double 0.1, so
                // equality suits ints and fractions such as 0.5.
                ok = v == c.value;
                break;
            case AnimConditionOp::NotEqual:
                ok = v != c.value;
                break;
            case AnimConditionOp::Greater:
                ok = v > c.value;
                break;
            case AnimConditionOp::Less:
                ok = v < c.value;
                break;
            }
        if (!ok) return false;
    }
    // Also reached with no conditions, so such a transition fires at its exit time, or at once if
    // it has none.
    return true;
}

bool Animator::TryTransitions()
{
    const AnimTransition* fire = nullptr;
    // Any-state transitions go before the state's own, and the first that passes wins. Without the
    // self test, one whose conditions stay true would restart its state on each step.
    for (const AnimTransition& t : ctrl()->anyState())
        if ((t.to != cur_.state || t.canTransitionToSelf) && Passes(t))
        {
            fire = &t;
            break;
        }
    if (!fire)
        for (const AnimTransition& t : StateAt(cur_.state).transitions)
            if (Passes(t))
            {
                fire = &t;
                break;
            }
    if (!fire) return true;
    // Only the triggers tested by the fired transition are used up. This happens before
    // ChangeState, so a trigger set by a hook there is kept.
    for (const AnimCondition& c : fire->conditions)
        if (ctrl()->parameters()[size_t(c.param)].type == AnimParamType::Trigger)
            params_[size_t(c.param)] = 0;
    return ChangeState(fire->to, FadeSeconds(fire->duration, fire->fixedDuration), fire->offset);
}

// [SECTION] Tracks

static float LocalTime(const AnimState& s, float time)
{
    // A one-shot state holds its end pose. A loop wraps: with length 1, time 2.3 gives 0.3, and
    // exactly 1 is back at 0.
    if (!s.loop) return std::min(time, s.length);
    float t = std::fmod(time, s.length);
    return t < 0 ? t + s.length : t;
}

static TrackValue Sample(const AnimTrack& track, TrackType type, float t)
{
    TrackValue v;
    const auto& times = track.times;
    // `hi` is the first key after t. With keys at 0, 0.5 and 1 holding 0, 20 and 0, t = 0.25 gives
    // a = 0, b = 1, f = 0.5 and the value 10. Before the first or after the last key both indices
    // meet and that key holds. The track needs at least one key.
    size_t hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t a = hi == 0 ? 0 : hi - 1;
    size_t b = std::min(hi, times.size() - 1);
    float f = (b == a || times[b] <= times[a]) ? 0 : (t - times[a]) / (times[b] - times[a]);
    switch (type)
    {
    case TrackType::Float:
        v.number = Lerp(track.numbers[a], track.numbers[b], f);
        break;
    case TrackType::Vec3:
        v.vector = Lerp(track.vectors[a], track.vectors[b], f);
        break;
    case TrackType::Color:
        v.color = Lerp(track.colors[a], track.colors[b], f);
        break;
    case TrackType::Sprite:
        // Sprites do not blend; the earlier key's one shows until the next key is reached.
        v.sprite = track.sprites[a];
        break;
    }
    return v;
}

void Animator::ApplyTracks()
{
    const auto& bindings = ctrl()->bindings();
    if (bindings.empty()) return;
    values_.resize(bindings.size());
    // Bindings that neither playing state animates stay unmarked and are not written, so the
    // object keeps its last value.
    touched_.assign(bindings.size(), 0);
    const AnimState& cs = StateAt(cur_.state);
    const float t = LocalTime(cs, cur_.time);
    for (const AnimTrack& tr : cs.tracks)
    {
        values_[size_t(tr.binding)] = Sample(tr, bindings[size_t(tr.binding)].property->type, t);
        touched_[size_t(tr.binding)] = 1;
    }
    if (prev_.state >= 0)
    {
        const AnimState& ps = StateAt(prev_.state);
        // The destination's share: 0.05 s into a 0.2 s fade it is 0.25, so an old 0 and a new 20
        // give 5.
        float w = fadeDuration_ > 0 ? Clamp01(fadeElapsed_ / fadeDuration_) : 1;
        const float pt = LocalTime(ps, prev_.time);
        for (const AnimTrack& tr : ps.tracks)
        {
            size_t b = size_t(tr.binding);
            TrackValue old = Sample(tr, bindings[b].property->type, pt);
            // Only the old state animates this property, so its value applies in full until the
            // fade ends.
            if (!touched_[b])
            {
                values_[b] = old;
                touched_[b] = 1;
                continue;
            }
            TrackValue& v = values_[b];
            // Blends all the numeric members without looking at the type. The sprite is left
            // alone, so the destination's shows from the start of the fade.
            v.number = Lerp(old.number, v.number, w);
            v.vector = Lerp(old.vector, v.vector, w);
            v.color = Lerp(old.color, v.color, w);
        }
    }
    // Written after all blending, so each setter runs at most once per step and no half-blended
    // value reaches the object.
    for (size_t b = 0; b < bindings.size(); ++b)
        if (touched_[b] && tracks_[b].set) tracks_[b].set(values_[b]);
}

} // namespace ke
