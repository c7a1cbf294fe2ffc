/*
 * Queries the window's X server for direct-rendering extensions; finding none means software GL.
 */
#include "engine/render/gl_probe.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <initializer_list>

namespace ke
{

bool WindowGlIsSoftware(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    // An X11-capable build may run on Wayland, where info.x11 is not valid.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
    {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, direct, &opcode, &event, &error)) return false;
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace ke
