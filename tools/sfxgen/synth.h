// Synth: the few building blocks the sound recipes need — oscillators with pitch sweeps, envelopes,
// noise, biquad filters and a plucked string — writing into a mono float buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sfx
{

constexpr int kRate = 22050; ///< samples per second of every generated sound

enum class Wave
{
    Sine,
    Triangle,
    Square, ///< band-limited
    Saw,    ///< band-limited
};

/// Attack to full level, hold, then an exponential decay to silence (about -60 dB at `decay`).
struct Envelope
{
    float attack = 0.005f;
    float hold = 0.0f;
    float decay = 0.2f;
    /// Level at `t` seconds after the note starts.
    float At(float t) const;
    float Length() const { return attack + hold + decay; }
};

/// Deterministic white noise (xorshift), -1..1.
class Noise
{
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : s_(seed ? seed : 1) {}
    float Next();

private:
    uint32_t s_;
};

/// RBJ biquad filter; the coefficients can be changed while it runs (sweeps).
class Biquad
{
public:
    void LowPass(float hz, float q = 0.707f);
    void HighPass(float hz, float q = 0.707f);
    void BandPass(float hz, float q);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// A sound being built: samples in -1..1 (may exceed while mixing; Finish normalises).
class Buffer
{
public:
    explicit Buffer(float seconds) : s_(size_t(seconds * kRate) + 1, 0.0f) {}

    size_t size() const { return s_.size(); }
    float& at(size_t i) { return s_[i]; }
    /// Adds `v` at `i`; with `wrap`, past the end goes on from the start (seamless loops).
    void Add(size_t i, float v, bool wrap = false);
    const std::vector<float>& samples() const { return s_; }

    /// A note: `wave` from `hz0` to `hz1` (exponential sweep over the envelope's length) at `amp`,
    /// starting at `start` seconds, with optional vibrato (depth in semitones).
    void Tone(float start, Wave wave, float hz0, float hz1, float amp, Envelope env, float vibHz = 0,
              float vibSemis = 0, bool wrap = false);
    /// A note whose pitch glides through `points` (seconds after its start, Hz), exponentially between.
    void Glide(float start, Wave wave, const std::vector<std::pair<float, float>>& points, float amp,
               Envelope env, float vibHz = 0, float vibSemis = 0, bool wrap = false);
    /// Filtered noise: a filter sweep from `hz0` to `hz1` (band-pass with `q`, or low-pass when q <= 0).
    void NoiseBurst(float start, float hz0, float hz1, float q, float amp, Envelope env, uint32_t seed,
                    bool wrap = false);
    /// A plucked string (Karplus–Strong) at `hz`, fading over `seconds`.
    void Pluck(float start, float hz, float amp, float seconds, uint32_t seed);
    /// A frequency-modulated bell/metal tone: carrier `hz`, modulator at `ratio`, index falling from
    /// `index` to 0 over the envelope.
    void Fm(float start, float hz, float ratio, float index, float amp, Envelope env);

    /// Soft saturation, a 3 ms fade at both ends (none at the ends of a loop), peak scaled to `peak`.
    void Finish(float peak = 0.85f, bool loop = false);

private:
    std::vector<float> s_;
};

/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi);

} // namespace sfx
