// The pieces the controller creates at start but other subsystems build, made by factories those
// subsystems register in the game instance's GameParts service before the scene loads. A missing
// factory leaves the piece absent, and what needs it does nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ke
{
class Game;
}

namespace kest
{

/// The game's analytics facade.
class IStatisticsManager
{
public:
    virtual ~IStatisticsManager() = default;
    /// Sends an event with its parameters.
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
    /// The text form of an event ("Click_Replay:Mode_Main:Level_3").
    virtual void SendEvent(const std::string& text) = 0;
};

/// A service of the game instance.
struct GameParts
{
    /// Makes the statistics manager (step 10 of the start).
    std::function<std::unique_ptr<IStatisticsManager>(ke::Game&)> makeStatistics;
};

} // namespace kest
