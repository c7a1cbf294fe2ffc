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

    /// Calls every callback; callbacks may add or remove listeners (the call sees the list as it was).
    void Invoke(Args... args) const
    {
        auto copy = listeners_;
        for (auto& [token, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int next_ = 1;
};

} // namespace ke
