// Whether a window's OpenGL would be drawn by the CPU. Without direct rendering on the X server (Xvfb,
// a remote display, a machine without a GPU driver) Mesa's only driver is its software one, llvmpipe:
// creating that context alone maps some 75 MB of its compiler, and our own rasteriser draws the frame
// for a fraction of it. The window then takes SDL's software renderer, which hands its frames to our
// rasteriser.
#pragma once

struct SDL_Window;

namespace ke
{

/// True on X11 when the server offers none of the direct-rendering extensions a GPU's GL needs (DRI3,
/// DRI2, NVIDIA's NV-GLX). False elsewhere (Wayland, other drivers), and whenever it cannot tell.
bool WindowGlIsSoftware(SDL_Window* window);

} // namespace ke
