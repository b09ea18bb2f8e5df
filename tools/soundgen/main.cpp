// The sound generator: synthesises the game's sound effects and music loops into
// <game folder>/sound/ as mono OGG Vorbis files. Every sound is one line of a table below;
// the voices are soft sines, bells and filtered noise, kept well below full scale.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

// Deterministic noise, so every build writes the same files.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
  }

 private:
  uint32_t state_ = 12345u;
};

// ---- notes and chords ---------------------------------------------------------------------

float MidiToHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

int PitchClass(const char*& text) {
  static const int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pc = kClasses[*text - 'A'];
  ++text;
  if (*text == '#') { ++pc; ++text; }
  else if (*text == 'b') { --pc; ++text; }
  return (pc + 12) % 12;
}

// "E5", "F#4", "Bb3" -> MIDI note number; -1 when the token is not a note.
int ParseNote(const std::string& token) {
  if (token.empty() || token[0] < 'A' || token[0] > 'G') return -1;
  const char* text = token.c_str();
  int pc = PitchClass(text);
  int octave = std::atoi(text);
  return 12 * (octave + 1) + pc;
}

struct Chord {
  int root = 48;  // MIDI note of the root in octave 3
  bool minor = false;
};

Chord ParseChord(const std::string& token) {
  Chord chord;
  if (token.empty() || token[0] < 'A' || token[0] > 'G') return chord;
  const char* text = token.c_str();
  chord.root = 48 + PitchClass(text);
  chord.minor = *text == 'm';
  return chord;
}

std::vector<std::string> Tokens(const char* text) {
  std::vector<std::string> tokens;
  std::string token;
  for (const char* c = text; ; ++c) {
    if (*c == ' ' || *c == '|' || *c == '\0') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
      if (*c == '\0') break;
    } else {
      token += *c;
    }
  }
  return tokens;
}

// ---- voices -------------------------------------------------------------------------------

// Adds a sound into a loop buffer, wrapping its tail around to the beginning, so that music
// loops have no seam; effects use a buffer long enough for the whole sound.
void AddAt(Buffer& out, size_t start, const Buffer& sound, bool wrap) {
  for (size_t i = 0; i < sound.size(); ++i) {
    size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    out[at] += sound[i];
  }
}

// A soft struck tone: partials with their own decay, a few milliseconds of attack.
Buffer Bell(float hz, float seconds, const std::vector<float>& ratios, float decay) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float attack = std::min(1.0f, t / 0.004f);
    float sum = 0.0f;
    for (size_t p = 0; p < ratios.size(); ++p) {
      float weight = 1.0f / static_cast<float>(1 + 2 * p);
      float partialDecay = decay / (1.0f + 0.8f * static_cast<float>(p));
      sum += weight * std::exp(-t / partialDecay) * std::sin(2 * kPi * hz * ratios[p] * t);
    }
    out[i] = attack * sum;
  }
  return out;
}

// A short wooden tick: a quickly decaying tone over a low body.
Buffer Tick(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float attack = std::min(1.0f, t / 0.002f);
    out[i] = attack * (std::exp(-t / 0.018f) * std::sin(2 * kPi * hz * t) +
                       0.25f * std::exp(-t / 0.012f) * std::sin(2 * kPi * hz * 2.01f * t) +
                       0.6f * std::exp(-t / 0.035f) * std::sin(2 * kPi * hz * 0.25f * t));
  }
  return out;
}

// A gentle rising blip for pointer hovers.
Buffer Blip(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  float phase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float glide = 1.0f + 0.12f * std::min(1.0f, t / seconds);
    phase += 2 * kPi * hz * glide / kRate;
    float envelope = std::min(1.0f, t / 0.006f) * std::exp(-t / (seconds * 0.3f));
    out[i] = envelope * (std::sin(phase) + 0.15f * std::sin(2 * phase));
  }
  return out;
}

// Air moving past: noise through a low-pass filter that opens and closes again.
Buffer Whoosh(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  Noise noise;
  float low = 0.0f, band = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    float x = static_cast<float>(i) / static_cast<float>(out.size());
    float swell = std::sin(kPi * x);
    float cutoff = hz * (0.25f + 1.5f * swell * swell);
    float f = 2.0f * std::sin(kPi * cutoff / kRate);
    // State-variable filter, gently resonant.
    float high = noise.Next() - low - 0.7f * band;
    band += f * high;
    low += f * band;
    out[i] = swell * swell * (low + 0.15f * band);
  }
  return out;
}

// Chord tones of a bell, one after another.
Buffer Arpeggio(const char* notes, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  size_t step = static_cast<size_t>(0.075f * kRate);
  size_t at = 0;
  for (const std::string& token : Tokens(notes)) {
    int midi = ParseNote(token);
    if (midi < 0) continue;
    AddAt(out, at, Bell(MidiToHz(midi), seconds, {1.0f, 2.0f, 3.0f}, 0.35f), false);
    at += step;
  }
  return out;
}

// A slow pad tone: slightly detuned sines under an envelope that swells and fades.
Buffer Pad(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  float attack = std::min(0.8f, seconds * 0.3f), release = std::min(1.2f, seconds * 0.4f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float envelope = std::min({1.0f, t / attack, (seconds - t) / release});
    envelope = std::max(0.0f, envelope);
    float tone = std::sin(2 * kPi * hz * t) + std::sin(2 * kPi * hz * 1.003f * t) +
                 0.3f * std::sin(2 * kPi * hz * 2.0f * t);
    out[i] = envelope * envelope * tone / 2.3f;
  }
  return out;
}

// A plucked string (Karplus-Strong): a bright pluck that the game pitches by its factor.
Buffer Pluck(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / hz));
  Buffer line(period);
  Noise noise;
  for (float& s : line) s = noise.Next();
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t k = i % period;
    const float v = line[k];
    line[k] = 0.5f * (v + line[(k + 1) % period]) * 0.995f;
    const float t = static_cast<float>(i) / kRate;
    // A bell partial an octave up keeps it sparkling.
    out[i] = v + 0.35f * std::exp(-t / 0.08f) * std::sin(2 * kPi * hz * 2 * t);
  }
  return out;
}

// A one-pole low-pass run over a buffer.
void LowPass(Buffer& sound, float hz) {
  const float a = 1.0f - std::exp(-2 * kPi * hz / kRate);
  float y = 0.0f;
  for (float& s : sound) {
    y += a * (s - y);
    s = y;
  }
}

// Earth or stone breaking: short grains of filtered noise tumbling over each other.
Buffer Crumble(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  Noise noise;
  const int grains = 14;
  for (int g = 0; g < grains; ++g) {
    const float at = seconds * 0.55f * std::pow((noise.Next() + 1) * 0.5f, 1.6f);
    const float length = 0.02f + 0.05f * (noise.Next() + 1);
    Buffer grain(static_cast<size_t>(length * kRate));
    for (size_t i = 0; i < grain.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      grain[i] = noise.Next() * std::exp(-t / (length * 0.3f)) * (1.0f - at / seconds);
    }
    LowPass(grain, hz * (0.7f + 0.6f * (noise.Next() + 1)));
    AddAt(out, static_cast<size_t>(at * kRate), grain, false);
  }
  // A soft body under the grains.
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] += 0.4f * std::exp(-t / 0.06f) * std::sin(2 * kPi * hz * 0.12f * t);
  }
  return out;
}

// Glass or ice breaking: a bright crack and ringing shards.
Buffer Shatter(float hz, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  Noise noise;
  Buffer crack(static_cast<size_t>(0.08f * kRate));
  float previous = 0.0f;
  for (size_t i = 0; i < crack.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float n = noise.Next();
    crack[i] = (n - previous) * std::exp(-t / 0.015f);  // a high-passed click
    previous = n;
  }
  AddAt(out, 0, crack, false);
  const float ratios[] = {1.0f, 1.47f, 2.09f, 2.76f, 3.53f};
  for (int s = 0; s < 5; ++s) {
    const size_t at = static_cast<size_t>((0.005f + 0.04f * s * (noise.Next() + 1.2f) * 0.5f) * kRate);
    Buffer shard = Bell(hz * ratios[s], seconds * 0.8f, {1.0f, 2.3f}, 0.09f + 0.02f * s);
    for (float& v : shard) v *= 0.35f;
    AddAt(out, at, shard, false);
  }
  return out;
}

// An explosion of a given size: a falling thump and a rumble of noise.
Buffer Boom(float size, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  Noise noise;
  Buffer rumble(out.size());
  for (size_t i = 0; i < rumble.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    rumble[i] = noise.Next() * std::exp(-t / (0.12f + 0.1f * size));
  }
  LowPass(rumble, 500.0f + 250.0f * size);
  LowPass(rumble, 900.0f + 300.0f * size);
  float phase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += 2 * kPi * (110.0f - 60.0f * std::min(1.0f, t / 0.25f)) / kRate;
    const float thump = std::exp(-t / (0.08f + 0.05f * size)) * std::sin(phase);
    out[i] = std::min(1.0f, t / 0.003f) * (1.2f * thump + 2.5f * rumble[i]);
  }
  return out;
}

// A magic swell: a chord rising out of nothing with a shimmer of bells at its top.
Buffer Swell(const char* notes, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  for (const std::string& token : Tokens(notes)) {
    const int midi = ParseNote(token);
    if (midi < 0) continue;
    Buffer pad = Pad(MidiToHz(midi), seconds);
    for (size_t i = 0; i < pad.size(); ++i) {
      const float x = static_cast<float>(i) / static_cast<float>(pad.size());
      pad[i] *= std::min(1.0f, x * 2.2f) * 0.6f;
    }
    AddAt(out, 0, pad, false);
  }
  Buffer shimmer = Arpeggio(notes, seconds * 0.6f);
  for (float& v : shimmer) v *= 0.6f;
  AddAt(out, static_cast<size_t>(seconds * 0.35f * kRate), shimmer, false);
  return out;
}

// A fast run of high bell pings over a shimmer of airy noise that sweeps the same way as
// the run: up for a rising run, down for a falling one.
Buffer Chimes(const char* notes, float seconds) {
  Buffer out(static_cast<size_t>(seconds * kRate));
  std::vector<int> midi;
  for (const std::string& token : Tokens(notes))
    if (ParseNote(token) >= 0) midi.push_back(ParseNote(token));
  if (midi.empty()) return out;
  const size_t step = static_cast<size_t>(0.055f * kRate);
  for (size_t i = 0; i < midi.size(); ++i) {
    Buffer ping = Bell(MidiToHz(midi[i]), seconds, {1.0f, 2.76f, 5.4f}, 0.18f);
    for (float& v : ping) v *= 0.55f;
    AddAt(out, i * step, ping, false);
  }
  const bool rising = midi.back() > midi.front();
  Noise noise;
  float low = 0.0f, band = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(out.size());
    const float sweep = rising ? x : 1.0f - x;
    // The filter stays stable below about a seventh of the sample rate.
    const float f = 2.0f * std::sin(kPi * (900.0f + 2200.0f * sweep) / kRate);
    const float high = noise.Next() - low - 0.5f * band;
    band += f * high;
    low += f * band;
    const float swell = std::sin(kPi * std::min(1.0f, x * 1.6f));
    out[i] += 0.12f * swell * swell * band;
  }
  return out;
}

// ---- looped ambience --------------------------------------------------------------------------

// Filters a loop twice round, keeping the second pass: the filter enters the loop in the
// state it leaves it, so the end joins the start.
template <class Filter>
void CircularFilter(Buffer& loop, Filter filter) {
  Buffer first = loop;
  filter(first);
  Buffer twice(loop.size() * 2);
  std::copy(loop.begin(), loop.end(), twice.begin());
  std::copy(loop.begin(), loop.end(), twice.begin() + static_cast<long>(loop.size()));
  filter(twice);
  std::copy(twice.begin() + static_cast<long>(loop.size()), twice.end(), loop.begin());
}

Buffer NoiseLoop(float seconds, uint32_t seed) {
  Buffer loop(static_cast<size_t>(seconds * kRate));
  Noise noise;
  for (uint32_t i = 0; i < seed; ++i) noise.Next();
  for (float& s : loop) s = noise.Next();
  return loop;
}

// Tense ticking over a low heartbeat, four ticks a second.
Buffer TickingLoop(float seconds) {
  Buffer loop(static_cast<size_t>(seconds * kRate));
  const int ticks = static_cast<int>(seconds * 4);
  for (int i = 0; i < ticks; ++i) {
    Buffer tick = Tick(i % 2 ? 1250.0f : 1650.0f, 0.1f);
    for (float& v : tick) v *= i % 2 ? 0.5f : 0.7f;
    AddAt(loop, static_cast<size_t>((i * 0.25f + 0.125f) * kRate), tick, true);
  }
  // The loop starts between two ticks, where it is quiet.
  for (int beat = 0; beat < static_cast<int>(seconds); ++beat) {
    Buffer pulse = Bell(55.0f, 0.45f, {1.0f, 2.0f}, 0.12f);
    AddAt(loop, static_cast<size_t>((beat + 0.125f) * kRate), pulse, true);
  }
  return loop;
}

// Falling water: low rushing noise whose strength breathes with the loop.
Buffer WaterLoop(float seconds) {
  Buffer loop = NoiseLoop(seconds, 17);
  CircularFilter(loop, [](Buffer& b) { LowPass(b, 1400.0f); LowPass(b, 2200.0f); });
  for (size_t i = 0; i < loop.size(); ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(loop.size());
    loop[i] *= 0.85f + 0.15f * std::sin(2 * kPi * 3 * x);
  }
  return loop;
}

// A fire: a low roar with crackles scattered through it.
Buffer FireLoop(float seconds) {
  Buffer loop = NoiseLoop(seconds, 31);
  CircularFilter(loop, [](Buffer& b) { LowPass(b, 300.0f); LowPass(b, 500.0f); });
  for (float& s : loop) s *= 3.0f;
  Noise noise;
  const int pops = static_cast<int>(seconds * 9);
  for (int i = 0; i < pops; ++i) {
    const size_t at = static_cast<size_t>((noise.Next() + 1) * 0.5f * static_cast<float>(loop.size()));
    Buffer pop = Tick(700.0f + 900.0f * (noise.Next() + 1), 0.03f);
    const float level = 0.15f + 0.25f * (noise.Next() + 1);
    for (float& v : pop) v *= level;
    AddAt(loop, at, pop, true);
  }
  return loop;
}

// A snake's hiss about a locked book: soft, bright noise that swells and ebbs twice a loop.
Buffer HissLoop(float seconds) {
  Buffer loop = NoiseLoop(seconds, 59);
  CircularFilter(loop, [](Buffer& b) {
    // High-passed (the rumble goes), then softened at the top.
    float low = 0.0f;
    for (float& s : b) {
      low += 0.2f * (s - low);
      s -= low;
    }
    LowPass(b, 7000.0f);
  });
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(n);
    const float swell = std::sin(2 * kPi * x);
    loop[i] *= 0.25f + 0.75f * swell * swell;
  }
  return loop;
}

// Wind: noise through a band that opens and closes twice over the loop.
Buffer WindLoop(float seconds) {
  Buffer loop = NoiseLoop(seconds, 47);
  const size_t n = loop.size();
  CircularFilter(loop, [n](Buffer& b) {
    float low = 0.0f, band = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
      const float x = static_cast<float>(i % n) / static_cast<float>(n);
      const float cutoff = 500.0f + 350.0f * std::sin(2 * kPi * 2 * x);
      const float f = 2.0f * std::sin(kPi * cutoff / kRate);
      const float high = b[i] - low - 0.35f * band;
      band += f * high;
      low += f * band;
      b[i] = band;
    }
  });
  for (size_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(n);
    loop[i] *= 0.7f + 0.3f * std::sin(2 * kPi * 2 * x + 1.0f);
  }
  return loop;
}

// Fairy wings: airy noise pulsing at the wing beat, a whole number of beats per loop.
Buffer WingsLoop(float seconds) {
  Buffer loop = NoiseLoop(seconds, 59);
  CircularFilter(loop, [](Buffer& b) {
    float low = 0.0f, band = 0.0f;
    const float f = 2.0f * std::sin(kPi * 900.0f / kRate);
    for (float& s : b) {
      const float high = s - low - 0.9f * band;
      band += f * high;
      low += f * band;
      s = band + 0.4f * low;
    }
  });
  const float beats = std::round(seconds * 18.0f);
  for (size_t i = 0; i < loop.size(); ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(loop.size());
    const float beat = 0.5f + 0.5f * std::sin(2 * kPi * beats * x);
    loop[i] *= (0.3f + 0.7f * beat * beat) * (0.85f + 0.15f * std::sin(2 * kPi * x));
  }
  return loop;
}

// ---- effects and music ----------------------------------------------------------------------

enum class Voice { Tick, Blip, Bell, Whoosh, Arpeggio, Pluck, Crumble, Shatter, Boom, Swell, Chimes };

struct EffectRecipe {
  const char* name;
  Voice voice;
  float hz;
  float seconds;
  float level;        // peak level, 0..1
  const char* notes;  // Arpeggio, Swell and Chimes; hz is the size for Boom
};

// Adding a sound effect is one line here.
const EffectRecipe kEffects[] = {
    {"ButtonClick", Voice::Tick, 1150.0f, 0.14f, 0.55f, ""},
    {"ButtonOnMouse", Voice::Blip, 1568.0f, 0.10f, 0.25f, ""},
    {"RoundButtonClick", Voice::Bell, 659.0f, 0.45f, 0.5f, ""},
    {"RoundButtonOnMouse", Voice::Blip, 2093.0f, 0.12f, 0.22f, ""},
    {"WindowFade", Voice::Whoosh, 700.0f, 0.9f, 0.4f, ""},
    {"DialogWindow", Voice::Arpeggio, 0.0f, 1.1f, 0.45f, "C6 E6 G6 C7"},
    {"ChipFall", Voice::Tick, 520.0f, 0.16f, 0.4f, ""},
    {"Chain", Voice::Arpeggio, 0.0f, 0.8f, 0.4f, "G5 B5 D6"},
    {"Bonus", Voice::Arpeggio, 0.0f, 1.2f, 0.45f, "C6 D6 E6 G6 C7"},
    // The match-3 field.
    {"ClickBonus", Voice::Bell, 880.0f, 0.35f, 0.45f, ""},
    {"ChipSelect", Voice::Blip, 1320.0f, 0.09f, 0.35f, ""},
    {"ChipWrongSelect", Voice::Tick, 240.0f, 0.2f, 0.45f, ""},
    {"AddChipInChain", Voice::Pluck, 1175.0f, 0.4f, 0.4f, ""},
    {"ChipRemove", Voice::Arpeggio, 0.0f, 0.7f, 0.4f, "E7 B6 G6"},
    {"ClearEarth", Voice::Crumble, 900.0f, 0.45f, 0.5f, ""},
    {"IceBreak", Voice::Shatter, 1900.0f, 0.6f, 0.45f, ""},
    {"WallBreak", Voice::Crumble, 600.0f, 0.6f, 0.55f, ""},
    {"ChipKnock", Voice::Tick, 700.0f, 0.12f, 0.35f, ""},
    {"CrossBonus", Voice::Swell, 0.0f, 0.8f, 0.5f, "C6 G6 C7"},
    {"LineBonus", Voice::Whoosh, 1600.0f, 0.6f, 0.5f, ""},
    {"BombExplode1", Voice::Boom, 0.0f, 0.7f, 0.55f, ""},
    {"BombExplode2", Voice::Boom, 1.0f, 1.0f, 0.65f, ""},
    {"BombExplode3", Voice::Boom, 2.0f, 1.4f, 0.75f, ""},
    {"DoBonus1", Voice::Crumble, 750.0f, 0.55f, 0.55f, ""},
    {"DoBonus2", Voice::Boom, 1.0f, 1.0f, 0.65f, ""},
    {"DoBonus3", Voice::Arpeggio, 0.0f, 0.6f, 0.45f, "E6 C6 E6"},
    {"DoBonus4", Voice::Arpeggio, 0.0f, 1.0f, 0.45f, "C6 E6 G6 E6 C6 G5"},
    {"MoveHint", Voice::Bell, 1568.0f, 0.6f, 0.3f, ""},
    {"TimeUp", Voice::Arpeggio, 0.0f, 1.2f, 0.5f, "E6 C6 A5 E5"},
    {"BonusComplete", Voice::Arpeggio, 0.0f, 1.2f, 0.5f, "C6 E6 G6 C7 E7"},
    {"CancelBonus", Voice::Arpeggio, 0.0f, 0.5f, 0.4f, "G5 D5"},
    {"Start", Voice::Swell, 0.0f, 1.6f, 0.5f, "C5 G5 C6 E6"},
    {"ShowStat", Voice::Whoosh, 900.0f, 0.7f, 0.4f, ""},
    {"StatValue", Voice::Pluck, 880.0f, 0.35f, 0.4f, ""},
    {"StatTotalScore", Voice::Arpeggio, 0.0f, 1.4f, 0.5f, "G5 C6 E6 G6 C7"},
    {"EnergyBegin1", Voice::Swell, 0.0f, 1.4f, 0.5f, "C5 G5 E6"},
    {"EnergyBegin2", Voice::Swell, 0.0f, 1.4f, 0.5f, "D5 A5 F#6"},
    {"EnergyBegin3", Voice::Swell, 0.0f, 1.4f, 0.5f, "E5 B5 G#6"},
    {"EnergyBegin4", Voice::Swell, 0.0f, 1.4f, 0.5f, "A4 E5 C#6"},
    {"RecTree", Voice::Swell, 0.0f, 2.2f, 0.5f, "G4 D5 G5 B5 D6"},
    {"LevelComplete", Voice::Swell, 0.0f, 2.4f, 0.55f, "C5 E5 G5 C6 E6 G6"},
    {"LevelLose", Voice::Arpeggio, 0.0f, 1.8f, 0.45f, "A5 F5 D5 A4"},
    // The fairy appearing and vanishing.
    {"FaerieShow", Voice::Chimes, 0.0f, 1.1f, 0.4f, "G5 C6 E6 G6 C7 E7 G7"},
    {"FaerieHide", Voice::Chimes, 0.0f, 1.1f, 0.4f, "G7 E7 C7 G6 E6 C6 G5"},
    // The book menu: a book flies out and opens, and closes and flies back.
    {"FlyAndOpenBook", Voice::Whoosh, 520.0f, 1.1f, 0.45f, ""},
    {"CloseAndFlyBook", Voice::Whoosh, 380.0f, 1.0f, 0.4f, ""},
    // The title screen's fly-in through the emblem.
    {"MainMenuStart", Voice::Chimes, 0.0f, 1.3f, 0.4f, "C6 G6 C7 E7 G7"},
    // The hidden-object scenes: a found piece arriving in its slot, and the regions' actions.
    {"ISpyItemArrive", Voice::Chimes, 0.0f, 0.7f, 0.4f, "E6 G6 C7"},
    {"ISpyMagic", Voice::Chimes, 0.0f, 1.4f, 0.4f, "C6 E6 G6 B6 D7 G7"},
    {"ISpyChestOpen", Voice::Crumble, 420.0f, 0.5f, 0.45f, ""},
    {"ISpyStoneRoll", Voice::Crumble, 260.0f, 1.0f, 0.5f, ""},
    {"ISpyChop", Voice::Tick, 380.0f, 0.25f, 0.5f, ""},
    {"ISpyFlame", Voice::Whoosh, 500.0f, 1.1f, 0.45f, ""},
    {"ISpyWind", Voice::Whoosh, 1300.0f, 1.5f, 0.35f, ""},
    {"ISpySplash", Voice::Shatter, 700.0f, 0.7f, 0.35f, ""},
    // The hidden-object level: a miss, a find, a tool assembled, the key appearing and flying.
    {"ISpyFail", Voice::Tick, 200.0f, 0.22f, 0.4f, ""},
    {"ISpySuccess", Voice::Chimes, 0.0f, 0.6f, 0.4f, "G6 C7 E7"},
    {"ISpyItemReady", Voice::Arpeggio, 0.0f, 1.0f, 0.45f, "C6 E6 G6 C7"},
    {"ISpyKeyAppear", Voice::Swell, 0.0f, 2.0f, 0.5f, "C5 G5 C6 E6 G6"},
    {"ISpyKeyFly", Voice::Whoosh, 760.0f, 1.6f, 0.45f, ""},
    // The book menu.
    {"MouseOnBook", Voice::Pluck, 660.0f, 0.35f, 0.4f, ""},
    {"ClickLockedBook", Voice::Tick, 180.0f, 0.25f, 0.5f, ""},
    {"ListingPage", Voice::Whoosh, 2400.0f, 0.45f, 0.3f, ""},
    {"BookOnFocus", Voice::Blip, 988.0f, 0.18f, 0.22f, ""},
    {"BookOnLoseFocus", Voice::Blip, 740.0f, 0.14f, 0.15f, ""},
    {"DropBook", Voice::Tick, 260.0f, 0.3f, 0.45f, ""},
    {"AddNewText", Voice::Arpeggio, 0.0f, 1.0f, 0.35f, "E6 G6 B6 E7"},
    {"AddNewLayer", Voice::Arpeggio, 0.0f, 0.9f, 0.4f, "C6 E6 G6"},
    {"NewProgressLight", Voice::Bell, 1319.0f, 0.7f, 0.35f, ""},
    {"ProgressFrameFly", Voice::Whoosh, 1200.0f, 0.7f, 0.35f, ""},
    {"KeyApply", Voice::Tick, 420.0f, 0.3f, 0.55f, ""},
    // The differences level: a found difference and a miss, the cards flying, the card
    // settling into its page and the level's completion.
    {"DiffGoodClick", Voice::Chimes, 0.0f, 0.6f, 0.4f, "C7 E7 G7"},
    {"DiffBadClick", Voice::Tick, 210.0f, 0.18f, 0.4f, ""},
    {"FlyCards1", Voice::Whoosh, 640.0f, 1.0f, 0.4f, ""},
    {"FlyCards2", Voice::Whoosh, 880.0f, 0.9f, 0.35f, ""},
    {"CardComplete", Voice::Bell, 1047.0f, 0.9f, 0.4f, ""},
    {"BonusLevelComplete", Voice::Swell, 0.0f, 2.2f, 0.5f, "E5 G5 C6 E6 G6 C7"},
};

enum class LoopVoice { Ticking, Water, Fire, Wind, Wings, Hiss };

struct LoopRecipe {
  const char* name;
  LoopVoice voice;
  float seconds;
  float level;
};

// Looped ambience; each loop's end joins its start.
const LoopRecipe kLoops[] = {
    {"TimeOut", LoopVoice::Ticking, 2.0f, 0.45f},
    {"WaterFall", LoopVoice::Water, 4.0f, 0.35f},
    {"RecFire", LoopVoice::Fire, 4.0f, 0.4f},
    {"RecAir", LoopVoice::Wind, 6.0f, 0.35f},
    {"FaerieWing", LoopVoice::Wings, 1.5f, 0.3f},
    // Under a locked book in the book menu.
    {"LockedBookSnake", LoopVoice::Hiss, 4.0f, 0.16f},
    // The quiet ambience of each hidden-object scene, started by one of its regions.
    {"ISpyEarthAmbience", LoopVoice::Wind, 8.0f, 0.15f},
    {"ISpyFireAmbience", LoopVoice::Fire, 6.0f, 0.18f},
    {"ISpyAirAmbience", LoopVoice::Wind, 7.0f, 0.2f},
    {"ISpyWaterAmbience", LoopVoice::Water, 6.0f, 0.18f},
};

struct TuneRecipe {
  const char* name;
  float bpm;           // eighth-note slots run at twice this rate
  const char* chords;  // one chord a bar of four beats
  const char* melody;  // eighth-note slots: a note starts, "-" holds it, "." rests
  float level;
};

// Adding a music loop is one line here. The loops are seamless: tails wrap to the start.
const TuneRecipe kTunes[] = {
    {"MenuTheme", 66.0f, "C Am F G",
     "E5 - G5 - A5 - G5 - | E5 - - - C5 - D5 - | C5 - A4 - C5 - F5 - | E5 - D5 - - - . .", 0.5f},
    {"ForestTheme1", 72.0f, "Am F C G Am F G G",
     "A4 - C5 - E5 - - - | F5 - E5 - C5 - - - | E5 - G5 - C6 - B5 - | G5 - - - D5 - - - |"
     "A4 - C5 - E5 - A5 - | A5 - G5 - F5 - - - | D5 - G5 - B5 - - - | G5 - - - . . . .", 0.5f},
    {"ForestTheme2", 60.0f, "Dm Bb F C",
     "D5 - - - F5 - A5 - | Bb5 - A5 - F5 - - - | A5 - - - C6 - A5 - | G5 - - - E5 - . .", 0.5f},
    {"ForestTheme3", 80.0f, "G Em C D G Em C D",
     "B4 - D5 - G5 - - - | G5 - F#5 - E5 - - - | E5 - G5 - C6 - - - | A5 - - - F#5 - - - |"
     "B5 - A5 - G5 - D5 - | E5 - G5 - B5 - - - | C6 - B5 - A5 - G5 - | F#5 - - - D5 - . .", 0.5f},
    // Quiet ambience under the energy flow of the match-3 field: pads only.
    {"EnergyMove1", 60.0f, "Am Am", "", 0.3f},
    {"EnergyMove2", 60.0f, "Em Em", "", 0.3f},
    {"EnergyMove3", 60.0f, "Dm Dm", "", 0.3f},
    {"EnergyMove4", 60.0f, "Cm Cm", "", 0.3f},
};

Buffer MakeEffect(const EffectRecipe& recipe) {
  switch (recipe.voice) {
    case Voice::Tick: return Tick(recipe.hz, recipe.seconds);
    case Voice::Blip: return Blip(recipe.hz, recipe.seconds);
    case Voice::Bell: return Bell(recipe.hz, recipe.seconds, {1.0f, 2.0f, 2.76f, 5.4f}, 0.22f);
    case Voice::Whoosh: return Whoosh(recipe.hz, recipe.seconds);
    case Voice::Arpeggio: return Arpeggio(recipe.notes, recipe.seconds);
    case Voice::Pluck: return Pluck(recipe.hz, recipe.seconds);
    case Voice::Crumble: return Crumble(recipe.hz, recipe.seconds);
    case Voice::Shatter: return Shatter(recipe.hz, recipe.seconds);
    case Voice::Boom: return Boom(recipe.hz, recipe.seconds);
    case Voice::Swell: return Swell(recipe.notes, recipe.seconds);
    case Voice::Chimes: return Chimes(recipe.notes, recipe.seconds);
  }
  return {};
}

Buffer MakeLoop(const LoopRecipe& recipe) {
  switch (recipe.voice) {
    case LoopVoice::Ticking: return TickingLoop(recipe.seconds);
    case LoopVoice::Water: return WaterLoop(recipe.seconds);
    case LoopVoice::Fire: return FireLoop(recipe.seconds);
    case LoopVoice::Wind: return WindLoop(recipe.seconds);
    case LoopVoice::Wings: return WingsLoop(recipe.seconds);
    case LoopVoice::Hiss: return HissLoop(recipe.seconds);
  }
  return {};
}

// A soft echo that wraps around the loop, so the loop point stays seamless.
void CircularEcho(Buffer& loop, float seconds, float feedback) {
  size_t delay = static_cast<size_t>(seconds * kRate);
  if (delay == 0 || delay >= loop.size()) return;
  Buffer dry = loop;
  for (int pass = 0; pass < 4; ++pass)
    for (size_t i = 0; i < loop.size(); ++i)
      loop[i] = dry[i] + feedback * loop[(i + loop.size() - delay) % loop.size()];
}

Buffer MakeTune(const TuneRecipe& recipe) {
  std::vector<std::string> chords = Tokens(recipe.chords);
  std::vector<std::string> melody = Tokens(recipe.melody);
  float slot = 30.0f / recipe.bpm;  // an eighth note
  size_t slotSamples = static_cast<size_t>(slot * kRate);
  size_t barSamples = slotSamples * 8;
  Buffer loop(barSamples * chords.size());

  for (size_t bar = 0; bar < chords.size(); ++bar) {
    Chord chord = ParseChord(chords[bar]);
    int third = chord.minor ? 3 : 4;
    size_t start = bar * barSamples;
    float barSeconds = slot * 8;
    // Pad: the triad held over the bar, overlapping into the next.
    for (int interval : {0, third, 7})
      AddAt(loop, start, Pad(MidiToHz(chord.root + interval), barSeconds * 1.35f), true);
    // Bass: the root an octave down, struck softly.
    Buffer bass = Bell(MidiToHz(chord.root - 12), barSeconds, {1.0f, 2.0f}, 1.2f);
    for (float& s : bass) s *= 0.8f;
    AddAt(loop, start, bass, true);
    // Harp: chord tones rising in eighths.
    const int harp[] = {0, 7, 12, third + 12, 19, 12, 7, third + 12};
    for (int i = 0; i < 8; ++i) {
      Buffer pluck = Bell(MidiToHz(chord.root + 12 + harp[i]), 1.2f, {1.0f, 2.0f, 3.0f}, 0.4f);
      for (float& s : pluck) s *= 0.18f;
      AddAt(loop, start + static_cast<size_t>(i) * slotSamples, pluck, true);
    }
  }

  // Melody: each note lasts as long as its holds, with a soft bell-flute tone.
  for (size_t i = 0; i < melody.size(); ++i) {
    int midi = ParseNote(melody[i]);
    if (midi < 0) continue;
    size_t length = 1;
    while (i + length < melody.size() && melody[i + length] == "-") ++length;
    float seconds = slot * static_cast<float>(length) + 0.6f;
    Buffer note = Bell(MidiToHz(midi), seconds, {1.0f, 2.0f}, 0.5f + 0.25f * length);
    Buffer body = Pad(MidiToHz(midi), seconds);
    for (size_t s = 0; s < note.size(); ++s) note[s] = 0.55f * note[s] + 0.35f * body[s];
    AddAt(loop, (i * slotSamples) % loop.size(), note, true);
  }
  CircularEcho(loop, slot * 3.0f, 0.3f);
  return loop;
}

// ---- output -------------------------------------------------------------------------------

void Normalise(Buffer& sound, float level) {
  float peak = 0.0f;
  for (float s : sound) peak = std::max(peak, std::fabs(s));
  if (peak <= 0.0f) return;
  for (float& s : sound) s *= level / peak;
}

// Effects start at once and end in silence: a few milliseconds of fade at the very end only.
void FadeTail(Buffer& sound) {
  size_t fade = std::min<size_t>(sound.size(), kRate / 100);
  for (size_t i = 0; i < fade; ++i)
    sound[sound.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// The CRC of an Ogg page (polynomial 0x04C11DB7, no reflection, initial 0).
uint32_t OggCrc(const unsigned char* data, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The encoder numbers its stream at random; every page gets a serial made from the file's
// name instead (and its CRC again), so that two builds write the same bytes.
bool FixOggSerial(const std::string& path, const std::string& name) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<unsigned char> data;
  unsigned char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) data.insert(data.end(), chunk, chunk + n);
  std::fclose(file);
  uint32_t serial = 2166136261u;
  for (char c : name) serial = (serial ^ static_cast<unsigned char>(c)) * 16777619u;
  for (size_t at = 0; at + 27 <= data.size();) {
    if (std::memcmp(&data[at], "OggS", 4) != 0) return false;
    const size_t segments = data[at + 26];
    if (at + 27 + segments > data.size()) return false;
    size_t size = 27 + segments;
    for (size_t s = 0; s < segments; ++s) size += data[at + 27 + s];
    if (at + size > data.size()) return false;
    for (int b = 0; b < 4; ++b) {
      data[at + 14 + b] = static_cast<unsigned char>(serial >> (8 * b));
      data[at + 22 + b] = 0;
    }
    const uint32_t crc = OggCrc(&data[at], size);
    for (int b = 0; b < 4; ++b) data[at + 22 + b] = static_cast<unsigned char>(crc >> (8 * b));
    at += size;
  }
  file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written;
}

bool WriteOgg(const std::string& path, const Buffer& sound) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  double quality = 0.3;
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  sf_count_t written = sf_writef_float(file, sound.data(), static_cast<sf_count_t>(sound.size()));
  sf_close(file);
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return written == static_cast<sf_count_t>(sound.size()) && FixOggSerial(path, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <game folder>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::string folder = std::string(argv[1]) + "/sound";
  mkdir(argv[1], 0755);
  mkdir(folder.c_str(), 0755);
  bool ok = true;
  for (const EffectRecipe& recipe : kEffects) {
    Buffer sound = MakeEffect(recipe);
    Normalise(sound, recipe.level);
    FadeTail(sound);
    ok = WriteOgg(folder + "/" + recipe.name + ".ogg", sound) && ok;
  }
  for (const TuneRecipe& recipe : kTunes) {
    Buffer sound = MakeTune(recipe);
    Normalise(sound, recipe.level);
    ok = WriteOgg(folder + "/" + recipe.name + ".ogg", sound) && ok;
  }
  for (const LoopRecipe& recipe : kLoops) {
    Buffer sound = MakeLoop(recipe);
    Normalise(sound, recipe.level);
    ok = WriteOgg(folder + "/" + recipe.name + ".ogg", sound) && ok;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soundgen: %zu sounds in %.1f s\n",
              std::size(kEffects) + std::size(kTunes) + std::size(kLoops), seconds);
  return ok ? 0 : 1;
}
