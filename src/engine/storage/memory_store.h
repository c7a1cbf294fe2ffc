// An in-memory PrefsStore for tests and the autoplayer.
#pragma once

#include <map>

#include "engine/storage/prefs.h"

namespace ke
{

/// Same typing as the device store. Its writes cannot fail (except for a value of unknown type), so
/// Transaction just runs the body; it does not roll back, but returns false when a write inside failed.
class MemoryPrefsStore : public PrefsStore
{
public:
    std::optional<PrefValue> Get(std::string_view key) override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Transaction(const std::function<void()>& body) override;

private:
    std::map<std::string, PrefValue, std::less<>> values_;
    int depth_ = 0;
    bool txFailed_ = false;
};

} // namespace ke
