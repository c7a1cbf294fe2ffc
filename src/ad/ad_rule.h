// ADRule: a rule the game plays by id — its units in configuration order, which of them the last load
// chose, and how long it rests between two plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"

namespace ZevBasic::AD
{

class ADCenter;
class ADOuterwear;

class ADRule
{
public:
    ADRule(ADCenter* center, int32_t id, std::vector<std::shared_ptr<ADOuterwear>> ads, float playDur);
    ~ADRule();
    ADRule(const ADRule&) = delete;
    ADRule& operator=(const ADRule&) = delete;

    ke::UiEvent<int, const std::string&> OnPlayResult;
    ke::UiEvent<int, const std::string&> OnLoadResult;
    ADCenter* adcenter = nullptr;
    int32_t Id = 0;
    std::vector<std::shared_ptr<ADOuterwear>> Ads;
    float PlayDur = 0;
    double nextPlayTime = 0; ///< real time before which the rule may not play
    bool isPlaying = false;
    bool loaded = true;
    int32_t loadcount = 0;
    std::shared_ptr<ADOuterwear> cur; ///< the unit the last load chose

    /// Listens to every unit's load and play ends.
    void Init();
    /// Asks every unit to load; the first to succeed becomes `cur`. While a play runs nothing changes.
    void Load();
    /// Plays `cur`, or answers "ADRule In CD" / "ADRule no load" through OnPlayResult at once.
    void Play();
    void Close();
    /// The first unit in list order that can play, or null.
    std::shared_ptr<ADOuterwear> GetCanUse() const;
    /// Stops listening and forgets the units.
    void Clear();

    void OnLoadOverCall(ADOuterwear* wrapper, const std::string& error);
    void OnResult(ADOuterwear* wrapper, const std::string& error);

private:
    struct Listening
    {
        std::shared_ptr<ADOuterwear> wrapper;
        int loadToken = 0;
        int resultToken = 0;
    };
    std::vector<Listening> listening_;
};

} // namespace ZevBasic::AD
