/*
 * Checks which UI object a pointer hits and which events that object then gets, from raycast order
 * and blocking to clicks, drags and event triggers. Each test builds boxes on a canvas, runs a
 * frame so that the layout is in place, then raycasts directly or feeds presses and moves through
 * the UI driver. Recording components on the boxes write what they receive into one log owned by
 * the fixture, so the order of events across different objects can be compared line by line.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_query.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

namespace
{

// The cast drops the fraction, so log lines compare as plain strings. A point expected on a whole
// pixel must land on or just above it: 529.99 would print as 529.
std::string At(Vec2 p)
{
    return Str("(", int(p.x), ",", int(p.y), ")");
}

/// Writes every pointer event it gets, with positions.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler
{
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Put(const std::string& s)
    {
        // A recorder whose log was never set stays silent.
        if (log) log->push_back(tag + ":" + s);
    }
    void OnPointerDown(const PointerEventData& e) override { Put("down" + At(e.position)); }
    void OnPointerUp(const PointerEventData& e) override { Put("up" + At(e.position)); }
    void OnPointerClick(const PointerEventData& e) override { Put("click" + At(e.position)); }
    void OnBeginDrag(const PointerEventData& e) override
    {
        // Both points are written because they differ once a drag starts: position is where the
        // threshold was reached, pressPosition where the pointer went down.
        Put("begin" + At(e.position) + "press" + At(e.pressPosition));
    }
    void OnDrag(const PointerEventData& e) override { Put("drag" + At(e.position) + "d" + At(e.delta)); }
    void OnEndDrag(const PointerEventData& e) override { Put("end" + At(e.position)); }
};

/// Takes presses and clicks only (a button's handlers).
struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler
{
    // Must be set before the first event, since the handlers below use it without a check.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void OnPointerDown(const PointerEventData& e) override { log->push_back(tag + ":down" + At(e.position)); }
    void OnPointerUp(const PointerEventData& e) override { log->push_back(tag + ":up" + At(e.position)); }
    void OnPointerClick(const PointerEventData& e) override
    {
        log->push_back(tag + ":click" + At(e.position));
    }
};

/// Takes only drags.
struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler
{
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Positions are left out of these lines, so a test can check who gets a drag without knowing
    // at which step it began.
    void OnBeginDrag(const PointerEventData&) override { log->push_back(tag + ":begin"); }
    void OnDrag(const PointerEventData&) override { log->push_back(tag + ":drag"); }
    void OnEndDrag(const PointerEventData&) override { log->push_back(tag + ":end"); }
};

} // namespace

struct PointerTest : UiTest
{
    // Tests with several gestures clear this in between, so that each expectation covers one
    // gesture alone.
    std::vector<std::string> log;
    GameObject* canvas = nullptr;
    void SetUp() override { canvas = kt::MakeCanvas(scene()); }
    // The centre counts from the parent's lower-left corner: {300, 300} in a 600 x 600 box is its
    // middle. A null parent means the canvas. The Image gives the box something a raycast can hit.
    GameObject* Box(const char* name, Transform* parent, Vec2 center, Vec2 size)
    {
        GameObject* go = kt::MakeBox(scene(), name, parent ? parent : canvas->transform(), center, size);
        kt::AddImage(go, Color::White());
        return go;
    }
    Recorder* Rec(GameObject* go, const std::string& tag)
    {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        r->tag = tag;
        return r;
    }
    // Asks the UI system directly, without a press, so no handler is involved. Null means that
    // nothing was hit.
    GameObject* Hit(Vec2 p) { return h.game().Service<UiSystem>().Raycast(p); }
    // Whatever one call feeds is handled in the same frame, which lets a test put a press and a
    // release together. Without a feed it just runs a frame.
    void Frame(std::function<void()> feed = {})
    {
        if (feed) feed();
        h.RunFrames(1);
    }
};

TEST_F(PointerTest, TopMostTargetWinsLayersThenSiblings)
{
    // Stretched over the whole canvas and created first: by hierarchy order alone its popup would
    // lie under Back. The sorting order of 10 is what lifts it.
    GameObject* layer = kt::MakeRect(scene(), "Layer", canvas->transform(), {0, 0}, {1, 1}, {}, {});
    auto* layerCanvas = layer->AddComponent<Canvas>();
    layerCanvas->overrideSorting = true;
    layerCanvas->sortingOrder = 10;
    GameObject* popup = Box("Popup", layer->transform(), {540, 1200}, {100, 100});
    GameObject* back = Box("Back", nullptr, {540, 960}, {600, 600});
    Box("BackChild", back->transform(), {300, 300}, {100, 100}); // at the screen centre, under Front
    GameObject* front = Box("Front", nullptr, {540, 960}, {200, 200});
    h.RunFrames(1);

    EXPECT_EQ(Hit({540, 960}), front);  // later sibling over an earlier sibling's child
    EXPECT_EQ(Hit({540, 1200}), popup); // a later layer over the root, though earlier in the hierarchy
    // Above Front, which ends at y 1060, and below Popup, which starts at 1150, but within Back's
    // 660 to 1260.
    EXPECT_EQ(Hit({540, 1100}), back);
    EXPECT_EQ(Hit({100, 100}), nullptr);
    // The list runs from the top down: Front, BackChild, Back.
    auto all = h.game().Service<UiSystem>().RaycastAll({540, 960});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].gameObject->name(), "BackChild");
    EXPECT_EQ(all[2].gameObject, back);

    front->SetActive(false);
    h.RunFrames(1);
    EXPECT_EQ(Hit({540, 960})->name(), "BackChild");
    // A negative order puts the layer beneath the root canvas, so Back now wins at a point that
    // Popup also contains.
    layerCanvas->sortingOrder = -1;
    h.RunFrames(1);
    EXPECT_EQ(Hit({540, 1200}), back);
}

TEST_F(PointerTest, GraphicsWithoutHandlersBlockTheOnesBelow)
{
    int clicks = 0;
    GameObject* btn = kt::MakeBox(scene(), "Btn", canvas->transform(), {540, 400}, {200, 200});
    kt::AddButton(btn, Color::White(), &clicks);
    GameObject* cover = Box("Cover", nullptr, {540, 400}, {300, 300});
    h.RunFrames(1);

    // Equal end points and no duration give a press and release in place, aimed at a position and
    // not at a named object. Cover takes it even though it has no handler.
    ui.Drag({540, 400}, {540, 400}, 0); // a tap
    EXPECT_EQ(clicks, 0);
    std::string error;
    ClickPoint cp;
    EXPECT_FALSE(FindClickPoint(h.game(), "Btn", false, cp, error));
    EXPECT_NE(error.find("covered at (540, 400) by 'Canvas/Cover'"), std::string::npos) << error;

    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(ui.Click("Btn"));
    EXPECT_EQ(clicks, 1);

    cover->GetComponent<Image>()->raycastTarget = true;
    auto* group = cover->AddComponent<CanvasGroup>();
    // raycastTarget is on again here, so it is the group alone that lets the click through.
    group->blocksRaycasts = false;
    EXPECT_TRUE(ui.Click("Btn"));
    EXPECT_EQ(clicks, 2);

    // A canvas group that is not interactable leaves the button inert (but still a target).
    btn->AddComponent<CanvasGroup>()->interactable = false;
    // Tapped by position, because the lookup by name refuses such a button, as checked below.
    ui.Drag({540, 400}, {540, 400}, 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(FindClickPoint(h.game(), "Btn", false, cp, error));
    EXPECT_NE(error.find("not interactable"), std::string::npos) << error;
}

TEST_F(PointerTest, MasksClipHits)
{
    // View spans x 440 to 640 and Wide 240 to 840, so a hit at x 700 can be stopped only by the
    // mask.
    GameObject* view = kt::MakeBox(scene(), "View", canvas->transform(), {540, 1600}, {200, 100});
    view->AddComponent<RectMask2D>();
    GameObject* wide = Box("Wide", view->transform(), {100, 50}, {600, 100});
    h.RunFrames(1);
    EXPECT_EQ(Hit({540, 1600}), wide);
    EXPECT_EQ(Hit({700, 1600}), nullptr); // inside Wide, outside the mask
}

TEST_F(PointerTest, ClickIsDownAndUpOnTheSameTarget)
{
    GameObject* a = Box("A", nullptr, {300, 960}, {200, 200});
    GameObject* b = Box("B", nullptr, {800, 960}, {200, 200});
    Rec(a, "a");
    Rec(b, "b");
    h.RunFrames(1);

    ui.Drag({300, 960}, {305, 962}, 0.05); // small moves under the threshold still click
    EXPECT_EQ(log, (std::vector<std::string>{"a:down(300,960)", "a:up(305,962)", "a:click(305,962)"}));
    log.clear();

    // Released over another object: the pressed one gets its up, nobody a click.
    Frame([&] { ui.Press({300, 960}); });
    Frame([&] { ui.Release({800, 960}); });
    // The up event carries the release point, although that lies outside A.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down(300,960)", "a:up(800,960)"}));
    log.clear();

    // Press and release within one frame still click.
    Frame(
        [&]
        {
            // Both inputs have to be handled in order. Looking just at the pointer's state at the
            // end of the frame would find nothing pressed and lose the click.
            ui.Press({800, 960});
            ui.Release({800, 960});
        });
    EXPECT_EQ(log, (std::vector<std::string>{"b:down(800,960)", "b:up(800,960)", "b:click(800,960)"}));
}

TEST_F(PointerTest, DragStartsAtTheThresholdWithBeginThenDrag)
{
    GameObject* area = Box("Area", nullptr, {540, 960}, {1000, 1000});
    Rec(area, "area");
    h.RunFrames(1);

    Frame([&] { ui.Press({500, 900}); });
    Frame([&] { ui.Move({509, 900}); }); // 9 px: no drag yet
    EXPECT_EQ(log, (std::vector<std::string>{"area:down(500,900)"}));
    // The offset (6, 8) from the press has length 10, which is enough to start. Begin and the
    // first drag come in this same frame, and that drag's delta counts from the press: from the
    // previous point (509, 900) it would be (-3, 8).
    Frame([&] { ui.Move({506, 908}); }); // 10 px from the press
    Frame([&] { ui.Move({520, 908}); });
    Frame([&] { ui.Move({520, 908}); }); // no movement: no drag event
    // The move to 530 shares its frame with the release and gets no drag event of its own. Up
    // comes before end, and no click follows although the pointer is still over the area.
    Frame(
        [&]
        {
            ui.Move({530, 900});
            ui.Release({540, 900}); // the release delivers end-drag only
        });
    EXPECT_EQ(log, (std::vector<std::string>{"area:down(500,900)", "area:begin(506,908)press(500,900)",
                                             "area:drag(506,908)d(6,8)", "area:drag(520,908)d(14,0)",
                                             "area:up(540,900)", "area:end(540,900)"}));
}

TEST_F(PointerTest, DragCancelsTheClickOfAButtonInsideAScrollView)
{
    int clicks = 0;
    GameObject* view = kt::MakeBox(scene(), "Scroll", canvas->transform(), {540, 960}, {600, 600});
    auto* sr = view->AddComponent<ScrollRect>();
    // Pinned to the left edge of the view and 1800 wide in a view of 600, so there is room to
    // scroll to the left.
    GameObject* content =
        kt::MakeRect(scene(), "Content", view->transform(), {0, 0}, {0, 1}, {0, 0}, {1800, 0}, {0, 0.5f});
    sr->content = AsRect(content->transform());
    sr->vertical = false;
    // Sits on the same object as the ScrollRect, to show that one handler does not keep the drag
    // from the other.
    auto* drags = view->AddComponent<DragOnly>();
    drags->log = &log;
    drags->tag = "scroll";
    GameObject* btn = kt::MakeBox(scene(), "Btn", content->transform(), {300, 300}, {200, 200});
    kt::AddButton(btn, Color::White(), &clicks);
    auto* presses = btn->AddComponent<PressRecorder>();
    presses->log = &log;
    presses->tag = "btn";
    h.RunFrames(1);
    // The content starts at the view's lower-left corner (240, 660), so the button's centre is 300
    // further each way.
    Vec2 c = ui.ClickPointOf("Btn");
    EXPECT_EQ(At(c), "(540,960)");

    // At 60 frames per second 0.1 s makes six steps of 5 px. The first, at 535, is under the
    // threshold; the second, at 530, reaches it, so the button's up is logged there and not at the
    // release.
    ui.Drag(c, c + Vec2{-30, 0}, 0.1);
    EXPECT_EQ(clicks, 0);
    // The button lets go when the drag takes over; both drag handlers of the scroll object get it.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "btn:down(540,960)");
    EXPECT_EQ(log[1], "btn:up(530,960)");
    EXPECT_EQ(log[2], "scroll:begin");
    EXPECT_EQ(log[3], "scroll:drag");
    EXPECT_EQ(log.back(), "scroll:end");
    EXPECT_NEAR(sr->content->anchoredPosition().x, -20, 1e-3f); // from 530, where the drag began, to 510
    // The event system must forget the press as well, not just send the button its up.
    EXPECT_FALSE(h.game().Service<EventSystem>().Pressed(kMousePointer));
}

TEST_F(PointerTest, DragsBubbleToTheNearestHandlerAndReachEveryHandlerOnIt)
{
    GameObject* outer = Box("Outer", nullptr, {540, 960}, {800, 800});
    auto* far = outer->AddComponent<DragOnly>();
    far->log = &log;
    far->tag = "outer";
    // Outer, Inner and Leaf are all centred on (540, 960), so the press lands on Leaf and the
    // search for a drag handler climbs from there. It must stop at Inner.
    GameObject* inner = kt::MakeBox(scene(), "Inner", outer->transform(), {400, 400}, {400, 400});
    auto* d1 = inner->AddComponent<DragOnly>();
    d1->log = &log;
    d1->tag = "inner1";
    Rec(inner, "inner2");
    Box("Leaf", inner->transform(), {200, 200}, {100, 100}); // the raycast target, no handler
    h.RunFrames(1);

    ui.Drag({540, 960}, {540, 1000}, 0.05);
    // Keeps just the tags of the begin lines, as the Recorder on Inner also logs presses. Handlers
    // on one object are called in the order they were added.
    std::vector<std::string> begins;
    for (auto& s : log)
        if (s.find("begin") != std::string::npos) begins.push_back(s.substr(0, s.find(':')));
    EXPECT_EQ(begins, (std::vector<std::string>{"inner1", "inner2"}));
    for (auto& s : log) EXPECT_EQ(s.find("outer"), std::string::npos) << s;
}

TEST_F(PointerTest, EventTriggerTakesOnlyItsEntries)
{
    GameObject* view = Box("View", nullptr, {540, 960}, {800, 800});
    auto* drags = view->AddComponent<DragOnly>();
    drags->log = &log;
    drags->tag = "view";
    GameObject* item = Box("Item", view->transform(), {400, 400}, {200, 200});
    auto* trigger = item->AddComponent<EventTrigger>();
    trigger->AddListener(PointerEventType::PointerClick,
                         [&](const PointerEventData&) { log.push_back("item:click"); });
    h.RunFrames(1);

    ui.Drag({540, 960}, {540, 960}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"item:click"}));
    log.clear();
    ui.Drag({540, 960}, {600, 960}, 0.05); // the trigger has no drag entry: the drag goes to the view
    // The ends of the log are enough here: how many drag lines lie between them depends on the
    // number of steps.
    EXPECT_EQ(log.front(), "view:begin");
    EXPECT_EQ(log.back(), "view:end");
    log.clear();

    // With begin and end entries only, the trigger takes the drag (no drag events: it has no entry).
    trigger->AddListener(PointerEventType::BeginDrag, [&](const PointerEventData& e)
                         { log.push_back("item:begin" + At(e.pressPosition)); });
    trigger->AddListener(PointerEventType::EndDrag,
                         [&](const PointerEventData& e) { log.push_back("item:end" + At(e.position)); });
    // The release at x 600 is still over Item, which spans 440 to 640, yet no click is logged
    // because the drag cancelled it. The view gets nothing now that a nearer object takes the
    // drag.
    ui.Drag({540, 960}, {600, 960}, 0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"item:begin(540,960)", "item:end(600,960)"}));
}
