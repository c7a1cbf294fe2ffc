/*
 * Translates SDL events into Input feed calls. Handle switches on the event type, sends keys
 * through KeyOf, gives each finger a small pointer id through FingerPointer, and converts
 * positions with map_. Its result tells whether the event was of a pointer or key type, even when
 * nothing was fed.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace ke
{

namespace
{

Key KeyOf(SDL_Keycode k)
{
    // These ranges are consecutive both in SDL and in Key, so an offset is enough: SDLK_c is
    // SDLK_a + 2 and becomes Key::C.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k)
    {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return Key::None;
    }
}

} // namespace

// Returns the finger's slot index plus 1, leaving 0 to the mouse. An unknown finger gets a slot
// only with `add`; otherwise the result is -1.
int SdlInput::FingerPointer(int64_t fingerId, bool add)
{
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == fingerId) return int(i) + 1;
    if (!add) return -1;
    // Freed slots, marked -1, are reused first. With pointers 1 and 2 down and 1 lifted, the next
    // finger becomes pointer 1 again, while 2 keeps its id because slots are never erased.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1)
        {
            fingers_[i] = fingerId;
            return int(i) + 1;
        }
    fingers_.push_back(fingerId);
    return int(fingers_.size());
}

Vec2 SdlInput::FingerPosition(const SDL_Event& e) const
{
    // Finger coordinates are normalised to the window.
    int w = 1, h = 1;
    // At x 0.5 in a window 800 wide, map_ receives 400. If the window is not found, the size stays
    // 1x1.
    if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
    return map_(e.tfinger.x * float(w), e.tfinger.y * float(h));
}

bool SdlInput::Handle(const SDL_Event& e, Input& input)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthesised mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            input.FeedPointerDown(map_(float(e.button.x), float(e.button.y)));
        else
            input.FeedPointerUp(map_(float(e.button.x), float(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        // Skipped for the same reason as the synthesised buttons: the finger motion event already
        // feeds this move.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        input.FeedPointerMove(map_(float(e.motion.x), float(e.motion.y)));
        return true;
    case SDL_FINGERDOWN:
        input.FeedPointerDown(FingerPosition(e), FingerPointer(e.tfinger.fingerId, true));
        return true;
    case SDL_FINGERMOTION:
        // A finger with no slot, whose down was not seen, is dropped.
        if (int id = FingerPointer(e.tfinger.fingerId, false); id > 0)
            input.FeedPointerMove(FingerPosition(e), id);
        return true;
    case SDL_FINGERUP:
        if (int id = FingerPointer(e.tfinger.fingerId, false); id > 0)
        {
            input.FeedPointerUp(FingerPosition(e), id);
            // Frees the slot once the up is queued, so a later finger that reuses the id has its
            // down queued behind this up.
            fingers_[size_t(id - 1)] = -1;
        }
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is consumed here, so holding a key queues a single down.
        if (e.key.repeat) return true;
        if (Key k = KeyOf(e.key.keysym.sym); k != Key::None)
        {
            if (e.type == SDL_KEYDOWN)
                input.FeedKeyDown(k);
            else
                input.FeedKeyUp(k);
        }
        return true;
    default:
        return false;
    }
}

} // namespace ke
