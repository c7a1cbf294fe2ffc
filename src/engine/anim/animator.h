// Animator: plays the states of an animation controller on an object and its children.
//
//   auto* a = go->AddComponent<ke::Animator>();
//   a->SetController(loader.Load<ke::AnimController>("Assets/.../Enemy.controller"));
//   a->SetFloat("EnemyMove", 2);
//   a->CrossFade("Attack1", 0.1f);
//
// Play and CrossFade are requests: they take effect at the animator's next step (in the animation phase
// of the same frame when made earlier in it); the state queries show the playing state until then. The
// last request of a frame wins. Animators run in scaled time unless `SetUnscaledTime(true)`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_controller.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/component.h"

namespace ke
{

class AnimatorSystem;

class Animator : public Component
{
public:
    Animator();
    ~Animator() override;

    // [SECTION] Controller
    /// Sets the controller; the playing states exit first. The default state plays at the next step.
    void SetController(AssetHandle<AnimController> controller);
    const AssetHandle<AnimController>& controller() const { return controller_; }

    // [SECTION] States
    /// Plays `state` from its start without a fade. Playing the current state again does nothing.
    /// Unknown states are logged once and ignored.
    void Play(std::string_view state);
    void Play(uint32_t stateHash);
    /// Fades into `state` over `normalizedDuration` times the current state's length. Fading to the
    /// current state does nothing.
    void CrossFade(std::string_view state, float normalizedDuration);
    /// As CrossFade, with the fade in seconds of animator time.
    void CrossFadeInFixedTime(std::string_view state, float seconds);

    /// The playing state (the destination while a cross-fade runs); empty / 0 when none plays.
    const std::string& currentStateName() const;
    uint32_t currentStateHash() const;
    /// Time of the current state over its length; the integer part counts the passes.
    float normalizedTime() const;
    /// Seconds of one pass of the current state (its speed applied); 0 when none plays.
    float currentStateLength() const;
    AnimStateInfo currentStateInfo() const;
    bool IsInTransition() const { return prev_.state >= 0; }
    bool HasState(std::string_view state) const;

    // [SECTION] Parameters (unknown names and type mismatches are logged once and ignored)
    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Bools and triggers.
    bool GetBool(std::string_view name) const;
    int GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // [SECTION] Playback
    /// Multiplies the animator's time; 0 pauses it (hooks still get updates with dt 0).
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool on) { unscaledTime_ = on; }
    /// Finds the animated children again (after children were added, renamed or destroyed).
    void Rebind() { bound_ = false; }

    /// Advances the animator by `dt` seconds of frame time (before its speed). The animation phase
    /// calls it for every active, enabled animator.
    /// @warning Not from a state hook of this animator.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct HookSlot
    {
        std::unique_ptr<StateHook> hook;
        bool entered = false;
    };
    struct Playing
    {
        int state = -1;
        float time = 0;      ///< state seconds since entry
        float lastNorm = -1; ///< normalised time after the previous step, for exit times
        bool entered = false;
    };
    struct PlayRequest
    {
        int state = -1;
        float duration = 0;
        bool fade = false;
        bool fixed = false;
    };
    struct BoundTrack
    {
        TrackSetter set;
    };

    const AnimController* ctrl() const { return controller_.get(); }
    void Queue(int state, float duration, bool fade, bool fixed);
    int StateOrWarn(std::string_view name) const;
    int ParamOrWarn(std::string_view name, AnimParamType type, const char* what,
                    bool triggerOk = false) const;
    void Warn(const std::string& key, const std::string& message) const;
    void ResetForController();
    void ApplyPendingController();
    bool Still(uint32_t epoch) const { return epoch_ == epoch && IsAlive(); }
    float PassSeconds(const Playing& p) const;
    void BuildHooks();
    void BindTracks();

    // State changes; each returns false when a hook disabled the animator or changed its controller.
    bool ChangeState(int target, float fadeSeconds, float offset);
    bool EnterState(Playing& p);
    void ExitState(const Playing& p);
    bool UpdateHooks(const Playing& p, float dt);
    bool TryTransitions();
    bool Passes(const AnimTransition& t) const;
    float FadeSeconds(float duration, bool fixed) const;
    AnimStateInfo Info(const Playing& p) const;
    const AnimState& StateAt(int i) const { return ctrl()->states()[size_t(i)]; }
    void ApplyTracks();

    AssetHandle<AnimController> controller_;
    AssetHandle<AnimController> pendingController_;
    bool hasPendingController_ = false;
    std::vector<double> params_;
    std::vector<std::vector<HookSlot>> hooks_; // per state
    std::vector<BoundTrack> tracks_;           // per controller binding
    bool hooksBuilt_ = false;
    bool bound_ = false;
    Playing cur_;
    Playing prev_; ///< the state fading out, while a cross-fade runs
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    PlayRequest request_;
    bool hasRequest_ = false;
    float speed_ = 1;
    bool unscaledTime_ = false;
    int busy_ = 0;       ///< inside a step or a run of hook calls: controller changes wait
    uint32_t epoch_ = 0; ///< moves on when the animator is disabled or its controller changes
    // Scratch for blending tracks.
    std::vector<TrackValue> values_;
    std::vector<uint8_t> touched_;
};

} // namespace ke
