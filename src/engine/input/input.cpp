/*
 * Queues raw pointer and key events and turns them into per-frame state. The Feed calls only
 * append; BeginFrame, run by the hook added in the constructor, replays both queues in order into
 * held, down and up flags and a filtered sample list. The getters read that state, so a fed event
 * stays invisible until the next BeginFrame.
 */
#include "engine/input/input.h"

#include "engine/core/game.h"

namespace ke
{

Input::Input(Game& game) : game_(game)
{
    hook_ = game_.AddHook(Phase::Input, [this] { BeginFrame(); });
}

Input::~Input()
{
    // The hook captures `this`, so it must not outlive the object.
    game_.RemoveHook(hook_);
}

void Input::FeedPointerDown(Vec2 position, int pointerId)
{
    pending_.push_back({pointerId, PointerPhase::Down, position});
}

void Input::FeedPointerMove(Vec2 position, int pointerId)
{
    pending_.push_back({pointerId, PointerPhase::Move, position});
}

void Input::FeedPointerUp(Vec2 position, int pointerId)
{
    pending_.push_back({pointerId, PointerPhase::Up, position});
}

void Input::FeedKeyDown(Key key)
{
    // The range check matters because BeginFrame uses the key as an index into keys_.
    if (key != Key::None && key < Key::Count) pendingKeys_.push_back({key, true});
}

void Input::FeedKeyUp(Key key)
{
    if (key != Key::None && key < Key::Count) pendingKeys_.push_back({key, false});
}

// Creates the entry on first use. The reference holds only until the next new id, since the vector
// may reallocate.
Input::Pointer& Input::PointerFor(int id)
{
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

const Input::Pointer* Input::FindPointer(int id) const
{
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::BeginFrame()
{
    samples_.clear();
    // Down and up last one frame, while held carries over until a release.
    for (Pointer& p : pointers_) p.down = p.up = false;
    for (KeyState& k : keys_) k.down = k.up = false;

    for (const PointerSample& s : pending_)
    {
        Pointer& p = PointerFor(s.pointerId);
        PointerSample applied = s;
        // A second down of a held pointer is only a move; an up of a free pointer is nothing.
        if (s.phase == PointerPhase::Down && p.held) applied.phase = PointerPhase::Move;
        if (s.phase == PointerPhase::Up && !p.held)
        {
            // The position is still remembered, but no sample is emitted and primary_ stays put.
            p.position = s.position;
            continue;
        }
        p.position = s.position;
        primary_ = s.position;
        // A press and release within one frame end with down and up both true and held false.
        if (applied.phase == PointerPhase::Down) p.held = p.down = true;
        if (applied.phase == PointerPhase::Up)
        {
            p.held = false;
            p.up = true;
        }
        samples_.push_back(applied);
    }
    pending_.clear();

    for (const KeyEvent& e : pendingKeys_)
    {
        KeyState& k = keys_[size_t(e.key)];
        // Only a change of held sets an edge flag, so a repeated down is ignored.
        if (e.down && !k.held) k.held = k.down = true;
        if (!e.down && k.held)
        {
            k.held = false;
            k.up = true;
        }
    }
    pendingKeys_.clear();
}

bool Input::GetPointer(int pointerId) const
{
    const Pointer* p = FindPointer(pointerId);
    return p && p->held;
}

bool Input::GetPointerDown(int pointerId) const
{
    const Pointer* p = FindPointer(pointerId);
    return p && p->down;
}

bool Input::GetPointerUp(int pointerId) const
{
    const Pointer* p = FindPointer(pointerId);
    return p && p->up;
}

Vec2 Input::PointerPosition(int pointerId) const
{
    const Pointer* p = FindPointer(pointerId);
    return p ? p->position : Vec2{};
}

} // namespace ke
