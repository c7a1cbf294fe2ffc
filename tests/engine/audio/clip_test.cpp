// Audio clips: measured from the WAV header, whatever the file's extension; bad files give errors that
// name the file.
#include "audio_fixture.h"

namespace
{

using Clips = kt::AudioFixture;

TEST_F(Clips, LengthAndFormatComeFromTheFile)
{
    struct Case
    {
        const char* path;
        double seconds;
        int rate;
        int channels;
    } cases[] = {
        {"Assets/KestGame/Audio/a.wav", 0.5, 22050, 1},
        {"Assets/KestGame/Audio/b.mp3", 1.25, 44100, 2}, // named .mp3, holds a WAV
        {"c.wav", 0.02, 8000, 1},
    };
    for (const Case& c : cases)
    {
        WriteFile(c.path, kt::WavBytes(c.seconds, c.rate, c.channels));
        auto clip = Clip(c.path);
        ASSERT_TRUE(clip) << c.path;
        // The file holds a whole number of frames, so the length may differ from the requested one
        // by up to a frame.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / c.rate) << c.path;
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        // The clip is named by the path it was asked for, including "Assets/", and not by its
        // place on disk.
        EXPECT_EQ(clip->name(), c.path);
    }
}

TEST_F(Clips, GameResourcePathsMapIntoTheAssetFolder)
{
    // The leading "Assets/" is dropped and the rest is taken below the loader's root.
    EXPECT_EQ(*loader().Resolve("Assets/KestGame/Resources/Game/Audio/btnClick.wav"),
              loader().root() / "KestGame/Resources/Game/Audio/btnClick.wav");
    WriteWav("Assets/KestGame/Resources/Game/Audio/btnClick.wav", 0.1);
    // Looks at the disk through dir, so the check does not lean on the Resolve call that WriteFile
    // used.
    EXPECT_TRUE(std::filesystem::exists(dir / "KestGame/Resources/Game/Audio/btnClick.wav"));
    EXPECT_TRUE(Clip("Assets/KestGame/Resources/Game/Audio/btnClick.wav"));
}

TEST_F(Clips, BadFilesAreRefusedWithTheirFileNamed)
{
    auto wav = kt::WavBytes(0.5);
    // 30 bytes end inside the format chunk, which runs to byte 36, so the cut file has no data
    // chunk.
    std::vector<uint8_t> header(wav.begin(), wav.begin() + 30);
    // Begins with the "ID3" tag of MP3 files and has no RIFF header.
    std::vector<uint8_t> text = {'I', 'D', '3', 0x03, 0, 0, 0, 0, 'n', 'o', 't', ' ', 'w', 'a', 'v'};
    std::vector<uint8_t> badFormat = wav;
    // Byte 20 is the low byte of the format number, which WavBytes sets to 1 for PCM.
    badFormat[20] = 0x55; // an encoding SDL does not know
    std::vector<uint8_t> empty;
    struct Case
    {
        const char* path;
        const std::vector<uint8_t>* bytes; // null: no file at all
        const char* reason;
    } cases[] = {
        {"Audio/missing.wav", nullptr, "missing"},
        {"Audio/empty.wav", &empty, "empty file"},
        {"Audio/text.mp3", &text, "not a playable WAV"},
        {"Audio/cut.wav", &header, "not a playable WAV"},
        {"Audio/format.wav", &badFormat, "not a playable WAV"},
    };
    for (const Case& c : cases)
    {
        if (c.bytes) WriteFile(c.path, *c.bytes);
        std::string error;
        EXPECT_FALSE(loader().TryLoad<ke::AudioClip>(c.path, error)) << c.path;
        // The message must hold the full path on disk, not just the resource path.
        EXPECT_NE(error.find((dir / c.path).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Cleared so that the message found below can only come from the Clip call, which gives an
    // empty handle and logs the reason instead of returning it.
    h.log().Clear();
    EXPECT_FALSE(Clip("Audio/text.mp3"));
    EXPECT_TRUE(h.log().Contains((dir / "Audio/text.mp3").string()));
}

} // namespace
