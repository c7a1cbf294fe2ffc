// Dispatcher: a synchronous publish/subscribe registry keyed by integer event ids.
//
// Receivers of an id are called in registration order, inside Dispatch. The list of an id is walked
// live, by index: a receiver added during a dispatch is called in the same pass, and removing one at or
// before the current index makes the next one slip past this pass.
//
// A registration is named by a key so that a later unregistration can find it:
//   RegisterReceiver(id, this, &Hero::OnLevelOver)         bound member: target address + method
//   RegisterReceiver<int>(id, token, [..](const int&) {..}) any callable: the token alone
//   RegisterReceiver(id, &OnGold)                           free function: the function
// Unregister with the same pair. When the target or token is an engine object, the registration is
// skipped once that object is destroyed, so a forgotten unregistration never calls a dead object.
#pragma once

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace EventDispatchSync
{

/// What names a registration. Two registrations are the same when their keys are equal.
struct ReceiverKey
{
    const void* target = nullptr;          ///< the bound object, or the caller's token
    std::type_index method = typeid(void); ///< the bound member's or function's type; void for a token
    std::array<unsigned char, 32> bits{};  ///< the member or function pointer itself
    bool operator==(const ReceiverKey&) const = default;
};

/// The key of a bound member or free function.
template <class M>
ReceiverKey MakeReceiverKey(const void* target, M method)
{
    static_assert(sizeof(M) <= sizeof(ReceiverKey::bits), "member pointer too large for a receiver key");
    ReceiverKey k;
    k.target = target;
    k.method = typeid(M);
    std::memcpy(k.bits.data(), &method, sizeof(M));
    return k;
}

class Dispatcher
{
public:
    /// A registered callback of some payload type.
    class IReceiver
    {
    public:
        virtual ~IReceiver() = default;
        /// True when `type` is the receiver's payload type.
        virtual bool IsType(std::type_index type) const = 0;
        /// Calls the callback with a type-erased payload; false (and no call) when the payload is not of
        /// the receiver's type.
        virtual bool Invoke(const std::any& data) = 0;
        virtual std::type_index Type() const = 0;

        /// Same payload type and same key.
        bool Equals(const IReceiver& other) const { return other.IsType(Type()) && other.key_ == key_; }
        /// Same key.
        bool Equals(const ReceiverKey& key) const { return key_ == key; }
        /// False once the engine object it was registered for is destroyed.
        bool Alive() const { return !owned_ || bool(owner_); }
        const ReceiverKey& Key() const { return key_; }

    protected:
        IReceiver(ReceiverKey key, const ke::Object* owner)
            : key_(key), owner_(const_cast<ke::Object*>(owner)), owned_(owner != nullptr)
        {
        }

    private:
        ReceiverKey key_;
        ke::Ref<ke::Object> owner_;
        bool owned_;
    };

    /// A callback taking a T.
    template <class T>
    class Receiver final : public IReceiver
    {
    public:
        using Callback = std::function<void(const T&)>;
        Receiver(Callback callback, ReceiverKey key, const ke::Object* owner)
            : IReceiver(key, owner), mReceiver(std::move(callback))
        {
        }
        bool IsType(std::type_index type) const override { return type == std::type_index(typeid(T)); }
        std::type_index Type() const override { return typeid(T); }
        /// Calls the callback when it is set.
        void Invoke(const T& data)
        {
            if (mReceiver) mReceiver(data);
        }
        bool Invoke(const std::any& data) override
        {
            const T* p = std::any_cast<T>(&data);
            if (!p) return false;
            Invoke(*p);
            return true;
        }

        Callback mReceiver;
    };

    // [SECTION] Registration. Each returns false, registering nothing, for a missing callback or
    // target, or when the same registration already exists for the id.

    /// Registers `target->*method` for `id`. The payload type is T, or the method's parameter type.
    template <class T = void, class C, class B, class Arg>
    requires std::is_base_of_v<B, C>
    bool RegisterReceiver(int id, C* target, void (B::*method)(Arg))
    {
        using P = Payload<T, Arg>;
        B* base = target;
        if (!target || !method) return false;
        const ke::Object* owner = OwnerOf(target);
        if (owner && !owner->IsAlive()) return false;
        typename Receiver<P>::Callback cb = [base, method](const P& v) { (base->*method)(v); };
        return Add(id, std::make_shared<Receiver<P>>(std::move(cb), MakeReceiverKey(base, method), owner));
    }

    /// Registers a free function for `id`.
    template <class T = void, class Arg>
    bool RegisterReceiver(int id, void (*function)(Arg))
    {
        using P = Payload<T, Arg>;
        if (!function) return false;
        typename Receiver<P>::Callback cb = [function](const P& v) { function(v); };
        return Add(id,
                   std::make_shared<Receiver<P>>(std::move(cb), MakeReceiverKey(nullptr, function), nullptr));
    }

    /// Registers any callable taking a T for `id`, named by `token` (not null).
    template <class T, class F>
    requires std::is_invocable_v<F&, const T&>
    bool RegisterReceiver(int id, const void* token, F&& callback)
    {
        return AddToken<T>(id, token, nullptr, std::forward<F>(callback));
    }

    /// As above with an engine object as the token: the registration ends with the object.
    template <class T, class F>
    requires std::is_invocable_v<F&, const T&>
    bool RegisterReceiver(int id, const ke::Object* owner, F&& callback)
    {
        if (owner && !owner->IsAlive()) return false;
        return AddToken<T>(id, owner, owner, std::forward<F>(callback));
    }

    /// Removes every registration of `target->*method` for `id` (payload type as when registered).
    template <class T = void, class C, class B, class Arg>
    requires std::is_base_of_v<B, C>
    void UnRegisterReceiver(int id, C* target, void (B::*method)(Arg))
    {
        B* base = target;
        Remove(id, typeid(Payload<T, Arg>), MakeReceiverKey(base, method));
    }

    /// Removes every registration of a free function for `id`.
    template <class T = void, class Arg>
    void UnRegisterReceiver(int id, void (*function)(Arg))
    {
        Remove(id, typeid(Payload<T, Arg>), MakeReceiverKey(nullptr, function));
    }

    /// Removes the registrations with payload T named by `token` for `id`.
    template <class T>
    void UnRegisterReceiver(int id, const void* token)
    {
        Remove(id, typeid(T), TokenKey(token));
    }

    /// As above for an engine object token (pass the same pointer as when registering).
    template <class T>
    void UnRegisterReceiver(int id, const ke::Object* owner)
    {
        Remove(id, typeid(T), TokenKey(owner));
    }

    // [SECTION] Dispatch

    /// Calls every receiver of `id` whose payload type is T, in registration order. Receivers of other
    /// payload types are skipped.
    template <class T>
    void Dispatch(int id, T data)
    {
        Trace(id);
        std::shared_ptr<List> list = FindList(id);
        if (!list) return;
        Walking walking(*this);
        for (size_t i = 0; i < list->size(); ++i)
        {
            std::shared_ptr<IReceiver> r = (*list)[i]; // kept alive if it unregisters itself
            if (!r->IsType(typeid(T)) || !r->Alive()) continue;
            static_cast<Receiver<T>&>(*r).Invoke(data);
        }
    }

    /// Untyped form: offers the payload to every receiver of `id`. A receiver whose payload type does
    /// not fit is skipped with an error in the log. `type` names the payload for the caller only; the
    /// payload's own type decides.
    void Dispatch(int id, const std::any& data, std::type_index type);

    /// The payload type recorded for `id` by its first registration, or none.
    std::optional<std::type_index> GetType(int id) const;
    /// Forgets every registration and recorded type.
    void Clear();

    /// Calls `hook` with the id of every dispatch from now on (null to stop).
    void SetTraceHook(std::function<void(int id)> hook) { traceHook_ = std::move(hook); }
    /// Registrations of `id`, counting those of destroyed objects not yet dropped.
    size_t ReceiverCount(int id) const;

private:
    using List = std::vector<std::shared_ptr<IReceiver>>;

    template <class T, class Arg>
    using Payload = std::conditional_t<std::is_void_v<T>, std::remove_cvref_t<Arg>, T>;

    template <class C>
    static const ke::Object* OwnerOf(C* target)
    {
        if constexpr (std::is_base_of_v<ke::Object, C>)
            return static_cast<const ke::Object*>(target);
        else
            return nullptr;
    }

    static ReceiverKey TokenKey(const void* token)
    {
        ReceiverKey k;
        k.target = token;
        return k;
    }

    template <class T, class F>
    bool AddToken(int id, const void* token, const ke::Object* owner, F&& callback)
    {
        typename Receiver<T>::Callback cb(std::forward<F>(callback));
        if (!token || !cb) return false;
        return Add(id, std::make_shared<Receiver<T>>(std::move(cb), TokenKey(token), owner));
    }

    /// Counts nested dispatches; registrations of dead objects are dropped only outside them.
    struct Walking
    {
        explicit Walking(Dispatcher& d) : d_(d) { ++d_.walking_; }
        ~Walking() { --d_.walking_; }
        Dispatcher& d_;
    };

    bool Add(int id, std::shared_ptr<IReceiver> receiver);
    void Remove(int id, std::type_index type, const ReceiverKey& key);
    void DropDead(int id);
    std::shared_ptr<List> FindList(int id) const;
    void Trace(int id);

    /// Receivers of each id in registration order; a list stays once made, even when empty.
    std::unordered_map<int, std::shared_ptr<List>> mReceiverDic;
    /// Payload type of each id, from its first registration; dropped when its list empties.
    std::unordered_map<int, std::type_index> mReceiverTypeDic;
    std::function<void(int)> traceHook_;
    int walking_ = 0;
};

} // namespace EventDispatchSync
