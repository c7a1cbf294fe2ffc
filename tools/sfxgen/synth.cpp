/*
 * Turns oscillators, noise and filters into samples added to a Buffer. The generators share one
 * pattern: convert start and length to sample counts, compute a source sample, scale it by the
 * envelope and hand it to Add, which alone decides what happens past the end. Sweeps move
 * exponentially, so frequencies must be above zero. Finish then works on the accumulated mix and
 * is meant to run once, after the last layer.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx
{

namespace
{

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Residual that removes the step aliasing of a naive square or saw (polyBLEP).
double Blep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Osc(Wave w, double phase, double dt)
{
    switch (w)
    {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Square:
    {
        double v = phase < 0.5 ? 1.0 : -1.0;
        v += Blep(phase, dt);
        // The square also jumps at half a cycle, downwards, hence the shifted phase and the
        // opposite sign.
        v -= Blep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    case Wave::Saw:
        // At phase 0 the naive value is -1 and the residual -1, giving 0, the middle of the jump.
        return 2.0 * phase - 1.0 - Blep(phase, dt);
    }
    return 0.0;
}

} // namespace

float Envelope::At(float t) const
{
    if (t < 0) return 0;
    // The strict comparisons also guard the divisions: an attack of 0 never gets here, and a decay
    // of 0 returns before the exponential.
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1;
    t -= hold;
    if (t >= decay) return 0;
    // -60 dB at the end, then a short linear tail so the note reaches exactly zero.
    float e = std::exp(-6.9f * t / decay);
    // The linear factor spans the whole decay: halfway through, the level is about 0.032 * 0.5 =
    // 0.016.
    return e * (1.0f - t / decay);
}

float Noise::Next()
{
    // A zero state would stay zero for ever, which is why the constructor replaces seed 0 with 1.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(s_) / float(UINT32_MAX) * 2.0f - 1.0f;
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 here saves Process a division. The sample history is left alone, so a running
    // filter can be retuned mid-sound.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(float hz, float q)
{
    // The cap is 9922.5 Hz, below half the sample rate; beyond that half, sin(w) turns negative
    // and the filter becomes unstable.
    double w = kTwoPi * std::min<double>(hz, kRate * 0.45) / kRate, c = std::cos(w),
           a = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::HighPass(float hz, float q)
{
    double w = kTwoPi * std::min<double>(hz, kRate * 0.45) / kRate, c = std::cos(w),
           a = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::BandPass(float hz, float q)
{
    double w = kTwoPi * std::min<double>(hz, kRate * 0.45) / kRate, c = std::cos(w),
           a = std::sin(w) / (2 * q);
    // The gain is 1 at the centre frequency; a higher q narrows the band and so lets less noise
    // through.
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

float Biquad::Process(float x)
{
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or both history slots would hold the same sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

void Buffer::Add(size_t i, float v, bool wrap)
{
    if (i < s_.size())
        s_[i] += v;
    else if (wrap)
        s_[i % s_.size()] += v;
}

void Buffer::Tone(float start, Wave wave, float hz0, float hz1, float amp, Envelope env, float vibHz,
                  float vibSemis, bool wrap)
{
    Glide(start, wave, {{0.0f, hz0}, {env.Length(), hz1}}, amp, env, vibHz, vibSemis, wrap);
}

void Buffer::Glide(float start, Wave wave, const std::vector<std::pair<float, float>>& points, float amp,
                   Envelope env, float vibHz, float vibSemis, bool wrap)
{
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(env.Length() * kRate);
    double phase = 0;
    size_t seg = 0;
    for (size_t i = 0; i < n; ++i)
    {
        float t = float(i) / kRate;
        while (seg + 2 < points.size() && t >= points[seg + 1].first) ++seg;
        const auto& [ta, ha] = points[seg];
        const auto& [tb, hb] = points[std::min(seg + 1, points.size() - 1)];
        // Clamping holds the last pitch after the final point, and points at equal times give 1
        // instead of a division by zero.
        double k = tb > ta ? std::clamp(double(t - ta) / double(tb - ta), 0.0, 1.0) : 1.0;
        // Equal times give equal musical intervals: halfway from 900 to 110 Hz is about 315 Hz,
        // not 505.
        double hz = ha * std::pow(double(hb) / ha, k);
        if (vibHz > 0) hz *= std::pow(2.0, vibSemis / 12.0 * std::sin(kTwoPi * vibHz * t));
        double dt = hz / kRate;
        Add(first + i, float(amp * env.At(t) * Osc(wave, phase, dt)), wrap);
        // Summing phase steps keeps the wave continuous while the pitch changes; fmod keeps it in
        // the 0..1 range Osc expects.
        phase = std::fmod(phase + dt, 1.0);
    }
}

void Buffer::NoiseBurst(float start, float hz0, float hz1, float q, float amp, Envelope env, uint32_t seed,
                        bool wrap)
{
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(env.Length() * kRate);
    Noise noise(seed);
    Biquad f;
    for (size_t i = 0; i < n; ++i)
    {
        float k = float(i) / float(n);
        float hz = hz0 * std::pow(hz1 / hz0, k);
        // Retuning every 32 samples, about 1.5 ms, saves trigonometry; i = 0 qualifies, so the
        // filter is set before its first sample.
        if (i % 32 == 0)
        {
            if (q > 0)
                f.BandPass(hz, q);
            else
                f.LowPass(hz);
        }
        float t = float(i) / kRate;
        Add(first + i, amp * env.At(t) * f.Process(noise.Next()), wrap);
    }
}

void Buffer::Pluck(float start, float hz, float amp, float seconds, uint32_t seed)
{
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(seconds * kRate);
    // The line holds one period, so its length sets the pitch: 196 Hz gives 112 samples.
    std::vector<float> line(std::max<size_t>(2, size_t(kRate / hz)));
    Noise noise(seed);
    for (float& v : line) v = noise.Next();
    // Damping chosen so the string has died to about -60 dB after `seconds`.
    const float damp = std::pow(0.001f, float(line.size()) / (seconds * kRate));
    Envelope tail{0.001f, seconds * 0.8f, seconds * 0.2f};
    for (size_t i = 0; i < n; ++i)
    {
        size_t j = i % line.size();
        float next = line[(j + 1) % line.size()];
        float out = line[j];
        line[j] = damp * 0.5f * (out + next);
        Add(first + i, amp * out * tail.At(float(i) / kRate));
    }
}

void Buffer::Fm(float start, float hz, float ratio, float index, float amp, Envelope env)
{
    const size_t first = size_t(start * kRate);
    const size_t n = size_t(env.Length() * kRate);
    for (size_t i = 0; i < n; ++i)
    {
        double t = double(i) / kRate;
        double k = double(i) / double(n);
        // The falling index makes the attack bright and lets the end settle into a plain sine.
        double mod = index * (1.0 - k) * std::sin(kTwoPi * hz * ratio * t);
        Add(first + i, float(amp * env.At(float(t)) * std::sin(kTwoPi * hz * t + mod)));
    }
}

void Buffer::Finish(float peak, bool loop)
{
    for (float& v : s_) v = std::tanh(v);
    if (!loop)
    {
        // Normally 66 samples; the limit of half the buffer keeps the two fades from overlapping
        // in a very short sound.
        const size_t fade = std::min(s_.size() / 2, size_t(0.003f * kRate));
        for (size_t i = 0; i < fade; ++i)
        {
            float g = float(i) / float(fade);
            s_[i] *= g;
            s_[s_.size() - 1 - i] *= g;
        }
    }
    // Measured after saturation and fades, so the loudest sample ends up at peak. A silent buffer
    // is left as it is.
    float max = 0;
    for (float v : s_) max = std::max(max, std::abs(v));
    if (max > 0)
        for (float& v : s_) v *= peak / max;
}

float Note(int midi)
{
    // Twelve steps double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

} // namespace sfx
