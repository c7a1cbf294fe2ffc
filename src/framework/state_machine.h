// StateMachine<TKey> and StateBase<T>: the framework's small generic state machine. States are owned by
// the machine and keyed by an id (an enum, an int or a string); exactly one of them is current. The
// hero uses it with PlayerStatus ids; other widgets use it with integer ids.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "framework/xdebug.h"

namespace ZevBasic::Common
{

template <class T>
class StateMachine;

/// A state of a StateMachine<T>. Override what the state does; every operation does nothing by default.
template <class T>
class StateBase
{
public:
    explicit StateBase(T id) : Id(id) {}
    virtual ~StateBase() = default;

    /// The machine that owns the state; set by AddState.
    StateMachine<T>* Machine = nullptr;
    /// The state's id.
    T Id;

    /// The state became current; `t` is the free integer given to GoState.
    virtual void OnEnter(int t = 0) { (void)t; }
    /// One step while current (the owner decides how often).
    virtual void OnUpdate() {}
    /// The state stops being current (not called by ResetState or Clear).
    virtual void OnEnd() {}
};

/// Log channels of the machine's messages.
inline constexpr uint32_t kStateMachineChannel = 1u;
inline constexpr uint32_t kSysChannel = 262144u;

template <class TKey>
class StateMachine
{
public:
    using State = StateBase<TKey>;

    /// The registered states by id.
    std::map<TKey, std::unique_ptr<State>> stateDic;

    /// The current state's id; the default value of TKey when there is none.
    TKey StateId() const { return curState ? curState->Id : TKey{}; }
    /// The current state, or null.
    State* CurState() const { return curState; }

    /// Takes `state`; an empty one is ignored. A second state with a registered id is dropped (and
    /// logged on the SYS channel); the first one stays.
    void AddState(std::unique_ptr<State> state)
    {
        if (!state) return;
        if (stateDic.count(state->Id))
        {
            XDebug::LogError(kSysChannel, "StateMachine Contains State:" + IdText(state->Id));
            return;
        }
        state->Machine = this;
        TKey id = state->Id;
        stateDic.emplace(id, std::move(state));
    }
    /// Removes the state registered under `state`'s id.
    void RemoveState(const State* state)
    {
        if (state) RemoveState(state->Id);
    }
    /// Removes the state of `id`; when it is current the machine has no current state afterwards.
    void RemoveState(TKey id)
    {
        auto it = stateDic.find(id);
        if (it == stateDic.end()) return;
        if (curState == it->second.get()) curState = nullptr;
        stateDic.erase(it);
    }
    /// Removes every state; none is current afterwards.
    void Clear()
    {
        curState = nullptr;
        stateDic.clear();
    }
    /// Steps the current state.
    void OnUpdate()
    {
        if (curState) curState->OnUpdate();
    }
    /// Makes `id` current: the old state's OnEnd, then the new state's OnEnter(t) (the new state is
    /// already current while it runs). An unregistered id is logged and changes nothing; the current id
    /// changes nothing either (no OnEnd/OnEnter pair).
    void GoState(TKey id, int t = 0)
    {
        auto it = stateDic.find(id);
        if (it == stateDic.end())
        {
            XDebug::LogError(kStateMachineChannel, "StateMachine no state:" + IdText(id));
            return;
        }
        if (curState && curState->Id == id) return;
        if (curState) curState->OnEnd();
        curState = it->second.get();
        curState->OnEnter(t);
    }
    /// Forgets the current state without calling its OnEnd.
    void ResetState() { curState = nullptr; }

private:
    static std::string IdText(const TKey& id)
    {
        std::ostringstream s;
        if constexpr (std::is_enum_v<TKey>)
            s << static_cast<long long>(id);
        else
            s << id;
        return s.str();
    }

    State* curState = nullptr;
};

} // namespace ZevBasic::Common
