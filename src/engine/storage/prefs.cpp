/*
 * Gives typed access to a key-value store it owns: setters wrap their argument in a tagged
 * PrefValue and pass it on, getters fetch one and accept it only if the tag matches. The remaining
 * calls forward to the store and return its result unchanged. Nothing is cached here, so each read
 * asks the store again.
 */
#include "engine/storage/prefs.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/storage/memory_store.h"

namespace ke
{

const char* PrefTypeName(PrefValue::Type type)
{
    switch (type)
    {
    case PrefValue::Type::Int:
        return "int";
    case PrefValue::Type::Float:
        return "float";
    case PrefValue::Type::String:
        return "string";
    }
    // Reached for a number outside the enum, such as 7 cast to Type; the stores' Set relies on
    // this null to refuse the value.
    return nullptr;
}

Prefs::Prefs() : store_(std::make_unique<MemoryPrefsStore>()) {}

Prefs::Prefs(std::unique_ptr<PrefsStore> store) : store_(std::move(store))
{
    // The getters and setters dereference store_ unchecked, so it must not stay null.
    if (!store_)
    {
        LogWarning("prefs: no store given; values are kept in memory only and are lost at exit");
        store_ = std::make_unique<MemoryPrefsStore>();
    }
}

Prefs::~Prefs() = default;

void Prefs::TypeMismatch(std::string_view key, PrefValue::Type stored, PrefValue::Type wanted)
{
    const char* s = PrefTypeName(stored);
    LogWarning(Str("prefs: key '", key, "' is stored as ", s ? s : "an unknown type", " but was read as ",
                   PrefTypeName(wanted), "; using the default"));
}

int Prefs::GetInt(std::string_view key, int def)
{
    std::optional<PrefValue> v = store_->Get(key);
    if (!v) return def;
    if (v->type != PrefValue::Type::Int)
    {
        TypeMismatch(key, v->type, PrefValue::Type::Int);
        return def;
    }
    // The stored integer has 64 bits: 3000000000 exceeds INT32_MAX (2147483647) and would come out
    // of the cast as another number.
    if (v->i < INT32_MIN || v->i > INT32_MAX)
    {
        LogWarning(Str("prefs: key '", key, "' holds ", v->i, ", out of the int range; using the default"));
        return def;
    }
    return int(v->i);
}

float Prefs::GetFloat(std::string_view key, float def)
{
    std::optional<PrefValue> v = store_->Get(key);
    if (!v) return def;
    if (v->type != PrefValue::Type::Float)
    {
        TypeMismatch(key, v->type, PrefValue::Type::Float);
        return def;
    }
    return float(v->f);
}

std::string Prefs::GetString(std::string_view key, std::string_view def)
{
    std::optional<PrefValue> v = store_->Get(key);
    if (!v) return std::string(def);
    if (v->type != PrefValue::Type::String)
    {
        TypeMismatch(key, v->type, PrefValue::Type::String);
        return std::string(def);
    }
    // A returned member is not moved implicitly, so std::move saves copying the string out of the
    // local v.
    return std::move(v->s);
}

bool Prefs::SetInt(std::string_view key, int value)
{
    PrefValue v;
    v.type = PrefValue::Type::Int;
    v.i = value;
    return store_->Set(key, v);
}

bool Prefs::SetFloat(std::string_view key, float value)
{
    PrefValue v;
    v.type = PrefValue::Type::Float;
    // Widening to double is exact, so the cast in GetFloat gives back the same float.
    v.f = value;
    return store_->Set(key, v);
}

bool Prefs::SetString(std::string_view key, std::string_view value)
{
    PrefValue v;
    v.type = PrefValue::Type::String;
    v.s = value;
    return store_->Set(key, v);
}

bool Prefs::HasKey(std::string_view key)
{
    return store_->Has(key);
}
bool Prefs::DeleteKey(std::string_view key)
{
    return store_->Delete(key);
}
bool Prefs::DeleteAll()
{
    return store_->DeleteAll();
}
bool Prefs::Batch(const std::function<void()>& body)
{
    return store_->Transaction(body);
}

} // namespace ke
