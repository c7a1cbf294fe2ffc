// Prefs: the device key-value store (int, float, string) written through on every set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ke
{

/// One stored value with the type it was stored as.
struct PrefValue
{
    enum class Type : uint8_t
    {
        Int = 0,
        Float = 1,
        String = 2
    };
    Type type = Type::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;
};

/// "int", "float" or "string"; null for a type out of range.
const char* PrefTypeName(PrefValue::Type type);

/// Where Prefs keeps its values. Implementations: SqlitePrefsStore (the device), MemoryPrefsStore (tests).
class PrefsStore
{
public:
    virtual ~PrefsStore() = default;
    /// The stored value, or nothing when the key is missing (or its row is unreadable, logged).
    virtual std::optional<PrefValue> Get(std::string_view key) = 0;
    /// Writes through at once; false (and a logged error) when the write failed. Inside a transaction
    /// a set that follows a failed one is refused too, since nothing of the transaction will land.
    virtual bool Set(std::string_view key, const PrefValue& value) = 0;
    /// True when the key is stored.
    virtual bool Has(std::string_view key) = 0;
    /// Removes the key (true also when it was missing); false when the removal failed.
    virtual bool Delete(std::string_view key) = 0;
    /// Removes every key; false when the removal failed.
    virtual bool DeleteAll() = 0;
    /// Runs `body` so that all its writes land together or not at all; false when they did not land.
    /// Nested calls join the outer one.
    virtual bool Transaction(const std::function<void()>& body) = 0;
};

class MemoryPrefsStore;
class SqlitePrefsStore;

/// The game instance's store facade (a Game service). A read of a missing key, or of a key stored with
/// another type (logged), returns the default.
class Prefs
{
public:
    /// Over an in-memory store.
    Prefs();
    /// Over `store`; an in-memory store when it is null.
    explicit Prefs(std::unique_ptr<PrefsStore> store);
    ~Prefs();

    /// The stored int, or `def` when missing or stored with another type.
    int GetInt(std::string_view key, int def = 0);
    /// The stored float, or `def` when missing or stored with another type.
    float GetFloat(std::string_view key, float def = 0);
    /// The stored string, or `def` when missing or stored with another type.
    std::string GetString(std::string_view key, std::string_view def = "");
    /// Writes at once; false when the value did not land (logged).
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    /// True when the key is stored, with any type.
    bool HasKey(std::string_view key);
    /// Removes the key; false when the removal failed (logged).
    bool DeleteKey(std::string_view key);
    /// Removes every key; false when the removal failed (logged).
    bool DeleteAll();
    /// All sets inside `body` land in one transaction (see PrefsStore::Transaction).
    bool Batch(const std::function<void()>& body);

    PrefsStore& store() { return *store_; }

private:
    void TypeMismatch(std::string_view key, PrefValue::Type stored, PrefValue::Type wanted);

    std::unique_ptr<PrefsStore> store_;
};

} // namespace ke
