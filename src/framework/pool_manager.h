// PoolManager<TKey, T>: one ObjectPool per key, made on demand, over a keyed creator and destroyer.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "framework/object_pool.h"

namespace ZevBasic::Common
{

template <class TKey, class T>
class PoolManager
{
public:
    using Deliver = std::function<void(T)>;
    using Creator = std::function<void(const TKey&, Deliver)>;
    using Destroyer = std::function<void(const TKey&, T)>;

    /// Either callback may be absent.
    explicit PoolManager(Creator creator = {}, Destroyer destroyer = {})
        : creatFun(std::move(creator)), destroyFun(std::move(destroyer))
    {
    }

    /// The limit given to pools made from now on.
    void SetMaxLimit(int v) { maxLimit = v; }

    /// A spare object of `key`, else a new one; none when `key` has no pool and there is no creator
    /// (no pool is made then).
    T Get(const TKey& key)
    {
        ObjectPool<T>* p = PoolFor(key);
        return p ? p->Get() : T{};
    }

    /// As Get, through `callback`; `callback` gets none when there is no pool and no creator.
    void GetAsync(const TKey& key, std::function<void(T)> callback)
    {
        ObjectPool<T>* p = PoolFor(key);
        if (p)
            p->GetAsync(std::move(callback));
        else if (callback)
            callback(T{});
    }

    /// Gives `value` back to the pool of `key` (made when absent).
    void Add(const TKey& key, T value)
    {
        auto it = pools.find(key);
        ObjectPool<T>& p = it != pools.end() ? *it->second : AddPool(key);
        p.Add(std::move(value));
    }

    /// Makes the pool of `key` (returns the existing one when there is one).
    ObjectPool<T>& AddPool(const TKey& key)
    {
        if (auto it = pools.find(key); it != pools.end()) return *it->second;
        // The pool's callbacks hold copies, not the manager: late deliveries may outlive it.
        typename ObjectPool<T>::Creator create = [c = creatFun, key](Deliver d)
        {
            if (c)
                c(key, std::move(d));
            else
                d(T{});
        };
        typename ObjectPool<T>::Destroyer destroy = [d = destroyFun, key](T v)
        {
            if (d) d(key, std::move(v));
        };
        auto p = std::make_unique<ObjectPool<T>>(std::move(create), std::move(destroy));
        p->SetMaxLimit(maxLimit);
        ObjectPool<T>& ref = *p;
        pools.emplace(key, std::move(p));
        return ref;
    }

    /// Clears (destroying its spare objects) and forgets the pool of `key`.
    void Clear(const TKey& key)
    {
        auto it = pools.find(key);
        if (it == pools.end()) return;
        std::unique_ptr<ObjectPool<T>> p = std::move(it->second);
        pools.erase(it);
        p->Clear();
    }

    /// Clears every pool, then forgets them all.
    void ClearAll()
    {
        std::map<TKey, std::unique_ptr<ObjectPool<T>>> all;
        all.swap(pools);
        for (auto& [key, p] : all) p->Clear();
    }

    /// Spare objects of `key`.
    size_t Count(const TKey& key) const
    {
        auto it = pools.find(key);
        return it == pools.end() ? 0 : it->second->Count();
    }
    bool HasPool(const TKey& key) const { return pools.contains(key); }

    int maxLimit = std::numeric_limits<int>::max();
    std::map<TKey, std::unique_ptr<ObjectPool<T>>> pools;
    Creator creatFun;
    Destroyer destroyFun;

private:
    ObjectPool<T>* PoolFor(const TKey& key)
    {
        auto it = pools.find(key);
        if (it != pools.end()) return it->second.get();
        if (!creatFun) return nullptr;
        return &AddPool(key);
    }
};

} // namespace ZevBasic::Common
