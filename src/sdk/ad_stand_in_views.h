// The stand-in's placeholder adverts in the window: the full-screen view (a canvas over everything
// with "AD", a countdown and the close button) and the banner strip at the top or bottom of the screen,
// which steps aside (is not drawn) while it would cover a button of the screen under it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace ke
{
class Game;
class GameObject;
class Text;
} // namespace ke

namespace ksdk
{

class StandInAd;

/// Sorting orders: above every screen of the game.
inline constexpr int kFullScreenAdOrder = 32000;
inline constexpr int kBannerAdOrder = 31000;

/// Counts down in real time, then offers the close button.
class StandInFullScreen : public ke::Component
{
public:
    std::weak_ptr<StandInAd> ad;
    double endTime = 0;
    ke::Ref<ke::Text> countdown;
    ke::Ref<ke::GameObject> closeButton;
    bool done = false;

    void Update() override;
};

/// A banner's strip: where it sits and which creative it shows.
class StandInBanner : public ke::Component
{
public:
    bool top = false;
    float height = 150;
    bool showing = false; ///< shown by its advert (it may still step aside for a button)
    ke::Ref<ke::GameObject> strip;
    ke::Ref<ke::Text> label;

    /// The strip's rectangle on the logical screen.
    ke::Rect ScreenRect() const;
};

/// The full-screen view of `ad` (the stand-in's "AD" placeholder) counting `seconds` down.
ke::GameObject* MakeFullScreenView(ke::Game& game, const std::shared_ptr<StandInAd>& ad, float seconds,
                                   const std::string& title);
/// A banner view of `ad`, hidden until shown.
StandInBanner* MakeBannerView(ke::Game& game, const StandInAd& ad);
/// Shows creative `creative` in the banner.
void ShowBanner(StandInBanner& banner, const std::string& network, int creative);

/// Draws each shown banner only while it covers no interactable button of the game's screens.
void PlaceBanners(ke::Game& game);
/// Interactable buttons of the game's screens (not the stand-in's) whose rect overlaps `area`.
int ButtonsUnder(ke::Game& game, const ke::Rect& area);

} // namespace ksdk
