// State hooks: behaviour attached to states of an animation controller, called as states play.
//
//   struct DartSpawner : ke::StateHook {
//       bool elite = false;
//       void OnStateUpdate(ke::Animator& a, const ke::AnimStateInfo& s, float dt) override { ... }
//   };
//   ke::StateHookRegistry::Global().Register<DartSpawner>("DartSpawner").Field("elite", &DartSpawner::elite);
//
// A controller names hooks per state ({"type": "DartSpawner", "elite": true}); each animator makes one
// instance per state and hook entry, with the fields applied, when it first plays. Registration happens
// once per process, before any game instance runs (see RegisterAnimTypes).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/fields.h"

namespace ke
{

class Animator;
struct AnimState;

/// What a hook sees of the state it belongs to.
struct AnimStateInfo
{
    const AnimState* state = nullptr;
    float time = 0;           ///< state seconds since the state was entered (its speed applied)
    float normalizedTime = 0; ///< time / length; the integer part counts the passes
    float length = 0;         ///< seconds of one pass

    const std::string& name() const;
    uint32_t hash() const;
    bool IsName(std::string_view n) const { return state && name() == n; }
};

/// Called by the animator for the state it is attached to. Every OnStateEnter gets exactly one
/// OnStateExit: when the state stops playing, when the animator is disabled or its object deactivated,
/// and before the animator is destroyed. See docs/arch/anim.md for the order during cross-fades.
class StateHook
{
public:
    virtual ~StateHook() = default;
    /// The state began to play (at the start of a cross-fade into it).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimStateInfo& /*state*/) {}
    /// Once per animator step while the state plays; `dt` is the animator's step in seconds (scaled
    /// frame time times the animator's speed).
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimStateInfo& /*state*/, float /*dt*/) {}
    /// The state stopped playing (at the end of a cross-fade out of it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimStateInfo& /*state*/) {}
};

/// A hook field value read from a controller, applied to each new hook instance.
class HookFieldValue
{
public:
    virtual ~HookFieldValue() = default;
    virtual void Apply(StateHook& hook) const = 0;
};

struct HookFieldInfo
{
    std::string name;
    std::function<std::unique_ptr<HookFieldValue>(const Json&, ParseContext&)> parse;
};

struct StateHookType
{
    std::string name;
    std::function<std::unique_ptr<StateHook>()> create;
    std::deque<HookFieldInfo> fields;

    const HookFieldInfo* FindField(std::string_view n) const
    {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T, class V>
class HookMemberValue final : public HookFieldValue
{
public:
    HookMemberValue(V T::*m, V v) : member_(m), value_(std::move(v)) {}
    void Apply(StateHook& hook) const override { static_cast<T&>(hook).*member_ = value_; }

private:
    V T::*member_;
    V value_;
};

template <class T>
class StateHookBuilder
{
public:
    explicit StateHookBuilder(StateHookType* t) : t_(t) {}

    /// A field written straight into a member of each instance.
    template <class V>
    StateHookBuilder& Field(const char* name, V T::*member)
    {
        if (t_->FindField(name)) return *this;
        HookFieldInfo f;
        f.name = name;
        f.parse = [member](const Json& j, ParseContext& c) -> std::unique_ptr<HookFieldValue>
        {
            V v{};
            if (!ParseField(j, v, c)) return nullptr;
            return std::make_unique<HookMemberValue<T, V>>(member, std::move(v));
        };
        t_->fields.push_back(std::move(f));
        return *this;
    }

private:
    StateHookType* t_;
};

class StateHookRegistry
{
public:
    /// The process's registry.
    static StateHookRegistry& Global();

    /// Registers T under `name` (a second registration of the same name returns the first).
    template <class T>
    StateHookBuilder<T> Register(std::string name)
    {
        static_assert(std::is_base_of_v<StateHook, T>, "only state hooks register");
        if (StateHookType* existing = FindMutable(name)) return StateHookBuilder<T>(existing);
        StateHookType t;
        t.name = std::move(name);
        t.create = [] { return std::unique_ptr<StateHook>(new T()); };
        types_.push_back(std::move(t));
        return StateHookBuilder<T>(&types_.back());
    }

    /// The hook type registered under `name`, or null.
    const StateHookType* Find(std::string_view name) const;

private:
    StateHookType* FindMutable(std::string_view name);
    std::deque<StateHookType> types_; // stable addresses: controllers point at their entries
};

} // namespace ke
