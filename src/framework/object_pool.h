// ObjectPool<T>: spare objects of one kind, handed out oldest first, made by a creator when none is
// spare. T is a value that can be "none" (T{}): a handle, a pointer, a shared pointer.
//
// The creator receives a deliver callback and calls it with a new T at once, later, or never. A
// delivery the pool no longer wants — after Create() returned, or after the pool was cleared or
// destroyed — goes to the destroyer instead of being lost.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>

namespace ZevBasic::Common
{

template <class T>
class ObjectPool
{
public:
    using Deliver = std::function<void(T)>;
    using Creator = std::function<void(Deliver)>;
    using Destroyer = std::function<void(T)>;

    /// Either callback may be absent.
    explicit ObjectPool(Creator creator = {}, Destroyer destroyer = {})
        : creatFun(std::move(creator)), destroyFun_(std::make_shared<Destroyer>(std::move(destroyer))),
          state_(std::make_shared<State>())
    {
    }
    ~ObjectPool() { state_->alive = false; }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Most spare objects kept; Add beyond it destroys.
    void SetMaxLimit(int v) { maxLimit = v; }

    /// The oldest spare object, else Create().
    T Get()
    {
        if (!pool.empty()) return Take();
        return Create();
    }

    /// The oldest spare object passed to `callback` at once, else CreateAsync(callback).
    void GetAsync(std::function<void(T)> callback)
    {
        if (!pool.empty())
        {
            T v = Take();
            if (callback) callback(std::move(v));
            return;
        }
        CreateAsync(std::move(callback));
    }

    /// Calls the creator and returns what it delivered during the call; none when there is no creator
    /// or it delivers later (a later delivery, or a second one, is destroyed).
    T Create()
    {
        if (!creatFun) return T{};
        auto call = std::make_shared<SyncCall>();
        auto destroy = destroyFun_;
        creatFun(
            [call, destroy](T v)
            {
                if (call->open && !call->got)
                {
                    call->value = std::move(v);
                    call->got = true;
                }
                else if (*destroy)
                    (*destroy)(std::move(v));
            });
        call->open = false;
        return std::move(call->value);
    }

    /// Calls the creator with a deliver callback that passes the object to `callback`; with no creator,
    /// calls `callback` with none at once.
    void CreateAsync(std::function<void(T)> callback)
    {
        if (!creatFun)
        {
            if (callback) callback(T{});
            return;
        }
        auto state = state_;
        auto destroy = destroyFun_;
        uint64_t epoch = state_->epoch;
        creatFun(
            [state, destroy, epoch, callback = std::move(callback)](T v)
            {
                if (state->alive && state->epoch == epoch)
                {
                    if (callback) callback(std::move(v));
                }
                else if (*destroy)
                    (*destroy)(std::move(v));
            });
    }

    /// Keeps `value` as a spare when fewer than maxLimit are spare; otherwise destroys it.
    void Add(T value)
    {
        if (int64_t(pool.size()) < int64_t(maxLimit))
            pool.push_back(std::move(value));
        else if (*destroyFun_)
            (*destroyFun_)(std::move(value));
    }

    /// Destroys every spare object (when there is a destroyer) and empties the pool. Creations still
    /// pending are no longer wanted.
    void Clear()
    {
        ++state_->epoch;
        std::deque<T> spare;
        spare.swap(pool);
        if (*destroyFun_)
            for (T& v : spare) (*destroyFun_)(std::move(v));
    }

    /// Number of spare objects.
    size_t Count() const { return pool.size(); }

    int maxLimit = std::numeric_limits<int>::max();
    std::deque<T> pool;
    Creator creatFun;

private:
    struct State
    {
        bool alive = true;
        uint64_t epoch = 0; ///< moves on at each Clear
    };
    struct SyncCall
    {
        bool open = true;
        bool got = false;
        T value{};
    };
    T Take()
    {
        T v = std::move(pool.front());
        pool.pop_front();
        return v;
    }

    // Shared with pending deliveries, which may outlive the pool.
    std::shared_ptr<Destroyer> destroyFun_;
    std::shared_ptr<State> state_;
};

} // namespace ZevBasic::Common
