/*
 * Reads a WAV file into memory and makes a clip that keeps the file's bytes along with the rate,
 * channel count and length found in them. SDL decodes the sound once to check it and learn its
 * format; the decoded samples are then released.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace ke
{

std::unique_ptr<AudioClip> AudioClip::LoadAsset(const AssetSource& src, std::string& error)
{
    std::ifstream in(src.file, std::ios::binary);
    if (!in)
    {
        error = Str(src.file.string(), ": cannot be read (resource path '", src.resourcePath, "')");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWav(std::move(bytes), src.resourcePath, src.file.string(), error);
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> bytes, std::string name,
                                              const std::string& where, std::string& error)
{
    if (bytes.empty())
    {
        error = Str(where, ": empty file, expected a WAV sound");
        return nullptr;
    }
    // SDL's WAV reader only parses: it needs no audio device, so any game instance may call it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close `rw` on success and failure alike.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len))
    {
        error = Str(where, ": not a playable WAV sound (", SDL_GetError(), ")");
        return nullptr;
    }
    SDL_FreeWAV(buf);
    // A frame holds one sample per channel: 16-bit stereo takes 2 * 2 = 4 bytes, so 176400 bytes
    // at 44100 Hz are 44100 frames, or one second.
    const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0)
    {
        error = Str(where, ": WAV sound with no usable format");
        return nullptr;
    }
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    // Moved only after parsing, because `rw` reads straight from this buffer.
    clip->wav_ = std::move(bytes);
    clip->frequency_ = spec.freq;
    clip->channels_ = spec.channels;
    clip->samples_ = int64_t(len / Uint32(frameBytes));
    clip->length_ = double(clip->samples_) / spec.freq;
    return clip;
}

} // namespace ke
