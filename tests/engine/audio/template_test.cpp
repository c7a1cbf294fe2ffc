// AudioSource in templates: its fields load from JSON and a play-on-awake player starts when the
// instance becomes active; a clip that does not load is an error naming the template, field and file.
#include "audio_fixture.h"

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace
{

class AudioTemplates : public kt::AudioFixture
{
protected:
    void SetUp() override
    {
        // The templates below name their component type as text, so the types are registered
        // before a test loads one.
        kt::AudioFixture::SetUp();
        ke::RegisterCoreTypes();
        ke::RegisterAudioTypes();
    }
    void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(AudioTemplates, FieldsLoadAndPlayOnAwakeStarts)
{
    // The WAV is written before the template is instantiated, because loading the template loads
    // its clip as well.
    WriteWav("Assets/Fx/hum.wav", 0.5);
    WriteText("Assets/Fx/Hum.prefab", R"({ "name": "Hum", "components": [
        { "type": "AudioSource", "clip": "Assets/Fx/hum.wav", "volume": 0.25, "loop": true, "playOnAwake": true } ] })");
    ke::GameObject* go = ke::InstantiatePath("Assets/Fx/Hum.prefab");
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<ke::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip().path(), "Assets/Fx/hum.wav");
    EXPECT_EQ(s->volume(), 0.25f);
    EXPECT_TRUE(s->loop());
    // No test code called Play: playOnAwake alone started it during instantiation.
    EXPECT_TRUE(s->isPlaying());
    // Two seconds are four lengths of the 0.5 s clip, so it can still be playing only because
    // "loop" was applied.
    h.RunSeconds(2);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTemplates, AClipThatDoesNotLoadNamesTemplateFieldAndFile)
{
    // none.wav is deliberately not written.
    WriteText("Assets/Fx/Bad.prefab", R"({ "name": "Bad", "components": [
        { "type": "AudioSource", "clip": "Assets/Fx/none.wav" } ] })");
    std::string error;
    EXPECT_FALSE(loader().TryLoad<ke::Template>("Assets/Fx/Bad.prefab", error));
    EXPECT_NE(error.find("Bad.prefab"), std::string::npos) << error;
    // The field is given as a path into the JSON: entry 0 of "components", then its "clip".
    EXPECT_NE(error.find("/components/0/clip"), std::string::npos) << error;
    // The file is reported by its place on disk, where the fixture's dir stands for the leading
    // "Assets".
    EXPECT_NE(error.find((dir / "Fx/none.wav").string()), std::string::npos) << error;
}

} // namespace
