// The sound generator: synthesises the game's sound effects and music loops into
// <game folder>/sound/ as mono OGG Vorbis files. Every sound is one line of a table below;
// the voices are soft sines, bells and filtered noise, kept well below full scale.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// ---- effects and music ----------------------------------------------------------------------

enum class Voice { Tick, Blip, Bell, Whoosh, Arpeggio };

struct EffectRecipe {
  const char* name;
  Voice voice;
  float hz;
  float seconds;
  float level;        // peak level, 0..1
  const char* notes;  // Arpeggio only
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
  return written == static_cast<sf_count_t>(sound.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <game folder>\n");
    return 2;
  }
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
  return ok ? 0 : 1;
}
