/*
 * Keeps cooldowns in a map by key and finds the expired ones by comparing real time with each
 * start time. SetCD creates, restarts or cancels an entry. When Update finds one expired it marks
 * it over and runs its callback, which queues the key in removeCD and reports it; the entry is
 * erased only after the walk. Between expiry and the next Update an entry is therefore still in
 * the map, with no time left.
 */
#include "framework/cd_mgr.h"

#include <vector>

namespace ZevBasic::Common
{

double RealTimeNow()
{
    ke::Game* g = ke::Game::Current();
    return g ? g->time.realtimeSinceStartup() : 0.0;
}

void CDMgr::ReportOver(const std::string& key)
{
    if (!OnCDOver) return;
    auto copy = OnCDOver; // a listener may replace itself
    copy(key);
}

void CDMgr::SetCD(const std::string& key, float time, float)
{
    if (time == 0)
    {
        auto it = cdDic.find(key);
        if (it == cdDic.end()) return;
        // Erased before the report, so a listener sees the key without a cooldown and can set it
        // again.
        cdDic.erase(it);
        ReportOver(key);
        return;
    }
    std::shared_ptr<CD>& cd = cdDic[key];
    // A restart keeps the existing object and its callback; only the times and the flag below
    // change.
    if (!cd)
    {
        cd = std::make_shared<CD>();
        ke::Ref<CDMgr> self(this);
        cd->OnCDOver = [self, key]
        {
            CDMgr* m = self.Get();
            if (!m) return;
            m->removeCD.push_back(key);
            m->ReportOver(key);
        };
    }
    cd->time = time;
    cd->startTime = RealTimeNow();
    cd->isOver = false;
}

float CDMgr::LeftTime(const std::string& key) const
{
    auto it = cdDic.find(key);
    return it == cdDic.end() ? 0.f : it->second->LeftTime();
}

float CDMgr::Percent(const std::string& key) const
{
    auto it = cdDic.find(key);
    return it == cdDic.end() ? 0.f : it->second->Percent();
}

bool CDMgr::HaveCD(const std::string& key) const
{
    auto it = cdDic.find(key);
    return it != cdDic.end() && it->second->LeftTime() > 0;
}

void CDMgr::SetCDStatic(const std::string& key, float time, float cur)
{
    if (CDMgr* m = Instance()) m->SetCD(key, time, cur);
}

float CDMgr::LeftTimeStatic(const std::string& key)
{
    CDMgr* m = Instance();
    return m ? m->LeftTime(key) : 0.f;
}

float CDMgr::PercentStatic(const std::string& key)
{
    CDMgr* m = Instance();
    return m ? m->Percent(key) : 0.f;
}

bool CDMgr::HaveCDStatic(const std::string& key)
{
    CDMgr* m = Instance();
    return m && m->HaveCD(key);
}

void CDMgr::Update()
{
    // A snapshot: callbacks may set or cancel cooldowns while we walk.
    std::vector<std::pair<std::string, std::shared_ptr<CD>>> snapshot(cdDic.begin(), cdDic.end());
    double now = RealTimeNow();
    for (auto& [key, cd] : snapshot)
    {
        auto it = cdDic.find(key);
        if (it == cdDic.end() || it->second != cd) continue; // cancelled during the walk
        // With a time of 3 set at 10, the entry is passed over at 12.5 (3 > 2.5) and ends at 13 (3
        // > 3 is false). A negative time ends at the next Update.
        if (cd->isOver || double(cd->time) > now - cd->startTime) continue;
        cd->isOver = true;
        if (cd->OnCDOver)
        {
            auto over = cd->OnCDOver;
            over();
        }
    }
    // A cooldown restarted from its own OnCDOver is no longer over and stays.
    while (!removeCD.empty())
    {
        std::string key = std::move(removeCD.front());
        removeCD.pop_front();
        auto it = cdDic.find(key);
        if (it != cdDic.end() && it->second->isOver) cdDic.erase(it);
    }
}

} // namespace ZevBasic::Common
