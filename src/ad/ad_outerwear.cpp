/*
 * Forwards the calls made on an advert's wrapper to the unit it holds in ADPlayer. Without a unit
 * the actions do nothing and the queries give an empty or false answer. Banner and native wrappers
 * add a Close and first check the unit's kind.
 */
#include "ad/ad_outerwear.h"

#include "ad/ad_center.h"
#include "ad/ad_kinds.h"
#include "ad/ad_mgr.h"

namespace ZevBasic::AD
{

void ADOuterwear::Play()
{
    if (ADPlayer) ADPlayer->Play();
}

void ADOuterwear::OnUnload()
{
    if (ADPlayer) ADPlayer->Unload();
}

std::string ADOuterwear::ADId() const
{
    return ADPlayer ? ADPlayer->Id() : std::string();
}

AD::ADType ADOuterwear::ADType() const
{
    // The kind comes from the manager's configuration, looked up by ad unit id, and not from the
    // wrapper's class.
    return admgr ? admgr->GetADType(ADId()) : AD::ADType::None;
}

bool ADOuterwear::IsPlaying() const
{
    return ADPlayer && ADPlayer->IsPlaying();
}

bool ADOuterwear::CanPlay() const
{
    return ADPlayer && ADPlayer->CanPlay();
}

void ADOuterwear_Banner::Play()
{
    // The cast gives null both for no unit and for a unit of another kind; either way nothing
    // plays.
    if (auto* b = dynamic_cast<ADBanner*>(ADPlayer.get())) b->Play();
}

void ADOuterwear_Banner::Close()
{
    if (auto* b = dynamic_cast<ADBanner*>(ADPlayer.get())) b->Close();
}

void ADOuterwear_Native::Play()
{
    auto* n = dynamic_cast<ADNative*>(ADPlayer.get());
    if (!n) return;
    // The parent is handed over on every play and before it starts, so a Data_Transform changed
    // since the last play takes effect.
    if (adcenter) n->windowParent = adcenter->Data_Transform;
    n->Play();
}

void ADOuterwear_Native::Close()
{
    if (auto* n = dynamic_cast<ADNative*>(ADPlayer.get())) n->Close();
}

// None and unlisted values give null, which the caller must check for.
std::shared_ptr<ADOuterwear> MakeOuterwear(AD::ADType type)
{
    switch (type)
    {
    case AD::ADType::RewardedVideo:
        return std::make_shared<ADOuterwear_RewardedVideo>();
    case AD::ADType::InterstitialVideo:
        return std::make_shared<ADOuterwear_InterstitialVideo>();
    case AD::ADType::Interstitial:
        return std::make_shared<ADOuterwear_Interstitial>();
    case AD::ADType::Native:
        return std::make_shared<ADOuterwear_Native>();
    case AD::ADType::Banner:
        return std::make_shared<ADOuterwear_Banner>();
    default:
        return nullptr;
    }
}

} // namespace ZevBasic::AD
