/*
 * Measures UTF-8 runs and turns them into RGBA textures through SDL_ttf. Both paths ask Font for a
 * handle, which is opened on first need and kept per face and pixel size; without one, measuring
 * falls back to estimates and rasterising returns null. Rasterised runs sit in lru_, and cache_
 * maps each key to its list node, so the two containers and cacheBytes_ have to change together.
 * EndFrame advances the frame counter that entry ages are measured against, so idle runs expire
 * only if it keeps being called.
 */
#include "engine/render/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/game.h"
#include "engine/render/geometry.h"

namespace ke
{

namespace
{

// SDL_ttf keeps one FreeType library for the process: opening and closing fonts (and TTF_Init/Quit)
// must not overlap between game instances on different threads. Rendering with one's own fonts may.
std::mutex& TtfMutex()
{
    // A function-local static is initialised once even when several threads arrive first together.
    static std::mutex m;
    return m;
}

std::string DefaultFontDir()
{
    // A variable that is set but empty counts as unset.
    const char* env = std::getenv("KEST_FONT_DIR");
    return env && *env ? env : "/usr/share/fonts/truetype/dejavu";
}

size_t CodePoints(std::string_view s)
{
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

SDL_Color ToSdl(const Color& c)
{
    Rgba8 b = ToRgba8(c);
    return {b.r, b.g, b.b, b.a};
}

std::string DisplayFontFromEnv()
{
    const char* env = std::getenv("KEST_DISPLAY_FONT");
    return env && *env ? env : "";
}

bool FileExists(const std::string& path)
{
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        std::fclose(f);
        return true;
    }
    return false;
}

} // namespace

TextService::TextService(Game&) : dir_(DefaultFontDir()), displayChoice_(DisplayFontFromEnv()) {}

TextService::~TextService()
{
    lru_.clear();
    cache_.clear();
    // Fonts have to be closed before TTF_Quit, and ttfReady_ pairs that call with this instance's
    // own successful TTF_Init.
    std::lock_guard lock(TtfMutex());
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void TextService::DropFonts()
{
    // Also clears the warning and missing flags, so a new directory or display font gets a fresh
    // attempt and a fresh log line. SDL_ttf itself stays started. Textures that callers still hold
    // survive through their shared pointers.
    std::lock_guard lock(TtfMutex());
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    lru_.clear();
    cache_.clear();
    cacheBytes_ = 0;
    warned_ = false;
    displayWarned_ = false;
    displayMissing_ = false;
    displayPath_.clear();
}

void TextService::SetFontDirectory(std::string dir)
{
    DropFonts();
    dir_ = std::move(dir);
}

void TextService::SetDisplayFont(std::string path)
{
    DropFonts();
    displayChoice_ = std::move(path);
}

std::string TextService::FontPath(FontFace face)
{
    if (face == FontFace::Regular) return dir_ + "/DejaVuSans.ttf";
    if (face == FontFace::Bold || displayMissing_) return dir_ + "/DejaVuSans-Bold.ttf";
    // Resolved once and kept until DropFonts. An explicit choice is taken without checking that it
    // exists; Font finds out when opening it fails.
    if (displayPath_.empty())
    {
        if (!displayChoice_.empty())
            displayPath_ = displayChoice_;
        else if (std::string here = dir_ + "/" + kDisplayFontFile; FileExists(here))
            displayPath_ = here;
        else
            displayPath_ = std::string(kDisplayFontSystemDir) + "/" + kDisplayFontFile;
    }
    return displayPath_;
}

_TTF_Font* TextService::Font(FontFace face, int px)
{
    px = std::clamp(px, 1, 1000);
    // Face in the high half, size in the low half: Bold (1) at 40 px gives 0x100000028.
    uint64_t key = (uint64_t(face) << 32) | uint64_t(px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string path = FontPath(face);
    TTF_Font* f = nullptr;
    {
        // The lock ends with this block because the mutex is not recursive and the fallback below
        // calls Font again.
        std::lock_guard lock(TtfMutex());
        if (!ttfReady_)
        {
            if (TTF_Init() != 0)
            {
                if (!warned_) LogError(Str("text: cannot start SDL_ttf: ", TTF_GetError()));
                warned_ = true;
                return nullptr;
            }
            ttfReady_ = true;
        }
        f = TTF_OpenFont(path.c_str(), px);
    }
    if (!f && face == FontFace::Display && !displayMissing_)
    {
        // Titles and buttons still read in DejaVu Sans Bold.
        if (!displayWarned_)
            LogError(Str("text: cannot open the display font ", path, ": ", TTF_GetError(), " (install ",
                         kDisplayFontPackage, ": scripts/setup); titles and buttons use DejaVu Sans Bold"));
        displayWarned_ = true;
        // Makes FontPath return the bold file, so the retry recurses only once; that font is then
        // stored under the Display key.
        displayMissing_ = true;
        return Font(face, px);
    }
    // A failure is not stored in fonts_, so later calls try again, while warned_ keeps the log to
    // one line.
    if (!f)
    {
        if (!warned_)
            LogError(Str("text: cannot open font ", path, ": ", TTF_GetError(), " (texts are not drawn)"));
        warned_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

bool TextService::available()
{
    return Font(FontFace::Regular, 40) != nullptr;
}

bool TextService::displayAvailable()
{
    // Font runs first because it is what settles displayMissing_; a fallback font is non-null too.
    return Font(FontFace::Display, 40) != nullptr && !displayMissing_;
}

TextMetrics TextService::LineMetrics(const TextStyle& style)
{
    TextMetrics m;
    float o = std::max(0.0f, style.outline);
    TTF_Font* f = Font(style.face, int(std::lround(style.size)));
    if (!f)
    {
        // Estimated from the size alone: 40 px without outline gives height 46.8 and ascent 37.2.
        m.height = style.size * 1.17f + 2 * o;
        m.ascent = style.size * 0.93f + o;
        m.lineSkip = style.size * 1.17f;
        return m;
    }
    m.height = float(TTF_FontHeight(f)) + 2 * o;
    m.ascent = float(TTF_FontAscent(f)) + o;
    m.lineSkip = float(TTF_FontLineSkip(f));
    return m;
}

TextMetrics TextService::Measure(const TextStyle& style, std::string_view utf8)
{
    TextMetrics m = LineMetrics(style);
    float o = std::max(0.0f, style.outline);
    if (utf8.empty())
    {
        m.width = 0;
        return m;
    }
    TTF_Font* f = Font(style.face, int(std::lround(style.size)));
    if (!f)
    {
        // About 0.55 of the size per code point: 5 at 40 px give 110, plus the outline on both
        // sides.
        m.width = float(CodePoints(utf8)) * style.size * 0.55f + 2 * o;
        return m;
    }
    // The view may not be null-terminated, which SDL_ttf needs.
    std::string s(utf8);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    m.width = float(w) + 2 * o;
    return m;
}

TexturePtr TextService::Rasterize(const TextStyle& style, std::string_view utf8, float scale)
{
    if (utf8.empty() || style.size * scale < 1) return nullptr;
    int px = int(std::lround(style.size * scale));
    // A requested outline never rounds away: 2 px at scale 0.2 is 0.4 and becomes 1.
    int outline = style.outline > 0 ? std::max(1, int(std::lround(style.outline * scale))) : 0;
    Rgba8 c = ToRgba8(style.color), oc = ToRgba8(style.outlineColor);
    std::string key;
    key.reserve(utf8.size() + 24);
    // The key is built from rounded values, so styles that end in the same pixels share a texture.
    // One face digit, the ':' separators and exactly eight colour bytes keep it unambiguous with
    // the text last; Bold at 40 px with outline 2 starts "140:2:".
    key += char('0' + int(style.face));
    key += std::to_string(px);
    key += ':';
    key += std::to_string(outline);
    key += ':';
    for (uint8_t b : {c.r, c.g, c.b, c.a, oc.r, oc.g, oc.b, oc.a}) key += char(b);
    key += utf8;
    if (auto it = cache_.find(key); it != cache_.end())
    {
        it->second->lastUsed = frame_;
        // Splicing moves the node without invalidating the iterator held in cache_.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    TTF_Font* f = Font(style.face, px);
    if (!f) return nullptr;
    std::string s(utf8);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(f, s.c_str(), ToSdl(style.color));
    if (!fill) return nullptr;
    SDL_Surface* out = nullptr;
    if (outline > 0 && style.outlineColor.a > 0)
    {
        TTF_SetFontOutline(f, outline);
        SDL_Surface* back = TTF_RenderUTF8_Blended(f, s.c_str(), ToSdl(style.outlineColor));
        // The font handle is shared with measuring and later runs, so the outline setting must not
        // stay on it.
        TTF_SetFontOutline(f, 0);
        if (back)
        {
            out = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(back);
            if (out)
            {
                // The outlined surface extends past the fill by the outline on each side, hence
                // the offset. If the outline cannot be rendered, the plain fill is used below.
                SDL_Rect dst{outline, outline, fill->w, fill->h};
                SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(fill, nullptr, out, &dst);
            }
        }
    }
    if (!out) out = SDL_ConvertSurfaceFormat(fill, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(fill);
    if (!out) return nullptr;
    std::vector<uint8_t> rgba(size_t(out->w) * size_t(out->h) * 4);
    SDL_LockSurface(out);
    // Copied row by row because a surface's pitch may exceed width * 4, while Texture expects
    // tightly packed rows.
    for (int y = 0; y < out->h; ++y)
        std::memcpy(rgba.data() + size_t(y) * size_t(out->w) * 4,
                    static_cast<uint8_t*>(out->pixels) + y * out->pitch, size_t(out->w) * 4);
    SDL_UnlockSurface(out);
    auto tex = std::make_shared<const Texture>(out->w, out->h, std::move(rgba), s);
    SDL_FreeSurface(out);
    lru_.push_front({key, tex, frame_});
    cache_[key] = lru_.begin();
    cacheBytes_ += tex->byteSize();
    // May drop even the run just added when it alone exceeds the budget; the caller's pointer
    // keeps that texture alive.
    Evict();
    return tex;
}

void TextService::Evict()
{
    // Every use moves a run to the front, so the back is the longest idle and checking it is
    // enough. With maxIdle_ 120, a run last used in frame 10 goes at frame 131.
    while (!lru_.empty() && (cacheBytes_ > budget_ || lru_.back().lastUsed + uint64_t(maxIdle_) < frame_))
    {
        cacheBytes_ -= lru_.back().texture->byteSize();
        // Must precede pop_back, since the key lives in the node being removed.
        cache_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

void TextService::EndFrame()
{
    ++frame_;
    Evict();
}

void TextService::SetCacheBudget(size_t bytes, int maxIdleFrames)
{
    budget_ = bytes;
    // At least 1, so a run used in the frame just ended survives EndFrame's increment; with 0 it
    // would be dropped and rasterised again each frame.
    maxIdle_ = std::max(1, maxIdleFrames);
    Evict();
}

} // namespace ke
