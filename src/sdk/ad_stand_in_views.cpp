/*
 * Builds the placeholder adverts as scene objects under two named root canvases and keeps them up
 * to date. The full-screen view counts down in its own Update, then reveals its close button and
 * reports to its advert through a weak pointer. A banner is built inactive and activated by
 * ShowBanner; after that PlaceBanners turns its strip on or off by what ButtonsUnder finds in its
 * rectangle. The root names also serve as the mark that separates these objects from the game's
 * own.
 */
#include "sdk/ad_stand_in_views.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "sdk/ad_stand_in.h"

namespace ksdk
{

namespace
{

// UnderStandIn and PlaceBanners recognise the views by these names, so a game object with the same
// name would be taken for an advert.
constexpr const char* kFullScreenName = "ADStandIn_FullScreen";
constexpr const char* kBannerName = "ADStandIn_Banner";

ke::RectTransform* Rect(ke::GameObject* go, ke::Vec2 anchorMin, ke::Vec2 anchorMax, ke::Vec2 pos,
                        ke::Vec2 size)
{
    auto* rt = go->AddComponent<ke::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

ke::GameObject* Root(ke::Game& game, const char* name, int order)
{
    ke::GameObject* root = game.scene.CreateObject(name);
    root->AddComponent<ke::RectTransform>();
    auto* canvas = root->AddComponent<ke::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    auto* scaler = root->AddComponent<ke::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    return root;
}

// Without anchors the box sits at `pos` from its parent's centre. Anchors from {0,0} to {1,1} with
// a zero size make it fill the parent, as the backdrop does.
ke::Image* Box(ke::GameObject* parent, const char* name, ke::Color color, ke::Vec2 pos, ke::Vec2 size,
               ke::Vec2 aMin = {0.5f, 0.5f}, ke::Vec2 aMax = {0.5f, 0.5f})
{
    ke::GameObject* go = parent->scene().CreateObject(name, parent->transform());
    Rect(go, aMin, aMax, pos, size);
    auto* img = go->AddComponent<ke::Image>();
    img->color = color;
    return img;
}

ke::Text* Label(ke::GameObject* parent, const char* name, const std::string& text, int size, ke::Color color,
                ke::Vec2 pos, ke::Vec2 box)
{
    ke::GameObject* go = parent->scene().CreateObject(name, parent->transform());
    Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    auto* t = go->AddComponent<ke::Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = ke::FontFace::Bold;
    t->alignment = ke::TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// Climbs from `t` itself to the root, so a button nested at any depth in a view is recognised. A
// null transform gives false.
bool UnderStandIn(const ke::Transform* t)
{
    for (; t; t = t->parent())
        if (t->gameObject()->name() == kFullScreenName || t->gameObject()->name() == kBannerName) return true;
    return false;
}

} // namespace

// [SECTION] Full screen

void StandInFullScreen::Update()
{
    // The closing steps below run once per view; later frames stop here.
    if (done) return;
    double left = endTime - ke::Game::Current()->time.realtimeSinceStartup();
    // Rounded up, so 2.3 seconds left reads "3" and 0.2 reads "1"; the text goes blank at the
    // moment the button appears.
    if (ke::Text* t = countdown.Get()) t->text = left > 0 ? std::to_string(int(std::ceil(left))) : "";
    if (left > 0) return;
    done = true;
    if (ke::GameObject* b = closeButton.Get()) b->SetActive(true);
    // If the advert has already been freed, the button is still offered and nobody is told.
    if (auto a = ad.lock()) a->OnCountdownDone();
}

ke::GameObject* MakeFullScreenView(ke::Game& game, const std::shared_ptr<StandInAd>& ad, float seconds,
                                   const std::string& title)
{
    ke::GameObject* root = Root(game, kFullScreenName, kFullScreenAdOrder);
    // The backdrop takes every touch: the game under the advert cannot be played.
    Box(root, "Backdrop", ke::Color::Hex(0x1B1F2A), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    Box(root, "Card", ke::Color::Hex(0xF4C542), {0, 120}, {760, 760})->raycastTarget = false;
    Label(root, "AdMark", "AD", 260, ke::Color::Hex(0x1B1F2A), {0, 160}, {700, 320});
    Label(root, "Title", title, 44, ke::Color::Hex(0x1B1F2A), {0, -140}, {740, 80});
    Label(root, "Caption", "placeholder advert", 40, ke::Color::White(), {0, -420}, {900, 70});

    // The label starts with the same rounding as Update, so 4.5 seconds shows "5" from the start.
    ke::Image* ring = Box(root, "CountdownRing", ke::Color::Hex(0x2E3648), {400, 820}, {150, 150});
    ring->raycastTarget = false;
    ke::Text* countdown = Label(ring->gameObject(), "Countdown", std::to_string(int(std::ceil(seconds))), 72,
                                ke::Color::White(), {0, 0}, {150, 150});

    // Has the ring's position and size, so the button turns up exactly where the countdown was.
    ke::Image* close = Box(root, "ADStandIn_Close", ke::Color::Hex(0xE0E4EE), {400, 820}, {150, 150});
    Label(close->gameObject(), "X", "X", 80, ke::Color::Hex(0x1B1F2A), {0, 0}, {150, 150});
    auto* button = close->gameObject()->AddComponent<ke::Button>();
    button->targetGraphic = close;
    // The listener holds the advert weakly: a shared pointer here would keep it alive as long as
    // the button, and a click after it is gone does nothing.
    std::weak_ptr<StandInAd> weak = ad;
    button->onClick.AddListener(
        [weak]
        {
            if (auto a = weak.lock()) a->OnViewClosed();
        });
    // Stays hidden until Update finds the time run out.
    close->gameObject()->SetActive(false);

    auto* view = root->AddComponent<StandInFullScreen>();
    view->ad = ad;
    // An absolute end on the real-time clock, so the countdown does not depend on frame count or
    // frame length.
    view->endTime = game.time.realtimeSinceStartup() + seconds;
    view->countdown = countdown;
    view->closeButton = close->gameObject();
    return root;
}

// [SECTION] Banner

ke::Rect StandInBanner::ScreenRect() const
{
    ke::Vec2 screen = ke::Game::Current()->Service<ke::UiSystem>().screenSize();
    // y grows upwards from the bottom edge: on a screen 1920 high, a top banner of height 131
    // starts at 1789 and a bottom one at 0.
    return {0, top ? screen.y - height : 0, screen.x, height};
}

StandInBanner* MakeBannerView(ke::Game& game, const StandInAd& ad)
{
    ke::GameObject* root = Root(game, kBannerName, kBannerAdOrder);
    auto* banner = root->AddComponent<StandInBanner>();
    banner->top = ad.top;
    banner->height = ad.bannerHeight;
    ke::Vec2 anchor = ad.top ? ke::Vec2{0.5f, 1} : ke::Vec2{0.5f, 0};
    // The pivot is the strip's centre, so it is moved half its height inwards from the edge: for
    // height 131, by -65.5 at the top and +65.5 at the bottom. The x anchors 0 and 1 with width 0
    // span the whole screen.
    ke::Image* strip =
        Box(root, "Strip", ke::Color::Hex(0xF4C542), {0, ad.top ? -ad.bannerHeight / 2 : ad.bannerHeight / 2},
            {0, ad.bannerHeight}, {0, anchor.y}, {1, anchor.y});
    // Touches pass through: the strip never takes one meant for the game.
    strip->raycastTarget = false;
    Box(strip->gameObject(), "Badge", ke::Color::Hex(0x1B1F2A), {-440, 0}, {130, ad.bannerHeight * 0.6f})
        ->raycastTarget = false;
    Label(strip->gameObject(), "BadgeText", "AD", 48, ke::Color::Hex(0xF4C542), {-440, 0}, {130, 80});
    banner->label = Label(strip->gameObject(), "BannerText", "", 40, ke::Color::Hex(0x1B1F2A), {80, 0},
                          {820, ad.bannerHeight});
    banner->strip = strip->gameObject();
    // Root and strip are switched separately: the root follows ShowBanner, while the strip alone
    // steps aside for buttons.
    root->SetActive(false);
    return banner;
}

// Sets `showing` as well as activating the root, because PlaceBanners needs both before it touches
// the strip.
void ShowBanner(StandInBanner& banner, const std::string& network, int creative)
{
    banner.showing = true;
    if (ke::Text* t = banner.label.Get()) t->text = network + " banner #" + std::to_string(creative);
    banner.gameObject()->SetActive(true);
}

int ButtonsUnder(ke::Game& game, const ke::Rect& area)
{
    auto& ui = game.Service<ke::UiSystem>();
    int n = 0;
    for (const ke::UiItem& item : ui.DrawOrder())
    {
        if (!item.graphic) continue;
        ke::GameObject* go = item.graphic->gameObject();
        auto* button = go->GetComponent<ke::Button>();
        if (!button || !button->IsInteractable() || UnderStandIn(go->transform())) continue;
        ke::RectTransform* rt = item.graphic->rectTransform();
        if (!rt) continue;
        ke::Rect r = rt->rect();
        ke::BoundsBuilder b;
        // All four corners are needed because the transform may rotate: for a square turned by 45
        // degrees, the min and max corners land on one vertical line and would give a box of no
        // width.
        for (ke::Vec2 c : {r.min(), r.max(), ke::Vec2{r.xMin(), r.yMax()}, ke::Vec2{r.xMax(), r.yMin()}})
            b.Add(item.toScreen.Apply(c));
        ke::Rect s = b.rect();
        // Strict comparisons, so rectangles that merely share an edge do not overlap: a button
        // starting at y 131 is clear of a bottom banner of height 131.
        if (s.x < area.xMax() && area.x < s.xMax() && s.y < area.yMax() && area.y < s.yMax()) ++n;
    }
    return n;
}

void PlaceBanners(ke::Game& game)
{
    for (ke::Transform* t : game.scene.roots())
    {
        ke::GameObject* root = t->gameObject();
        if (!root->activeInHierarchy() || root->name() != kBannerName) continue;
        auto* b = root->GetComponent<StandInBanner>();
        // The area comes from the banner's fields, not from the strip object, so the test works
        // while the strip is hidden and can bring it back once the buttons are gone.
        if (ke::GameObject* strip = b && b->showing ? b->strip.Get() : nullptr)
            strip->SetActive(ButtonsUnder(game, b->ScreenRect()) == 0);
    }
}

} // namespace ksdk
