// sfxgen: synthesises the game's sounds as WAV files (whatever their extension) into a folder.
//
//   sfxgen <audio-folder>
#include <cstdio>
#include <filesystem>

#include "sounds.h"
#include "wav.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sfxgen <audio-folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int written = 0;
    for (const sfx::Sound& s : sfx::AllSounds())
    {
        std::string error;
        sfx::Buffer b = s.make();
        if (!sfx::WriteWav(dir / s.file, b.samples(), sfx::kRate, error))
        {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("sfxgen: %d sounds in %s\n", written, dir.string().c_str());
    return 0;
}
