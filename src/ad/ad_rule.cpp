/*
 * Runs one rule over its list of units. Init subscribes to the units, Load asks them together and
 * takes the first success as cur, and Play starts cur if the rest time is over and it can still
 * play. The unit's result returns through OnResult, which passes it on as OnPlayResult. Init has
 * to come before Load, or no answer is heard.
 */
#include "ad/ad_rule.h"

#include "ad/ad_base.h"
#include "ad/ad_outerwear.h"

namespace ZevBasic::AD
{

ADRule::ADRule(ADCenter* center, int32_t id, std::vector<std::shared_ptr<ADOuterwear>> ads, float playDur)
    : adcenter(center), Id(id), Ads(std::move(ads)), PlayDur(playDur)
{
}

ADRule::~ADRule()
{
    Clear();
}

void ADRule::Init()
{
    for (const std::shared_ptr<ADOuterwear>& w : Ads)
    {
        if (!w->ADPlayer) continue;
        // The callbacks hold a bare pointer; the Listening entry keeps the wrapper alive until
        // Clear has removed both listeners.
        ADOuterwear* raw = w.get();
        Listening l{w, 0, 0};
        l.loadToken = w->ADPlayer->OnLoadOverCall.AddListener([this, raw](ADBase*, const std::string& error)
                                                              { OnLoadOverCall(raw, error); });
        l.resultToken = w->ADPlayer->OnResult.AddListener([this, raw](const std::string& error)
                                                          { OnResult(raw, error); });
        listening_.push_back(std::move(l));
    }
}

void ADRule::Load()
{
    // A play in progress keeps its unit: a second tap that reloads must not lose its result.
    if (isPlaying) return;
    loaded = false;
    cur.reset();
    loadcount = 0;
    std::vector<std::shared_ptr<ADOuterwear>> ads = Ads; // a unit may answer at once
    for (auto& w : ads)
        if (w->ADPlayer) w->ADPlayer->Load();
}

void ADRule::OnLoadOverCall(ADOuterwear* wrapper, const std::string& error)
{
    if (loaded) return;
    ++loadcount;
    // With three units, the first two errors are swallowed and the third is reported as the rule's
    // failure. After a success, later answers stop at the loaded check above.
    if (!error.empty() && loadcount < int32_t(Ads.size())) return;
    loaded = true;
    cur.reset();
    if (error.empty())
        for (auto& w : Ads)
            if (w.get() == wrapper) cur = w;
    OnLoadResult.Invoke(Id, error);
}

void ADRule::Play()
{
    const double now = RealNow();
    if (now < nextPlayTime)
    {
        OnPlayResult.Invoke(Id, "ADRule In CD");
        return;
    }
    // The chosen unit may have lost its ad since (a load time-out, a reload that failed).
    if (cur && cur->CanPlay())
    {
        isPlaying = true;
        // The rest counts from the start of the play: started at 100 with PlayDur 30, the rule
        // refuses until 130.
        nextPlayTime = now + PlayDur;
        // The unit may answer inside Play, and OnResult then resets cur; this copy keeps the
        // wrapper alive until the call returns.
        std::shared_ptr<ADOuterwear> playing = cur;
        playing->Play();
        return;
    }
    OnPlayResult.Invoke(Id, "ADRule no load");
}

void ADRule::OnResult(ADOuterwear* wrapper, const std::string& error)
{
    if (!cur || cur->Id != wrapper->Id) return;
    if (isPlaying)
    {
        // A banner reports its showing while it still plays: the rule keeps it until it closes.
        if (!cur->IsPlaying())
        {
            cur.reset();
            isPlaying = false;
        }
        OnPlayResult.Invoke(Id, error);
    }
    else
        cur.reset();
}

void ADRule::Close()
{
    if (!cur) return;
    // Close may also lead back into OnResult, which can reset cur, so a copy holds the wrapper.
    std::shared_ptr<ADOuterwear> closing = cur;
    closing->Close();
    cur.reset();
    isPlaying = false;
}

std::shared_ptr<ADOuterwear> ADRule::GetCanUse() const
{
    for (auto& w : Ads)
        if (w->CanPlay()) return w;
    return nullptr;
}

void ADRule::Clear()
{
    for (Listening& l : listening_)
        if (l.wrapper->ADPlayer)
        {
            l.wrapper->ADPlayer->OnLoadOverCall.RemoveListener(l.loadToken);
            l.wrapper->ADPlayer->OnResult.RemoveListener(l.resultToken);
        }
    listening_.clear();
    Ads.clear();
    isPlaying = false;
    // Counts as answered, so OnLoadOverCall ignores anything that comes before the next Load.
    loaded = true;
    loadcount = 0;
}

} // namespace ZevBasic::AD
