// ADOuterwear: one ad unit as the center and the rules see it, with a subclass per kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ad/ad_types.h"

namespace ZevBasic::AD
{

class ADBase;
class ADCenter;
class ADMgr;

class ADOuterwear
{
public:
    virtual ~ADOuterwear() = default;

    int32_t Id = -1; ///< the configuration's unit Id; -1 marks one about to be dropped
    ADCenter* adcenter = nullptr;
    std::shared_ptr<ADMgr> admgr;     ///< the unit's network manager
    std::shared_ptr<ADBase> ADPlayer; ///< the unit

    virtual void Init(std::shared_ptr<ADBase> unit) { ADPlayer = std::move(unit); }
    virtual void Play();
    virtual void Close() {}
    /// Marks the unit for unloading (its manager unloads it on its next update).
    virtual void OnUnload();

    std::string ADId() const;
    /// The unit's kind as its manager reports it for its ad unit id.
    AD::ADType ADType() const;
    bool IsPlaying() const;
    /// The unit has finished loading.
    bool CanPlay() const;
};

class ADOuterwear_RewardedVideo : public ADOuterwear
{
};
class ADOuterwear_InterstitialVideo : public ADOuterwear
{
};
class ADOuterwear_Interstitial : public ADOuterwear
{
};

/// Plays and closes the unit as a banner: Close hides it.
class ADOuterwear_Banner : public ADOuterwear
{
public:
    void Play() override;
    void Close() override;
};

/// Shows the native unit under the center's Data_Transform.
class ADOuterwear_Native : public ADOuterwear
{
public:
    void Play() override;
    void Close() override;
};

/// The wrapper of a kind; null for None.
std::shared_ptr<ADOuterwear> MakeOuterwear(AD::ADType type);

} // namespace ZevBasic::AD
