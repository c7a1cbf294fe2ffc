// TextService: TrueType text through SDL_ttf — measuring, and rasterising runs into cached textures. A
// Game service: `game.Service<ke::TextService>()`. Faces: DejaVu Sans and DejaVu Sans Bold for body text
// and small captions, and the display typeface for titles and buttons, Cherry Bomb One (Debian's
// fonts-cherrybomb, installed by scripts/setup). A display font that cannot be opened is reported once
// (naming where it was looked for and the package) and the display texts fall back to DejaVu Sans Bold.
//
// Sizes are logical pixels (the font's pixel height). An outline draws the run in `outlineColor`
// grown by `outline` pixels behind the fill; the run's box grows by the outline on every side.
// Rasterised runs are cached by (face, pixel size, outline, colours, text) and evicted when unused for a
// while or over the byte budget. Measuring works without any display; when the font files are
// missing, measuring estimates and drawing shows nothing (logged once).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/texture.h"

struct _TTF_Font;

namespace ke
{

class Game;

enum class FontFace
{
    Regular, ///< DejaVu Sans: body text
    Bold,    ///< DejaVu Sans Bold: small captions, hints and numbers
    Display, ///< the display typeface (Cherry Bomb One): titles and buttons; DejaVu Sans Bold without it
};

/// The display typeface's file and the package that brings it.
inline constexpr const char* kDisplayFontFile = "CherryBomb-Regular.otf";
inline constexpr const char* kDisplayFontPackage = "fonts-cherrybomb";
inline constexpr const char* kDisplayFontSystemDir = "/usr/share/fonts/opentype/cherrybomb";

struct TextStyle
{
    FontFace face = FontFace::Regular;
    float size = 40; ///< pixel height of the font
    Color color = Color::White();
    float outline = 0; ///< outline thickness in pixels (0: none)
    Color outlineColor = Color::Hex(0x1E1B2E);
};

/// Size of one line of text, in logical pixels.
struct TextMetrics
{
    float width = 0;    ///< advance of the run, outline included
    float height = 0;   ///< the line box: font height plus twice the outline
    float ascent = 0;   ///< baseline from the top of the box
    float lineSkip = 0; ///< recommended distance between baselines
};

class TextService
{
public:
    explicit TextService(Game& game);
    ~TextService();
    TextService(const TextService&) = delete;
    TextService& operator=(const TextService&) = delete;

    /// Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are read from (default: $KEST_FONT_DIR, else
    /// /usr/share/fonts/truetype/dejavu). Drops open fonts and cached runs.
    void SetFontDirectory(std::string dir);
    /// The display font file (default: $KEST_DISPLAY_FONT, else kDisplayFontFile in the font directory
    /// when it is there, else in kDisplayFontSystemDir). Drops open fonts and cached runs.
    void SetDisplayFont(std::string path);
    /// The display font file in use now ("" until a display text asked for it).
    const std::string& displayFontPath() const { return displayPath_; }
    /// False when the fonts cannot be opened (text is then measured approximately and not drawn).
    bool available();
    /// False when the display font cannot be opened (display texts then use DejaVu Sans Bold).
    bool displayAvailable();

    /// Measures one line (no line breaks are interpreted).
    TextMetrics Measure(const TextStyle& style, std::string_view utf8);
    /// Width of the run (outline included); cheaper than Measure for layout loops.
    float MeasureWidth(const TextStyle& style, std::string_view utf8) { return Measure(style, utf8).width; }
    /// The line box height and baseline of a style, without a text.
    TextMetrics LineMetrics(const TextStyle& style);

    /// The run rasterised at `scale` times its logical size (a target that shows the logical screen
    /// at half size asks for 0.5), cached. Null for an empty run or without fonts.
    TexturePtr Rasterize(const TextStyle& style, std::string_view utf8, float scale = 1);

    /// Ages the cache; runs unused for `maxIdleFrames` frames go. Called once per rendered frame.
    void EndFrame();
    void SetCacheBudget(size_t bytes, int maxIdleFrames);
    size_t cachedRuns() const { return cache_.size(); }
    size_t cachedBytes() const { return cacheBytes_; }

private:
    _TTF_Font* Font(FontFace face, int pixelSize);
    std::string FontPath(FontFace face);
    void DropFonts();
    void Evict();

    struct Entry
    {
        std::string key;
        TexturePtr texture;
        uint64_t lastUsed = 0;
    };
    std::string dir_;
    std::string displayChoice_; // set by SetDisplayFont (or $KEST_DISPLAY_FONT); "" searches
    std::string displayPath_;   // the display font file last resolved
    bool ttfReady_ = false;
    bool warned_ = false;
    bool displayWarned_ = false;
    bool displayMissing_ = false;
    std::unordered_map<uint64_t, _TTF_Font*> fonts_; // (face, size) -> font
    std::list<Entry> lru_;                           // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> cache_;
    size_t cacheBytes_ = 0;
    size_t budget_ = 48u << 20;
    int maxIdle_ = 120;
    uint64_t frame_ = 0;
};

} // namespace ke
