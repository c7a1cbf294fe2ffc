// UiEvent: a list of callbacks (a button's onClick, a trigger's entry), called in the order added.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ke
{

template <class... Args>
class UiEvent
{
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a callback; returns a token for RemoveListener.
    int AddListener(Fn fn)
    {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int token)
    {
        std::erase_if(listeners_, [&](auto& l) { return l.first == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    /// Calls the callbacks listening when the call starts, in order. Callbacks may add or remove
    /// listeners: one added during the call is not called by it, one removed before its turn is not
    /// called either.
    void Invoke(Args... args) const
    {
        auto copy = listeners_;
        for (auto& [token, fn] : copy)
            if (fn && Listening(token)) fn(args...);
    }

private:
    bool Listening(int token) const
    {
        for (auto& l : listeners_)
            if (l.first == token) return true;
        return false;
    }

    std::vector<std::pair<int, Fn>> listeners_;
    int next_ = 1;
};

} // namespace ke
