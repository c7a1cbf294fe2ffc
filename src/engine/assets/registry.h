// ComponentRegistry: component types by name with their field tables, for templates.
//
//   void RegisterMyTypes(ke::ComponentRegistry& r) {
//       r.Register<Spinner>("Spinner").Field("speed", &Spinner::speed).Field("target", &Spinner::target);
//   }
//
// Registration happens once per process, before any game instance runs (see RegisterEngineTypes); the
// registry is read-only afterwards, so game instances on several threads share it safely.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace ke
{

struct FieldInfo;

/// A field value read from a template, ready to be applied to new components.
class FieldValue
{
public:
    virtual ~FieldValue() = default;
    virtual void Apply(Component* c, const ResolveContext& rc) const = 0;
    virtual std::unique_ptr<FieldValue> Clone() const = 0;
    const FieldInfo* info = nullptr;
    int selectorOffset = 0; ///< moved on when a nested template's nodes are copied into another
};

struct FieldInfo
{
    std::string name;
    std::function<std::unique_ptr<FieldValue>(const Json&, ParseContext&)> parse;
};

struct ComponentType
{
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    uint8_t updateMask = 0;
    bool isTransform = false;
    std::deque<FieldInfo> fields; // stable addresses: field values point at their info

    const FieldInfo* FindField(std::string_view n) const
    {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T>
class ComponentBuilder;

class ComponentRegistry
{
public:
    /// The process's registry.
    static ComponentRegistry& Global();

    /// Registers T under `name` (a second registration of the same name returns the first).
    template <class T>
    ComponentBuilder<T> Register(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    size_t size() const { return types_.size(); }

private:
    ComponentType* Add(ComponentType t, bool& existed);
    std::vector<std::unique_ptr<ComponentType>> types_;
};

template <class T, class V>
class MemberFieldValue final : public FieldValue
{
public:
    MemberFieldValue(V T::*m, V v) : member(m), value(std::move(v)) {}
    void Apply(Component* c, const ResolveContext& rc) const override
    {
        T* t = static_cast<T*>(c);
        t->*member = value;
        ResolveContext local = rc;
        local.selectorOffset = selectorOffset;
        ResolveField(t->*member, local);
    }
    std::unique_ptr<FieldValue> Clone() const override
    {
        auto p = std::make_unique<MemberFieldValue>(member, value);
        p->info = info;
        p->selectorOffset = selectorOffset;
        return p;
    }
    V T::*member;
    V value;
};

template <class T, class V>
class SetterFieldValue final : public FieldValue
{
public:
    using Setter = std::function<void(T&, const V&)>;
    SetterFieldValue(std::shared_ptr<const Setter> s, V v) : setter(std::move(s)), value(std::move(v)) {}
    void Apply(Component* c, const ResolveContext& rc) const override
    {
        V copy = value;
        ResolveContext local = rc;
        local.selectorOffset = selectorOffset;
        ResolveField(copy, local);
        (*setter)(*static_cast<T*>(c), copy);
    }
    std::unique_ptr<FieldValue> Clone() const override
    {
        auto p = std::make_unique<SetterFieldValue>(setter, value);
        p->info = info;
        p->selectorOffset = selectorOffset;
        return p;
    }
    std::shared_ptr<const Setter> setter;
    V value;
};

template <class T>
class ComponentBuilder
{
public:
    explicit ComponentBuilder(ComponentType* t) : t_(t) {}

    /// A field written straight into a member (of T or of one of its bases).
    template <class V, class B>
    requires std::is_base_of_v<B, T> ComponentBuilder& Field(const char* name, V B::*declared)
    {
        V T::*member = declared;
        if (t_->FindField(name)) return *this;
        FieldInfo f;
        f.name = name;
        f.parse = [member](const Json& j, ParseContext& c) -> std::unique_ptr<FieldValue>
        {
            V v{};
            if (!ParseField(j, v, c)) return nullptr;
            return std::make_unique<MemberFieldValue<T, V>>(member, std::move(v));
        };
        t_->fields.push_back(std::move(f));
        return *this;
    }

    /// A field applied through a setter (for values that need work when they change).
    template <class V>
    ComponentBuilder& Property(const char* name, std::function<void(T&, const V&)> setter)
    {
        if (t_->FindField(name)) return *this;
        auto shared = std::make_shared<const std::function<void(T&, const V&)>>(std::move(setter));
        FieldInfo f;
        f.name = name;
        f.parse = [shared](const Json& j, ParseContext& c) -> std::unique_ptr<FieldValue>
        {
            V v{};
            if (!ParseField(j, v, c)) return nullptr;
            return std::make_unique<SetterFieldValue<T, V>>(shared, std::move(v));
        };
        t_->fields.push_back(std::move(f));
        return *this;
    }

    /// Takes over the fields of a registered base type.
    template <class B>
    requires std::is_base_of_v<B, T> ComponentBuilder& Inherit()
    {
        if (const ComponentType* b = ComponentRegistry::Global().Find(typeid(B)))
            for (const FieldInfo& f : b->fields)
                if (!t_->FindField(f.name)) t_->fields.push_back(f);
        return *this;
    }

private:
    ComponentType* t_;
};

template <class T>
ComponentBuilder<T> ComponentRegistry::Register(std::string name)
{
    static_assert(std::is_base_of_v<Component, T>, "only components register");
    ComponentType t;
    t.name = std::move(name);
    t.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.updateMask = UpdateMaskOf<T>();
    t.isTransform = std::is_base_of_v<Transform, T>;
    bool existed = false;
    return ComponentBuilder<T>(Add(std::move(t), existed));
}

/// Registers the types of the core and asset modules (idempotent, thread-safe).
void RegisterCoreTypes();

} // namespace ke
