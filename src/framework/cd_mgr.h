// CDMgr: named cooldowns in real time, checked once per frame. One component per game instance.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/cd.h"
#include "framework/mono_singletion.h"

namespace ZevBasic::Common
{

class CDMgr : public MonoSingletion<CDMgr>
{
public:
    /// Starts (or restarts) the cooldown of `key` for `time` real seconds; with `time` 0, cancels it at
    /// once and reports the key through OnCDOver (nothing when it has none). `cur` is ignored.
    void SetCD(const std::string& key, float time, float cur = 0);
    /// Seconds left on `key` (negative just after it ended); 0 when it has no cooldown.
    float LeftTime(const std::string& key) const;
    /// Fraction of `key`'s cooldown left; 0 when it has none.
    float Percent(const std::string& key) const;
    /// True while `key` has a cooldown with time left.
    bool HaveCD(const std::string& key) const;

    // The same on the single instance (made when there is none).
    static void SetCDStatic(const std::string& key, float time, float cur = 0);
    static float LeftTimeStatic(const std::string& key);
    static float PercentStatic(const std::string& key);
    static bool HaveCDStatic(const std::string& key);

    void Update() override;

    /// Called with the key whenever a cooldown ends or is cancelled.
    std::function<void(const std::string&)> OnCDOver;
    std::map<std::string, std::shared_ptr<CD>> cdDic;
    /// Keys whose cooldown ended during this frame's walk.
    std::deque<std::string> removeCD;

private:
    void ReportOver(const std::string& key);
};

} // namespace ZevBasic::Common
