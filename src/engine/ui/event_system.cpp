/*
 * Turns pointer samples into handler calls on UI objects. Once per pointer-event phase, Process
 * refreshes the layout, feeds the samples in order to the Track of their pointer, then runs one
 * drag step for each pointer that is held and moved. Press picks the receivers by raycast and
 * stores them as weak handles in the Track; Drag and Release read those handles back, so one
 * gesture keeps its receivers wherever the pointer goes. FindHandler picks an object by walking
 * up, and Execute calls the components on it, both using the role cache of the current game.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/ui/ui_kinds.h"
#include "engine/ui/ui_system.h"

namespace ke
{

namespace
{

/// Whether `c` takes events of `type` (implements the handler and, for a filter, asks for it).
bool Takes(UiKinds& kinds, Component* c, PointerEventType type)
{
    // The cached role bits rule out most components before a virtual call or a cast is needed. A
    // disabled component takes nothing, so the event can bubble past it.
    uint32_t k = kinds.Of(c);
    if (!(k & HandlerBit(type)) || !c->isActiveAndEnabled()) return false;
    return !(k & kUiEventFilter) || dynamic_cast<IEventFilter*>(c)->WantsEvent(type);
}

/// The role cache of the game on this thread, or null outside a game.
UiKinds* Kinds()
{
    Game* g = Game::Current();
    return g ? &g->Service<UiSystem>().kinds() : nullptr;
}

// Calls the one interface method that matches `type`. The casts are not checked for null: the
// caller must have had Takes return true for this component and type first.
void Deliver(Component* c, PointerEventType type, const PointerEventData& e)
{
    switch (type)
    {
    case PointerEventType::PointerDown:
        dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(e);
        break;
    case PointerEventType::PointerUp:
        dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(e);
        break;
    case PointerEventType::PointerClick:
        dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(e);
        break;
    case PointerEventType::InitializePotentialDrag:
        dynamic_cast<IInitializePotentialDragHandler*>(c)->OnInitializePotentialDrag(e);
        break;
    case PointerEventType::BeginDrag:
        dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(e);
        break;
    case PointerEventType::Drag:
        dynamic_cast<IDragHandler*>(c)->OnDrag(e);
        break;
    case PointerEventType::EndDrag:
        dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(e);
        break;
    }
}

bool HasTaker(UiKinds& kinds, GameObject* go, PointerEventType type)
{
    for (auto& c : go->components())
        if (Takes(kinds, c.get(), type)) return true;
    return false;
}

} // namespace

EventSystem::EventSystem(Game& game) : game_(game)
{
    hook_ = game_.AddHook(Phase::PointerEvents, [this] { Process(); });
}

EventSystem::~EventSystem()
{
    game_.RemoveHook(hook_);
}

// Returns the object, not the component, since several components on it may take the event.
// Walking up from `hit` makes the nearest taker win, and null means that nothing on the way to the
// root wants the event.
GameObject* EventSystem::FindHandler(GameObject* hit, PointerEventType type)
{
    UiKinds* kp = Kinds();
    if (!hit || !kp) return nullptr;
    UiKinds& kinds = *kp;
    for (Transform* t = hit->transform(); t; t = t->parent())
    {
        GameObject* go = t->gameObject();
        // An inactive object is passed over, but the walk goes on, as an ancestor of it may still
        // be active.
        if (!go->activeInHierarchy()) continue;
        if (HasTaker(kinds, go, type)) return go;
    }
    return nullptr;
}

bool EventSystem::Execute(GameObject* target, PointerEventType type, const PointerEventData& e)
{
    UiKinds* kp = Kinds();
    if (!target || !target->activeInHierarchy() || !kp) return false;
    UiKinds& kinds = *kp;
    // A handler may destroy objects or add components: walk handles taken up front.
    std::vector<Ref<Component>> takers;
    for (auto& c : target->components())
        if (Takes(kinds, c.get(), type)) takers.push_back(Ref<Component>(c.get()));
    bool any = false;
    // Takes is asked again because an earlier handler in this loop may have disabled this
    // component, and the handle reads null if it was destroyed. Components added during the loop
    // wait for the next event.
    for (Ref<Component>& r : takers)
        if (Component* c = r.Get(); c && Takes(kinds, c, type))
        {
            Deliver(c, type, e);
            any = true;
        }
    return any;
}

// Release clears `pressed` before it sends anything, so this returns null inside the up, click and
// end-drag handlers it calls. The pointer leads into `tracks_` and can dangle once a new pointer
// id adds a track, so don't store it.
const PointerEventData* EventSystem::Pressed(int pointerId) const
{
    for (const Track& t : tracks_)
        if (t.data.pointerId == pointerId && t.pressed) return &t.data;
    return nullptr;
}

bool EventSystem::IsPointerOverUi(Vec2 screen) const
{
    return game_.Service<UiSystem>().Raycast(screen) != nullptr;
}

// Tracks are kept after release so that a later press can continue the click count. The reference
// holds only until the next new id grows the vector, which is why Process fetches it again for
// each sample.
EventSystem::Track& EventSystem::TrackFor(int id)
{
    for (Track& t : tracks_)
        if (t.data.pointerId == id) return t;
    tracks_.push_back({});
    tracks_.back().data.pointerId = id;
    return tracks_.back();
}

void EventSystem::Process()
{
    Input* input = game_.FindService<Input>();
    if (!input) return;
    const auto& samples = input->pointerSamples();
    if (samples.empty()) return;
    // Raycasts test against rectangles, so the layout has to be current before the first press or
    // release is handled. Frames without samples skip this cost.
    game_.Service<UiSystem>().UpdateLayout();
    for (const PointerSample& s : samples)
    {
        Track& t = TrackFor(s.pointerId);
        switch (s.phase)
        {
        case PointerPhase::Down:
            Press(t, s.position);
            break;
        case PointerPhase::Move:
            // A sample at the unchanged position is no movement, so a still finger sends no drag
            // events.
            if (t.pressed && !(s.position == t.data.position)) t.moved = true;
            t.data.position = s.position;
            break;
        case PointerPhase::Up:
            Release(t, s.position);
            break;
        }
    }
    // Dragging runs after all samples, which merges several moves in a frame into one drag event
    // at the last position. A pointer that was also released this frame is skipped here, and its
    // last movement reaches the handlers through the delta set in Release.
    for (Track& t : tracks_)
        if (t.pressed && t.moved) Drag(t);
}

void EventSystem::Press(Track& t, Vec2 pos)
{
    // A second down without an up between them first ends the old press at its last known
    // position, so its receivers still get their up and end-drag events.
    if (t.pressed) Release(t, t.data.position);
    UiSystem& ui = game_.Service<UiSystem>();
    PointerEventData& d = t.data;
    int id = d.pointerId;
    int clicks = d.clickCount;
    double clickTime = d.clickTime;
    // The reset drops everything left from the last gesture except the id and the click history,
    // which the double-click count in Release needs.
    d = {};
    d.pointerId = id;
    d.clickCount = clicks;
    d.clickTime = clickTime;
    d.position = d.pressPosition = pos;
    d.eligibleForClick = true;
    t.pressed = true;
    t.moved = false;
    t.lastEvent = pos;

    GameObject* hit = ui.Raycast(pos);
    d.pointerCurrentRaycast = hit;
    d.pointerPressRaycast = hit;
    GameObject* down = FindHandler(hit, PointerEventType::PointerDown);
    GameObject* click = FindHandler(hit, PointerEventType::PointerClick);
    GameObject* drag = nullptr;
    for (PointerEventType dt :
         {PointerEventType::BeginDrag, PointerEventType::Drag, PointerEventType::EndDrag})
    {
        // The nearest object with any of the three takes the drag.
        GameObject* h = FindHandler(hit, dt);
        // The three searches may stop at different ancestors of `hit`. A result below the current
        // choice replaces it, so the deepest object wins.
        if (h && (!drag || h->transform()->IsChildOf(drag->transform()))) drag = h;
    }
    // With no down handler, the click object counts as pressed, so it can still receive the up
    // event.
    d.pointerPress = down ? down : click;
    d.pointerClick = click;
    d.pointerDrag = drag;
    if (down) Execute(down, PointerEventType::PointerDown, d);
    // Read again through the handle, since the down handler may have destroyed the drag receiver.
    if (GameObject* g = d.pointerDrag.Get()) Execute(g, PointerEventType::InitializePotentialDrag, d);
}

void EventSystem::Release(Track& t, Vec2 pos)
{
    if (!t.pressed) return;
    PointerEventData& d = t.data;
    d.delta = pos - t.lastEvent;
    d.position = pos;
    t.pressed = false;
    t.moved = false;
    GameObject* hit = game_.Service<UiSystem>().Raycast(pos);
    d.pointerCurrentRaycast = hit;

    if (GameObject* p = d.pointerPress.Get()) Execute(p, PointerEventType::PointerUp, d);
    GameObject* clickUnder = FindHandler(hit, PointerEventType::PointerClick);
    GameObject* click = d.pointerClick.Get();
    // The click needs the same click object under the release as at the press. Sliding off a
    // button and letting go elsewhere cancels it, while sliding off and back does not unless a
    // drag began.
    if (click && click == clickUnder && d.eligibleForClick && !d.dragging)
    {
        double now = game_.time.unscaledTime;
        // Clicks less than 0.3 seconds apart add up: clicks at 5.0, 5.2 and 5.6 seconds give
        // counts 1, 2 and 1, as the last gap is 0.4. Unscaled time keeps this independent of the
        // game's time scale.
        d.clickCount = now - d.clickTime < 0.3 ? d.clickCount + 1 : 1;
        d.clickTime = now;
        Execute(click, PointerEventType::PointerClick, d);
    }
    if (d.dragging)
        if (GameObject* g = d.pointerDrag.Get()) Execute(g, PointerEventType::EndDrag, d);
    // Cleared only after the handlers ran, so the up and end-drag handlers can still see that a
    // drag was under way.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = {};
    d.pointerClick = {};
    d.pointerDrag = {};
}

void EventSystem::Drag(Track& t)
{
    t.moved = false;
    PointerEventData& d = t.data;
    GameObject* target = d.pointerDrag.Get();
    // Without a drag receiver the press stays eligible for a click, however far the pointer moves.
    if (!target) return;
    if (!d.dragging)
    {
        // Measured from the press, not from the last sample, so slow movement adds up. `lastEvent`
        // stays put until a drag event goes out: with a threshold of 10, a press at x 100 and
        // moves to 106 and 112 start the drag on the second move with a delta of 12, not 6.
        if (Distance(d.position, d.pressPosition) < dragThreshold) return;
        d.dragging = true;
        d.eligibleForClick = false;
        // The pressed object (a button inside a scroll view) lets go as the drag takes over.
        if (GameObject* p = d.pointerPress.Get(); p && p != target)
        {
            Execute(p, PointerEventType::PointerUp, d);
            // Emptied so that Release does not send this object a second up event.
            d.pointerPress = {};
        }
        d.delta = d.position - t.lastEvent;
        Execute(target, PointerEventType::BeginDrag, d);
        // The begin handler may have destroyed the receiver.
        if (!d.pointerDrag) return;
    }
    d.delta = d.position - t.lastEvent;
    t.lastEvent = d.position;
    if (GameObject* g = d.pointerDrag.Get()) Execute(g, PointerEventType::Drag, d);
}

} // namespace ke
