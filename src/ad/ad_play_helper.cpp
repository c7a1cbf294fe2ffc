/*
 * Chains several rules of a center into one advert. Load subscribes to the center's load and play
 * results before it asks for the rules, and Play starts the first. Each play result that comes
 * back starts the next rule OnCheck allows, until none is left and End reports. Play needs an
 * earlier Load, because the chain hears results only through those listeners.
 */
#include "ad/ad_play_helper.h"

#include "ad/ad_center.h"

namespace ZevBasic::AD
{

ADPlayHelper::ADPlayHelper(ADCenter* center, std::vector<int> ruleIds)
    : center_(center), ids_(std::move(ruleIds))
{
}

void ADPlayHelper::Load()
{
    if (loadToken_ || !center_ || ids_.empty()) return;
    loadToken_ =
        center_->OnLoadResult.AddListener([this](int id, const std::string& e) { OnLoadResult(id, e); });
    playToken_ = center_->OnResult.AddListener([this](int id, const std::string& e) { OnPlayResult(id, e); });
    std::vector<int> ids = ids_;
    for (int id : ids) center_->Load(id);
}

void ADPlayHelper::Play()
{
    if (center_ && !ids_.empty()) center_->Play(ids_.front());
}

void ADPlayHelper::Release()
{
    if (!center_) return;
    if (loadToken_) center_->OnLoadResult.RemoveListener(loadToken_);
    if (playToken_) center_->OnResult.RemoveListener(playToken_);
    loadToken_ = playToken_ = 0;
}

int ADPlayHelper::IndexOf(int id) const
{
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return int(i);
    return -1;
}

void ADPlayHelper::OnLoadResult(int id, const std::string& error)
{
    if (IndexOf(id) != 0) return;
    if (OnLoad) OnLoad(error);
    if (!error.empty()) Release();
}

void ADPlayHelper::OnPlayResult(int id, const std::string& error)
{
    int i = IndexOf(id);
    if (i < 0) return;
    if (i == 0 && !error.empty()) return End(error);
    // With three rules, a result for the first asks OnCheck(1); if that refuses, OnCheck(2)
    // decides about the third.
    for (int next = i + 1; next < int(ids_.size()); ++next)
        if (!OnCheck || OnCheck(next))
        {
            center_->Play(ids_[size_t(next)]);
            return;
        }
    End("");
}

void ADPlayHelper::End(const std::string& error)
{
    // Released first, so that OnPlay may call Load again and find the tokens at zero.
    Release();
    if (OnPlay) OnPlay(error);
}

} // namespace ZevBasic::AD
