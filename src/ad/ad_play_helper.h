// ADPlayHelper: plays several rules one after another as one advert (offered to the game; it does not
// use it). The first rule decides: its load result is the helper's, and its play error ends the chain.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ZevBasic::AD
{

class ADCenter;

class ADPlayHelper
{
public:
    ADPlayHelper(ADCenter* center, std::vector<int> ruleIds);
    ~ADPlayHelper() { Release(); }
    ADPlayHelper(const ADPlayHelper&) = delete;
    ADPlayHelper& operator=(const ADPlayHelper&) = delete;

    std::function<void(const std::string&)> OnLoad; ///< the first rule's load result
    std::function<void(const std::string&)> OnPlay; ///< the end of the chain
    std::function<bool(int index)> OnCheck;         ///< whether rule `index` may follow (none: all)

    /// Listens to the center and loads every rule (once until released).
    void Load();
    /// Plays the first rule.
    void Play();
    /// Stops listening.
    void Release();

private:
    void OnLoadResult(int id, const std::string& error);
    void OnPlayResult(int id, const std::string& error);
    void End(const std::string& error);
    int IndexOf(int id) const;

    ADCenter* center_;
    std::vector<int> ids_;
    int loadToken_ = 0;
    int playToken_ = 0;
};

} // namespace ZevBasic::AD
