#include <thread>

#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace ke;

namespace
{

/// A screen with a button and a scroll view, clicked and dragged `rounds` times; returns what it saw.
std::string Play(int rounds, float dragBy)
{
    kt::Harness h;
    kt::UiDriver ui(h);
    Scene& s = h.scene();
    GameObject* canvas = kt::MakeCanvas(s);
    int clicks = 0;
    kt::AddButton(kt::MakeBox(s, "Btn", canvas->transform(), {540, 300}, {300, 120}), Color::White(),
                  &clicks);
    GameObject* view = kt::MakeBox(s, "Scroll", canvas->transform(), {540, 1200}, {600, 400});
    kt::AddImage(view, Color::Black());
    auto* sr = view->AddComponent<ScrollRect>();
    sr->vertical = false;
    GameObject* c =
        kt::MakeRect(s, "Content", view->transform(), {0, 0}, {0, 1}, {0, 0}, {6000, 0}, {0, 0.5f});
    sr->content = AsRect(c->transform());
    h.RunFrames(1);
    for (int i = 0; i < rounds; ++i)
    {
        ui.Click("Btn");
        ui.Drag({540, 1200}, {540 - dragBy, 1200}, 0.1);
    }
    return Str(clicks, " ", sr->content->anchoredPosition().x);
}

} // namespace

TEST(UiInstances, GamesOnTwoThreadsKeepTheirOwnUi)
{
    const std::string aloneA = Play(20, 60);
    const std::string aloneB = Play(30, 25);
    std::string a, b;
    std::thread ta([&] { a = Play(20, 60); });
    std::thread tb([&] { b = Play(30, 25); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, aloneA);
    EXPECT_EQ(b, aloneB);
    EXPECT_EQ(aloneA, "20 -1000"); // 20 drags of 60 px; the first 10 px step crosses the threshold
    EXPECT_EQ(aloneB, "30 -375");  // 25 px in steps of 4.17: the drag begins at the third step
}
