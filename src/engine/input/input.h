// Input: the pointers and keys of one game instance (a Game service).
//
// Every source feeds the same queue: the platform backend (mouse, touch, keyboard), tests, the autoplayer
// and scripts. What was fed is applied at the Input phase of the next frame, so a fed event means the
// same thing from every source. Pointer positions are logical pixels of the 1080x1920 screen, origin
// bottom-left, y up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/keys.h"

namespace ke
{

class Game;

/// The mouse is pointer 0; touches get ids from 1 on.
constexpr int kMousePointer = 0;

enum class PointerPhase : uint8_t
{
    Down,
    Move,
    Up,
};

/// One pointer change, in the order it happened within the frame.
struct PointerSample
{
    int pointerId = kMousePointer;
    PointerPhase phase = PointerPhase::Move;
    Vec2 position{};
};

class Input
{
public:
    /// Registers the Input phase hook of `game`.
    explicit Input(Game& game);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // [SECTION] Feeding: applied at the next frame's Input phase
    void FeedPointerDown(Vec2 position, int pointerId = kMousePointer);
    void FeedPointerMove(Vec2 position, int pointerId = kMousePointer);
    void FeedPointerUp(Vec2 position, int pointerId = kMousePointer);
    void FeedKeyDown(Key key);
    void FeedKeyUp(Key key);

    // [SECTION] This frame
    /// The pointer changes this frame brought, in order (a down and an up can share a frame).
    const std::vector<PointerSample>& pointerSamples() const { return samples_; }
    /// Where the pointer that moved last is, in logical pixels.
    Vec2 pointerPosition() const { return primary_; }
    /// Whether a pointer is held down now.
    bool GetPointer(int pointerId = kMousePointer) const;
    /// Whether a pointer went down (or up) during this frame.
    bool GetPointerDown(int pointerId = kMousePointer) const;
    bool GetPointerUp(int pointerId = kMousePointer) const;
    /// The position of one pointer (its last known one when it is not held).
    Vec2 PointerPosition(int pointerId) const;
    /// Whether a key is held, went down this frame, or went up this frame.
    bool GetKey(Key key) const { return keys_[size_t(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[size_t(key)].down; }
    bool GetKeyUp(Key key) const { return keys_[size_t(key)].up; }

    /// Moves the fed queue into this frame's state (the Input phase hook calls it).
    void BeginFrame();

private:
    struct Pointer
    {
        int id = 0;
        Vec2 position{};
        bool held = false, down = false, up = false;
    };
    struct KeyState
    {
        bool held = false, down = false, up = false;
    };
    struct KeyEvent
    {
        Key key;
        bool down;
    };
    Pointer& PointerFor(int id);
    const Pointer* FindPointer(int id) const;

    Game& game_;
    int hook_ = 0;
    std::vector<PointerSample> pending_;
    std::vector<KeyEvent> pendingKeys_;
    std::vector<PointerSample> samples_;
    std::vector<Pointer> pointers_;
    KeyState keys_[size_t(Key::Count)];
    Vec2 primary_{};
};

} // namespace ke
