/*
 * Renders each sound from code: a recipe sizes a Buffer in seconds, mixes tones, noise and plucks
 * into it at chosen start times, then calls Finish once to limit the mix and set its peak. Layers
 * simply add up, so their order does not matter, but Finish has to come last because it rescales
 * whatever is there. AllSounds pairs the recipes with file names and renders nothing itself; the
 * work happens when a caller invokes make. Noise seeds are fixed numbers, so a recipe draws the
 * same noise on each run.
 */
#include "sounds.h"

#include <array>
#include <cmath>

namespace sfx
{

namespace
{

// [SECTION] Interface and pickups

Buffer BtnClick()
{
    // The length must cover the longest layer, because samples past the end are dropped: here
    // 0.051 s of tone fits in 0.08 s. Braced triples are attack, hold and decay in seconds.
    Buffer b(0.08f);
    b.Tone(0, Wave::Sine, 1900, 1250, 0.8f, {0.001f, 0.0f, 0.05f});
    b.Tone(0, Wave::Triangle, 3800, 2500, 0.15f, {0.001f, 0.0f, 0.02f});
    b.NoiseBurst(0, 5000, 5000, 1.5f, 0.4f, {0.0005f, 0.0f, 0.006f}, 11);
    b.Finish(0.7f);
    return b;
}

Buffer GetCoin()
{
    // Two rising notes, B5 then E6. The first lasts 0.082 s and the second starts at 0.07 s, so
    // they overlap by 12 ms and leave no gap.
    Buffer b(0.42f);
    b.Tone(0, Wave::Square, Note(83), Note(83), 0.35f, {0.002f, 0.06f, 0.02f});
    b.Tone(0.07f, Wave::Square, Note(88), Note(88), 0.35f, {0.002f, 0.05f, 0.28f});
    b.Tone(0.07f, Wave::Sine, Note(100), Note(100), 0.15f, {0.002f, 0.0f, 0.2f});
    b.Finish(0.75f);
    return b;
}

// [SECTION] Hits and impacts

Buffer Bomb()
{
    Buffer b(1.0f);
    // A q of 0 selects the low-pass, so the rumble darkens from 4000 to 150 Hz. The amplitude may
    // exceed 1 because Finish saturates the mix.
    b.NoiseBurst(0, 4000, 150, 0, 1.2f, {0.002f, 0.03f, 0.85f}, 21);
    b.Tone(0, Wave::Sine, 120, 32, 1.0f, {0.002f, 0.02f, 0.45f});
    // A different seed from the rumble's keeps the two noise layers from being the same sequence.
    b.NoiseBurst(0.0f, 2500, 2500, 0.8f, 0.5f, {0.001f, 0.0f, 0.06f}, 22);
    b.Finish(0.9f);
    return b;
}

Buffer TouchWall()
{
    Buffer b(0.18f);
    b.Tone(0, Wave::Sine, 150, 55, 1.0f, {0.001f, 0.0f, 0.14f});
    b.NoiseBurst(0, 900, 300, 0, 0.6f, {0.001f, 0.0f, 0.04f}, 31);
    b.Finish(0.8f);
    return b;
}

Buffer ShootNormal()
{
    Buffer b(0.2f);
    b.NoiseBurst(0, 1800, 700, 2.0f, 0.9f, {0.001f, 0.0f, 0.06f}, 41);
    b.Tone(0, Wave::Triangle, 240, 100, 0.7f, {0.001f, 0.01f, 0.12f});
    b.Finish(0.8f);
    return b;
}

// [SECTION] Bows, blades and spikes

void Whoosh(Buffer& b, float start, float lo, float hi, float amp, float seconds, uint32_t seed)
{
    // The level swells for 35% of the time and falls for 65%: with 0.25 s that is 0.0875 s up and
    // 0.1625 s down.
    b.NoiseBurst(start, lo, hi, 3.0f, amp, {seconds * 0.35f, 0.0f, seconds * 0.65f}, seed);
}

Buffer ShootArrow()
{
    Buffer b(0.45f);
    b.Pluck(0, 196, 0.8f, 0.4f, 51);
    Whoosh(b, 0.02f, 900, 3500, 0.5f, 0.25f, 52);
    b.Finish(0.8f);
    return b;
}

Buffer ShootCrossArrow()
{
    Buffer b(0.65f);
    const std::array<int, 4> notes = {55, 58, 60, 62};
    // Strings start 60 ms apart, the last at 0.18 s; with 0.4 s each, it ends at 0.58 s, inside
    // the buffer. Each gets its own seed, 61 to 64.
    for (int i = 0; i < 4; ++i) b.Pluck(0.06f * i, Note(notes[i]), 0.6f, 0.4f, 61 + i);
    Whoosh(b, 0.03f, 700, 4000, 0.45f, 0.4f, 66);
    b.Finish(0.8f);
    return b;
}

Buffer KillEnemy()
{
    Buffer b(0.32f);
    Whoosh(b, 0, 500, 4500, 1.0f, 0.3f, 71);
    b.Tone(0.02f, Wave::Sine, 700, 1700, 0.15f, {0.08f, 0.0f, 0.18f});
    b.Finish(0.8f);
    return b;
}

Buffer Spear()
{
    Buffer b(0.5f);
    // The ratio 1.41 is not a whole number, so the partials are inharmonic and sound like metal:
    // the modulator runs at 880 * 1.41 = 1240.8 Hz.
    b.Fm(0, 880, 1.41f, 4.0f, 0.6f, {0.002f, 0.02f, 0.4f});
    b.NoiseBurst(0, 1200, 5000, 4.0f, 0.35f, {0.04f, 0.0f, 0.2f}, 81);
    b.Tone(0, Wave::Saw, 110, 220, 0.25f, {0.005f, 0.0f, 0.15f});
    b.Finish(0.8f);
    return b;
}

// [SECTION] Movement

Buffer Smoke()
{
    Buffer b(0.55f);
    b.NoiseBurst(0, 1200, 250, 0, 1.0f, {0.04f, 0.02f, 0.45f}, 91);
    b.NoiseBurst(0, 600, 400, 1.0f, 0.4f, {0.08f, 0.0f, 0.35f}, 92);
    b.Finish(0.7f);
    return b;
}

Buffer GravityFall()
{
    Buffer b(0.72f);
    b.Tone(0, Wave::Triangle, 900, 110, 0.8f, {0.01f, 0.3f, 0.38f}, 9, 0.4f);
    // Half the frequencies over the same envelope, so this layer stays an octave below the first
    // apart from the vibrato.
    b.Tone(0, Wave::Sine, 450, 55, 0.4f, {0.01f, 0.3f, 0.38f});
    b.Finish(0.75f);
    return b;
}

Buffer JumpInOut()
{
    Buffer b(0.28f);
    b.Tone(0, Wave::Square, 240, 820, 0.45f, {0.004f, 0.08f, 0.18f});
    // Starts an octave above the square, but its envelope is 0.204 s against 0.264 s, so it sweeps
    // faster and pulls ahead.
    b.Tone(0, Wave::Sine, 480, 1640, 0.2f, {0.004f, 0.05f, 0.15f});
    b.Finish(0.7f);
    return b;
}

Buffer Restart()
{
    Buffer b(0.45f);
    b.Tone(0, Wave::Saw, 1400, 300, 0.3f, {0.002f, 0.0f, 0.16f});
    // Enters as the 0.162 s saw sweep dies away; notes 72 and 79 form a fifth.
    b.Tone(0.16f, Wave::Triangle, Note(72), Note(72), 0.6f, {0.003f, 0.05f, 0.2f});
    b.Tone(0.16f, Wave::Triangle, Note(79), Note(79), 0.4f, {0.003f, 0.05f, 0.2f});
    b.Finish(0.75f);
    return b;
}

// [SECTION] Jingles

void Chime(Buffer& b, float start, int midi, float amp, float decay)
{
    b.Tone(start, Wave::Triangle, Note(midi), Note(midi), amp, {0.004f, 0.02f, decay});
    // The square adds brightness to the attack only: a quarter of the level and half the decay,
    // leaving the triangle to ring on.
    b.Tone(start, Wave::Square, Note(midi), Note(midi), amp * 0.25f, {0.004f, 0.0f, decay * 0.5f});
}

Buffer LevelWin()
{
    Buffer b(1.3f);
    const std::array<int, 4> arp = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Chime(b, 0.1f * i, arp[i], 0.5f, 0.2f);
    // The closing chord starts at 0.42 s and lasts 0.824 s, ending at 1.244 s of the 1.3 s buffer.
    for (int n : {84, 88, 91}) Chime(b, 0.42f, n, 0.35f, 0.8f);
    b.Finish(0.8f);
    return b;
}

Buffer LevelLose()
{
    Buffer b(1.6f);
    const std::array<int, 3> steps = {67, 66, 65};
    // Each step lasts 0.26 s but the next begins after 0.25 s, so the falling notes join without a
    // gap.
    for (int i = 0; i < 3; ++i)
        b.Tone(0.25f * i, Wave::Saw, Note(steps[i]), Note(steps[i]), 0.4f, {0.01f, 0.15f, 0.1f});
    b.Tone(0.75f, Wave::Saw, Note(64), Note(62), 0.45f, {0.01f, 0.35f, 0.45f}, 5.5f, 0.35f);
    // A low-pass keeps the saw soft, like a muted horn.
    Biquad f;
    f.LowPass(1400);
    // One filter runs over the whole mix in order, since it carries state between samples. It
    // comes before Finish so that the peak is set on the filtered sound.
    for (size_t i = 0; i < b.size(); ++i) b.at(i) = f.Process(b.at(i));
    b.Finish(0.8f);
    return b;
}

// [SECTION] Background loop

Buffer Bgm()
{
    // Four bars at 120 beats a minute, C - Am - F - G; the tails wrap round so the loop is seamless.
    const float beat = 0.5f;
    Buffer b(16 * beat);
    const std::array<int, 4> roots = {48, 45, 41, 43};
    // Rows match roots by bar: the bass plays the root on each beat and the three chord notes
    // sound half a beat later.
    const std::array<std::array<int, 3>, 4> chords = {
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    const std::array<int, 16> melody = {76, 79, 81, 79, 76, 72, 74, 76, 77, 76, 72, 69, 71, 74, 79, 74};
    for (int bar = 0; bar < 4; ++bar)
    {
        float t0 = bar * 4 * beat;
        for (int k = 0; k < 4; ++k)
        {
            float t = t0 + k * beat;
            // Every layer passes wrap. The last off-beat chord starts at 7.75 s and lasts 0.36 s,
            // so about 0.11 s of it lands at the start of the loop.
            b.Tone(t, Wave::Triangle, Note(roots[bar]), Note(roots[bar]), 0.5f, {0.01f, 0.2f, 0.3f}, 0, 0,
                   true);
            for (int n : chords[bar])
                b.Tone(t + beat * 0.5f, Wave::Sine, Note(n), Note(n), 0.08f, {0.01f, 0.05f, 0.3f}, 0, 0,
                       true);
            b.NoiseBurst(t + beat * 0.5f, 7000, 7000, 2.0f, 0.15f, {0.001f, 0.0f, 0.05f}, 100 + bar * 4 + k,
                         true);
            int m = melody[bar * 4 + k];
            b.Tone(t, Wave::Square, Note(m), Note(m), 0.09f, {0.01f, 0.15f, 0.3f}, 5, 0.1f, true);
        }
    }
    // loop skips the end fades, which would be heard as a dip at each repeat.
    b.Finish(0.6f, true);
    return b;
}

// [SECTION] Death cries

// A voice-like cry: a buzzing saw with a pitch contour through two vowel formants.
Buffer Cry(int index)
{
    struct Voice
    {
        float pitch, rise, fall, seconds, f1, f2;
    };
    // Seven voices: different pitches, contours ("ah!", "oh..", "eek", "ugh", ...) and vowels.
    const std::array<Voice, 7> voices = {{
        {330, 1.25f, 0.55f, 0.42f, 800, 1200},
        {260, 1.10f, 0.60f, 0.50f, 500, 900},
        {440, 1.35f, 0.70f, 0.35f, 400, 2200},
        {200, 1.05f, 0.50f, 0.45f, 650, 1100},
        {370, 1.20f, 0.45f, 0.48f, 700, 1750},
        {300, 1.40f, 0.65f, 0.38f, 550, 1000},
        {480, 1.15f, 0.55f, 0.40f, 350, 2000},
    }};
    // Indexes count from 1 and go round after seven: 1 picks the first voice, 8 would pick it
    // again.
    const Voice& v = voices[size_t(index - 1) % voices.size()];
    Buffer raw(v.seconds + 0.02f);
    const float up = v.seconds * 0.2f;
    // rise and fall multiply the base pitch. The first voice goes from 330 Hz to 412.5 Hz at 0.084
    // s, then down to 181.5 Hz at 0.42 s. The envelope's parts add up to v.seconds, so the glide
    // and the note end together.
    raw.Glide(0, Wave::Saw, {{0.0f, v.pitch}, {up, v.pitch * v.rise}, {v.seconds, v.pitch * v.fall}}, 0.6f,
              {0.015f, up, v.seconds - up - 0.015f}, 7, 0.4f);
    Biquad f1, f2, lp;
    f1.BandPass(v.f1, 6);
    f2.BandPass(v.f2, 8);
    lp.LowPass(3500);
    Buffer b(v.seconds + 0.02f);
    for (size_t i = 0; i < raw.size(); ++i)
    {
        float x = raw.at(i);
        // Both formants filter the same input side by side; a little of the raw saw is kept, and
        // the low-pass softens the sum. raw and b have equal lengths, so one index serves both.
        b.at(i) = lp.Process(1.6f * f1.Process(x) + 1.0f * f2.Process(x) + 0.15f * x);
    }
    b.NoiseBurst(0, 3000, 1500, 1.0f, 0.08f, {0.005f, 0.0f, 0.1f}, 200 + index);
    b.Finish(0.8f);
    return b;
}

} // namespace

std::vector<Sound> AllSounds()
{
    std::vector<Sound> s = {
        {"BGM.mp3", Bgm},
        {"Bomb.wav", Bomb},
        {"btnClick.wav", BtnClick},
        {"GetCoin.wav", GetCoin},
        {"GravityFall.mp3", GravityFall},
        {"JumpInOut.mp3", JumpInOut},
        {"KillEnemy.mp3", KillEnemy},
        {"Level_lose.wav", LevelLose},
        {"Level_win.wav", LevelWin},
        {"Restart.mp3", Restart},
        {"Shoot_Arrow.mp3", ShootArrow},
        {"Shoot_CrossArrow.mp3", ShootCrossArrow},
        {"Shoot_Normal.mp3", ShootNormal},
        {"Smoke.mp3", Smoke},
        {"Spear.mp3", Spear},
        {"TouchWall.wav", TouchWall},
    };
    // i is captured by value because make runs after the loop has ended.
    for (int i = 1; i <= 7; ++i) s.push_back({"Die_" + std::to_string(i) + ".mp3", [i] { return Cry(i); }});
    return s;
}

} // namespace sfx
