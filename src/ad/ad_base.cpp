/*
 * Takes one ad unit through its load states (NoFile, Loading, LoadOver) and its play states. Play
 * uses up the loaded ad, and a close schedules the next Load through dalaydo, which OnUpdate
 * drives. Posted actions hold the unit weakly, so one that is gone by then is skipped.
 */
#include "ad/ad_base.h"

#include "ad/ad_mgr.h"
#include "ad/m_synchronization_context.h"
#include "engine/core/game.h"

namespace ZevBasic::AD
{

double RealNow()
{
    ke::Game* g = ke::Game::Current();
    return g ? g->time.realtimeSinceStartup() : 0;
}

void ADBase::OnLoad()
{
    dalaydo = std::make_unique<DalayDo>();
    OnLoadBefore();
}

void ADBase::OnUpdate()
{
    if (dalaydo) dalaydo->OnUpdata();
    // A network that never answers: give up quietly; the next Load asks again.
    if (loadstate == LoadStateTypt::Loading && RealNow() > loadTimer) loadstate = LoadStateTypt::NoFile;
}

void ADBase::OnUnLoad()
{
    if (m_cfg) m_cfg->used = false;
}

void ADBase::Load()
{
    switch (loadstate)
    {
    case LoadStateTypt::NoFile:
        // Set before LoadInner, so an answer that arrives inside that call is not overwritten.
        loadstate = LoadStateTypt::Loading;
        LoadInner();
        SendStatistic(0);
        loadTimer = RealNow() + LoadOutTime;
        break;
    case LoadStateTypt::LoadOver:
        OnLoadOverCall.Invoke(this, "");
        break;
    case LoadStateTypt::Loading:
        break;
    }
}

void ADBase::OnLoadOver(const std::string& error)
{
    if (error.empty())
    {
        loadstate = LoadStateTypt::LoadOver;
        SendStatistic(1);
    }
    else
        loadstate = LoadStateTypt::NoFile;
    // While an ad is showing, the new load state is kept but the listeners are not told.
    if (IsPlaying()) return;
    OnLoadOverCall.Invoke(this, error);
}

void ADBase::Play()
{
    if (loadstate != LoadStateTypt::LoadOver) return;
    // Both states change before PlayInner, so a close or failure reported from inside it stands.
    loadstate = LoadStateTypt::NoFile;
    playstate = PlayStateTypt::Playing;
    PlayInner();
    SendStatistic(2);
}

void ADBase::OnClose()
{
    playstate = PlayStateTypt::NoPlay;
    // The unit owns dalaydo, so the pending action that captures this goes away with it.
    if (dalaydo) dalaydo->DoSecond(0.5f, [this] { Load(); });
}

void ADBase::OnShowFail(const std::string& error)
{
    playstate = PlayStateTypt::NoPlay;
    SendResult(error.empty() ? "ShowFail" : error);
}

void ADBase::SendResult(const std::string& error)
{
    if (error.empty()) SendStatistic(3);
    std::weak_ptr<ADBase> self = weak_from_this();
    auto deliver = [self, error]
    {
        if (auto u = self.lock()) u->OnResult.Invoke(error);
    };
    if (MSynchronizationContext* ctx = MSynchronizationContext::Instance())
        ctx->Post(deliver);
    else
        deliver();
}

void ADBase::SendStatistic(int stage)
{
    if (m_mgr) m_mgr->SendStatistic(stage, ADType, Id());
}

ADBase::MainPost ADBase::MainThread()
{
    std::weak_ptr<ADBase> self = weak_from_this();
    // Held by shared pointer, so the queue stays alive as long as a network thread keeps the
    // poster.
    std::shared_ptr<MSynchronizationContext> ctx = MSynchronizationContext::Shared();
    return [self, ctx](std::function<void(ADBase&)> action)
    {
        // With no context the action is dropped, whereas SendResult delivers directly.
        if (!ctx) return;
        ctx->Post(
            [self, action = std::move(action)]
            {
                if (auto u = self.lock()) action(*u);
            });
    };
}

} // namespace ZevBasic::AD
