#include "ad/ad_kinds.h"

#include "engine/core/transform.h"

namespace ZevBasic::AD
{

void ADRewardedVideo::OnClose()
{
    if (!IsPlaying()) return;
    ADBase::OnClose();
    SendResult(complete ? "" : "no play complete");
    complete = false;
}

void ADInterstitial::OnClose()
{
    if (!IsPlaying()) return;
    ADBase::OnClose();
    SendResult("");
}

void ADInterstitialVideo::OnClose()
{
    if (!IsPlaying()) return;
    ADBase::OnClose();
    SendResult("");
}

// A banner's and a native advert's refresh: the first frame after showing asks for a fresh one; each
// successful load shows it and waits minSwithDur for the next; a failed one stops asking.
template <class U>
static void RefreshUpdate(U& u)
{
    if (u.IsPlaying() && RealNow() > u.swithTimer)
    {
        u.swithTimer = kNoSwitch;
        u.Load();
    }
}

template <class U>
static void RefreshLoaded(U& u, const std::string& error)
{
    if (u.IsPlaying() && error.empty())
    {
        u.swithTimer = RealNow() + u.minSwithDur;
        u.RefreshAD();
    }
}

void ADBanner::OnShow()
{
    if (IsPlaying()) SendResult("");
}

void ADBanner::OnUpdate()
{
    ADBase::OnUpdate();
    RefreshUpdate(*this);
}

void ADBanner::OnLoadOver(const std::string& error)
{
    ADBase::OnLoadOver(error);
    RefreshLoaded(*this, error);
}

void ADBanner::OnClose()
{
    ADBase::OnClose();
    SendResult("");
}

void ADNative::OnShow()
{
    ADBase::OnShow();
    SendResult("");
}

void ADNative::OnUpdate()
{
    ADBase::OnUpdate();
    RefreshUpdate(*this);
}

void ADNative::OnLoadOver(const std::string& error)
{
    ADBase::OnLoadOver(error);
    RefreshLoaded(*this, error);
}

void ADNative::OnClose()
{
    ADBase::OnClose();
    SendResult("");
}

} // namespace ZevBasic::AD
