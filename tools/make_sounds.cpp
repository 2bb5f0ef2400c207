// Synthesizes every sound of content/sounds: 16-bit mono WAV at 22050 Hz, built from square,
// triangle, sine and noise voices with envelopes and pitch sweeps.
//   make_sounds OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
// Single precision is enough here: phases are wrapped to one cycle, so no large angle reaches the
// sine.
constexpr float kPi = 3.14159265f;

using Buf = std::vector<float>;

// The shape is computed in add() from a phase between 0 and 1, except for Noise, which uses the
// pitch only to decide how long each random value is held.
enum class Wave { Square, Triangle, Sine, Saw, Noise };

// One generator state serves every sound. It must not be 0, since shifts and xors of 0 give 0 for
// ever. The fixed start makes runs repeatable, but adding or reordering noisy sounds changes the
// noise in those made after them.
uint32_t g_seed = 0x9e3779b9u;
// Xorshift step: the low 16 bits are scaled to the range from -1 up to just below 1, so 0 gives -1
// and 32768 gives 0.
float noise() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 17;
    g_seed ^= g_seed << 5;
    return float(g_seed & 0xffff) / 32768.f - 1.f;
}

// Times are in seconds. The release comes after len, so a voice sounds for len + release: the
// defaults give 0.1 + 0.05 = 0.15 s. f0, f1, len and release must be above zero because add()
// divides by them or takes their ratio to a power.
struct Voice {
    Wave wave = Wave::Square;
    float f0 = 440, f1 = 440;  // pitch sweeps exponentially from f0 to f1
    float len = 0.1f;
    float attack = 0.005f, decay = 0.05f, sustain = 0.6f, release = 0.05f;
    float gain = 0.5f;
    // Used by the square wave only: the share of each cycle spent high, so 0.25 is high for a
    // quarter of it.
    float duty = 0.5f;
    float vibrato = 0;  // depth as a fraction of the pitch, at 6 Hz
};

// Adds a voice into `b` starting at time `at` (seconds).
void add(Buf& b, float at, const Voice& v) {
    // Times are cut down to whole samples: a start of 0.5 s becomes sample 11025.
    int start = int(at * kRate), n = int((v.len + v.release) * kRate);
    // The buffer only ever grows and new room is silent, so voices can be added in any order and
    // overlap freely.
    if (int(b.size()) < start + n) b.resize(size_t(start + n), 0.f);
    float phase = 0, held = 0;
    int holdCount = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        // k stops at 1 once len is reached, so the release rings on at f1 instead of sweeping
        // further.
        float k = std::min(t / v.len, 1.f);
        // Equal times give equal pitch ratios: from 100 to 400 Hz, the halfway point is 200 Hz,
        // not 250. A vibrato of 0.03 swings the result between 0.97 and 1.03 of that pitch.
        float f = v.f0 * std::pow(v.f1 / v.f0, k) * (1 + v.vibrato * std::sin(2 * kPi * 6 * t));
        // The phase is accumulated sample by sample so that a changing pitch bends the wave
        // without jumps. At 440 Hz each sample adds about 0.02 of a cycle, or some 50 samples a
        // cycle.
        phase += f / kRate;
        phase -= std::floor(phase);
        float s = 0;
        switch (v.wave) {
            case Wave::Square:
                s = phase < v.duty ? 1.f : -1.f;
                break;
            case Wave::Triangle:
                // Runs from 1 at phase 0 down to -1 at 0.5 and back up to 1.
                s = 4 * std::fabs(phase - 0.5f) - 1;
                break;
            case Wave::Sine:
                s = std::sin(2 * kPi * phase);
                break;
            case Wave::Saw:
                s = 2 * phase - 1;
                break;
            case Wave::Noise:
                // Sample-and-hold noise: the pitch sets how often a new value is drawn.
                if (holdCount-- <= 0) {
                    held = noise();
                    // The count is tested before it is lowered, so a value lasts one sample more
                    // than the quotient: at 4000 Hz the count is 5 and a new value comes every 6
                    // samples. The floor of 1 Hz keeps the divisor away from zero.
                    holdCount = int(kRate / std::max(f, 1.f));
                }
                s = held;
                break;
        }
        // The level climbs to 1 during the attack, falls to sustain during the decay, stays there
        // until len, then drops in a straight line to 0 over the release.
        float env;
        if (t < v.attack)
            env = t / v.attack;
        else if (t < v.attack + v.decay)
            env = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
        else if (t < v.len)
            env = v.sustain;
        else
            env = v.sustain * (1 - (t - v.len) / v.release);
        // Samples are summed without a limit and may pass 1 where voices overlap; write() scales
        // the whole clip afterwards, so gains matter only relative to each other within one sound.
        b[size_t(start + i)] += s * env * v.gain;
    }
}

// A steady pitch needs f0 and f1 equal; callers that retune the returned voice have to set both.
Voice tone(Wave w, float f, float len, float gain = 0.4f) {
    Voice v;
    v.wave = w;
    v.f0 = v.f1 = f;
    v.len = len;
    v.gain = gain;
    return v;
}
Voice sweep(Wave w, float f0, float f1, float len, float gain = 0.4f) {
    Voice v = tone(w, f0, len, gain);
    v.f1 = f1;
    return v;
}

// Twelve semitones double the frequency: 0 is 440 Hz, 12 is 880 Hz and -12 is 220 Hz.
float note(int semitonesFromA4) {
    return 440.f * std::pow(2.f, semitonesFromA4 / 12.f);
}

// Note names relative to A4: C5 = 3, E5 = 7, G5 = 10 and so on.
enum : int {
    // Plain ints, so callers can shift them: E4 - 12 is the same note an octave lower.
    C4 = -9,
    D4 = -7,
    E4 = -5,
    F4 = -4,
    G4 = -2,
    A4 = 0,
    B4 = 2,
    C5 = 3,
    D5 = 5,
    E5 = 7,
    F5 = 8,
    G5 = 10,
    A5 = 12,
    B5 = 14,
    C6 = 15,
    E6 = 19,
    G6 = 22,
    // A rest, not a pitch. melody() and the lead in music() test for it before calling note();
    // chords are not tested, so they must not contain it.
    R = 999
};

// Mixes the notes into b one step apart. Each lasts 0.85 of a step plus a release of 0.3, so it
// rings 0.15 of a step into the next. The line takes the number of notes times step, which callers
// use to place what follows.
void melody(Buf& b, float at, float step, std::initializer_list<int> notes, Wave w, float gain,
            float duty = 0.5f, int octave = 0) {
    float t = at;
    for (int n : notes) {
        if (n != R) {
            Voice v = tone(w, note(n + 12 * octave), step * 0.85f, gain);
            v.duty = duty;
            v.decay = step * 0.5f;
            v.sustain = 0.5f;
            v.release = step * 0.3f;
            add(b, t, v);
        }
        // A rest moves the time on as well, which is what leaves the gap.
        t += step;
    }
}

// Takes its own copy of the buffer because the fade changes it in place.
void write(const std::string& dir, const std::string& name, Buf b) {
    // Normalise so loud and quiet clips end up at a comparable level, with a short fade out.
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    // The loudest sample ends up at 0.8, or 25600 after the conversion below. A silent or empty
    // buffer keeps a scale of 1, avoiding a division by zero.
    float scale = peak > 0 ? 0.8f / peak : 1;
    // 110 samples, about 5 ms, or the whole clip if it is shorter. The last sample is multiplied
    // by 0, so playback does not stop with a click.
    size_t fade = std::min<size_t>(b.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(i) / float(fade);
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = int16_t(std::clamp(b[i] * scale, -1.f, 1.f) * 32000);

    std::string path = dir + "/" + name + ".wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    // The directory is not created here, so a missing one ends up in this branch; the run then
    // goes on with the next sound.
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    // Both helpers write the machine's own byte order. WAV fields are little-endian, so the header
    // and the samples rely on a little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t data = uint32_t(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size of all that follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    u32(36 + data);
    std::fwrite("WAVE", 1, 4, f);
    std::fwrite("fmt ", 1, 4, f);
    // The format chunk's 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample. Changing the sample type or channel count means changing
    // these together.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    std::fclose(f);
}

// A pitched sweep with a burst of falling noise on top; the noise is a fifth shorter, so the
// pitched part is heard last.
Buf hit(float f0, float f1, float noiseGain, float len, Wave w = Wave::Square) {
    Buf b;
    add(b, 0, sweep(w, f0, f1, len, 0.5f));
    Voice n = sweep(Wave::Noise, 4000, 600, len * 0.8f, noiseGain);
    add(b, 0, n);
    return b;
}

// A looping track: the pattern is written once per bar list and the end meets the start.
Buf music(float bpm, const std::vector<std::vector<int>>& chords, const std::vector<int>& lead,
          bool drums, Wave leadWave) {
    Buf b;
    float beat = 60.f / bpm, eighth = beat / 2;
    float t = 0;
    for (const auto& chord : chords) {
        // Bass on the root, arpeggio over the chord, four beats a bar.
        for (int i = 0; i < 4; ++i) {
            // The first note of a chord is taken as its root and played two octaves down: C5
            // becomes about 131 Hz.
            Voice bass = tone(Wave::Triangle, note(chord[0] - 24), beat * 0.9f, 0.45f);
            bass.release = 0.03f;
            add(b, t + i * beat, bass);
        }
        // Eight eighths cycle through the chord, so three notes play as 0 1 2 0 1 2 0 1. A chord
        // must have at least one note.
        for (int i = 0; i < 8; ++i) {
            Voice arp =
                tone(Wave::Square, note(chord[size_t(i % chord.size())]), eighth * 0.7f, 0.08f);
            arp.duty = 0.25f;
            arp.decay = eighth * 0.5f;
            arp.sustain = 0.3f;
            arp.release = 0.02f;
            add(b, t + i * eighth, arp);
        }
        if (drums)
            for (int i = 0; i < 8; ++i) {
                // Low thumps fall on beats one and three, noise bursts on two and four, and a
                // short tick on every eighth.
                if (i % 4 == 0) add(b, t + i * eighth, sweep(Wave::Sine, 150, 45, 0.12f, 0.6f));
                if (i % 4 == 2)
                    add(b, t + i * eighth, sweep(Wave::Noise, 3000, 1500, 0.08f, 0.25f));
                Voice hat = tone(Wave::Noise, 9000, 0.02f, 0.06f);
                hat.release = 0.01f;
                add(b, t + i * eighth, hat);
            }
        // Only the chord list moves t, so it alone sets the length of the loop: four chords at 96
        // bpm give 4 x 4 x 0.625 = 10 s.
        t += 4 * beat;
    }
    // The lead has its own clock from zero, so it is mixed over the bars already laid down.
    float lt = 0;
    for (int n : lead) {
        if (n != R) {
            Voice v = tone(leadWave, note(n), eighth * 1.7f, 0.16f);
            v.duty = 0.5f;
            v.decay = 0.1f;
            v.sustain = 0.7f;
            v.release = 0.05f;
            v.vibrato = 0.006f;
            add(b, lt, v);
        }
        lt += eighth * 2;
    }
    // Fold the tail that rings past the loop point back onto the start, so the loop is seamless.
    size_t loop = size_t(t * kRate);
    // With a 10 s loop, what sounds at 10.5 s is added at 0.5 s. One pass can bring back at most
    // one loop's length.
    for (size_t i = loop; i < b.size(); ++i) b[i - loop] += b[i];
    b.resize(loop);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sounds OUT_DIR\n");
        return 2;
    }
    std::string out = argv[1];
    // The name becomes the file name, and each sound is built and written before the next one
    // starts.
    auto make = [&](const char* name, const std::function<Buf()>& f) { write(out, name, f()); };

    make("click", [] {
        Buf b;
        add(b, 0, sweep(Wave::Square, 1800, 1200, 0.025f, 0.4f));
        return b;
    });
    make("refuse", [] {
        Buf b;
        Voice v = tone(Wave::Square, note(E4 - 12), 0.09f, 0.4f);
        v.duty = 0.3f;
        add(b, 0, v);
        add(b, 0.11f, v);
        return b;
    });
    make("coins", [] {
        Buf b;
        Voice v = tone(Wave::Square, note(B5), 0.06f, 0.3f);
        v.duty = 0.25f;
        add(b, 0, v);
        // add() has already mixed the first note into b, so the same voice can be changed and
        // reused for the second.
        v.f0 = v.f1 = note(E6);
        v.len = 0.22f;
        v.decay = 0.2f;
        v.sustain = 0.2f;
        add(b, 0.06f, v);
        return b;
    });
    make("start", [] {
        Buf b;
        melody(b, 0, 0.08f, {C5, E5, G5, C6}, Wave::Square, 0.3f, 0.25f);
        // Enters as the four steps of 0.08 s end; a change of step or note count has to move this
        // time too. The win, lose and item_won sounds are timed in the same way.
        add(b, 0.32f, tone(Wave::Triangle, note(C6), 0.3f, 0.35f));
        return b;
    });
    make("char_select", [] {
        Buf b;
        add(b, 0, sweep(Wave::Triangle, 300, 1200, 0.18f, 0.4f));
        melody(b, 0.12f, 0.07f, {G5, C6}, Wave::Square, 0.25f, 0.25f);
        return b;
    });
    make("shop", [] {
        Buf b;
        melody(b, 0, 0.09f, {E5, G5, B5, G5, E6}, Wave::Square, 0.25f, 0.125f);
        return b;
    });
    make("item_won", [] {
        Buf b;
        melody(b, 0, 0.1f, {G4, C5, E5, G5, E5, G5}, Wave::Square, 0.25f, 0.25f);
        add(b, 0.6f, tone(Wave::Triangle, note(C6), 0.4f, 0.35f));
        return b;
    });
    make("artifact", [] {
        Buf b;
        for (int i = 0; i < 3; ++i)
            add(b, i * 0.05f, sweep(Wave::Sine, note(E5 + i * 4), note(E6 + i * 4), 0.2f, 0.3f));
        add(b, 0, sweep(Wave::Noise, 8000, 4000, 0.15f, 0.05f));
        return b;
    });
    make("crystal", [] {
        Buf b;
        Voice v = tone(Wave::Sine, note(E6), 0.35f, 0.5f);
        v.decay = 0.3f;
        v.sustain = 0.1f;
        add(b, 0, v);
        // Seven semitones higher, at half the gain and 30 ms later, so it colours the first tone
        // rather than sounding as a second note.
        v.f0 = v.f1 = note(E6 + 7);
        v.gain = 0.25f;
        add(b, 0.03f, v);
        return b;
    });
    make("win", [] {
        Buf b;
        melody(b, 0, 0.12f, {C5, C5, C5, C5, G4, A4, B4, C5}, Wave::Square, 0.3f, 0.5f);
        melody(b, 0, 0.24f, {C4, C4, E4, G4}, Wave::Triangle, 0.4f);
        add(b, 0.96f, tone(Wave::Square, note(E5), 0.6f, 0.25f));
        add(b, 0.96f, tone(Wave::Triangle, note(C4), 0.6f, 0.4f));
        return b;
    });
    make("lose", [] {
        Buf b;
        melody(b, 0, 0.22f, {G4, F4, E4, D4}, Wave::Square, 0.3f, 0.5f);
        add(b, 0.88f, sweep(Wave::Triangle, note(C4), note(C4 - 12), 0.8f, 0.45f));
        return b;
    });
    make("potion_health", [] {
        Buf b;
        for (int i = 0; i < 4; ++i)
            add(b, i * 0.07f, sweep(Wave::Sine, 300 + i * 60, 700 + i * 80, 0.06f, 0.4f));
        add(b, 0.3f, sweep(Wave::Triangle, note(C5), note(C6), 0.25f, 0.3f));
        return b;
    });
    make("potion_mana", [] {
        Buf b;
        for (int i = 0; i < 4; ++i)
            add(b, i * 0.07f, sweep(Wave::Sine, 400 + i * 60, 800 + i * 80, 0.06f, 0.4f));
        add(b, 0.3f, sweep(Wave::Sine, note(E5), note(E6), 0.3f, 0.3f));
        add(b, 0.3f, sweep(Wave::Noise, 9000, 6000, 0.3f, 0.04f));
        return b;
    });
    make("artifact_use", [] {
        Buf b;
        add(b, 0, sweep(Wave::Triangle, 600, 900, 0.15f, 0.4f));
        return b;
    });

    // Spells.
    make("spell_throw", [] {
        Buf b;
        add(b, 0, sweep(Wave::Square, 200, 900, 0.25f, 0.3f));
        add(b, 0, sweep(Wave::Noise, 1500, 5000, 0.3f, 0.15f));
        return b;
    });
    make("spell_fire", [] {
        Buf b;
        add(b, 0, sweep(Wave::Noise, 400, 2500, 0.5f, 0.5f));
        add(b, 0, sweep(Wave::Saw, 90, 160, 0.5f, 0.15f));
        return b;
    });
    make("spell_frost", [] {
        Buf b;
        for (int i = 0; i < 5; ++i)
            add(b, i * 0.05f, tone(Wave::Sine, note(E6 + (i % 3) * 5), 0.12f, 0.2f));
        add(b, 0, sweep(Wave::Noise, 8000, 9000, 0.35f, 0.06f));
        return b;
    });
    make("spell_arrow", [] {
        Buf b;
        add(b, 0, sweep(Wave::Noise, 6000, 2000, 0.18f, 0.3f));
        add(b, 0, sweep(Wave::Triangle, 900, 500, 0.06f, 0.2f));
        return b;
    });
    make("spell_lightning", [] {
        Buf b;
        Voice v = sweep(Wave::Noise, 9000, 800, 0.4f, 0.6f);
        v.decay = 0.3f;
        v.sustain = 0.2f;
        add(b, 0, v);
        add(b, 0, sweep(Wave::Square, 1200, 60, 0.3f, 0.2f));
        return b;
    });
    make("spell_physical", [] {
        Buf b;
        add(b, 0, sweep(Wave::Noise, 2000, 7000, 0.12f, 0.3f));
        Buf h = hit(180, 60, 0.3f, 0.12f);
        size_t at = size_t(0.1f * kRate);
        // hit() returns a buffer that starts at zero, so it is mixed in by hand 0.1 s later. The
        // room must be made first, and the maximum keeps the noise already in b from being cut
        // off.
        b.resize(std::max(b.size(), at + h.size()), 0.f);
        for (size_t i = 0; i < h.size(); ++i) b[at + i] += h[i];
        return b;
    });
    make("spell_shield", [] {
        Buf b;
        Voice v = sweep(Wave::Triangle, 220, 440, 0.5f, 0.35f);
        v.vibrato = 0.03f;
        add(b, 0, v);
        add(b, 0.05f, sweep(Wave::Sine, 660, 880, 0.45f, 0.2f));
        return b;
    });
    make("spell_heal", [] {
        Buf b;
        melody(b, 0, 0.07f, {C5, E5, G5, C6, E6}, Wave::Sine, 0.3f);
        add(b, 0, sweep(Wave::Noise, 9000, 9000, 0.4f, 0.03f));
        return b;
    });
    make("explosion", [] {
        Buf b;
        Voice v = sweep(Wave::Noise, 1200, 100, 0.45f, 0.7f);
        v.decay = 0.2f;
        v.sustain = 0.4f;
        v.release = 0.15f;
        add(b, 0, v);
        add(b, 0, sweep(Wave::Sine, 120, 40, 0.3f, 0.5f));
        return b;
    });

    // What an enemy sounds like when it is hit.
    make("hit_slime", [] {
        Buf b;
        add(b, 0, sweep(Wave::Sine, 500, 150, 0.15f, 0.5f));
        add(b, 0.02f, sweep(Wave::Sine, 300, 600, 0.08f, 0.3f));
        return b;
    });
    make("hit_beast", [] {
        // Later voices can be mixed straight into the buffer hit() returns.
        Buf b = hit(500, 200, 0.2f, 0.16f, Wave::Saw);
        add(b, 0, sweep(Wave::Square, 800, 400, 0.1f, 0.15f));
        return b;
    });
    make("hit_monster", [] { return hit(260, 110, 0.3f, 0.18f); });
    make("hit_bone", [] {
        Buf b;
        for (int i = 0; i < 3; ++i) add(b, i * 0.035f, sweep(Wave::Noise, 5000, 3000, 0.03f, 0.5f));
        add(b, 0, sweep(Wave::Triangle, 900, 600, 0.06f, 0.2f));
        return b;
    });
    make("hit_ghost", [] {
        Buf b;
        Voice v = sweep(Wave::Sine, 700, 350, 0.35f, 0.4f);
        v.vibrato = 0.05f;
        add(b, 0, v);
        return b;
    });
    make("hit_stone", [] { return hit(120, 60, 0.45f, 0.2f, Wave::Triangle); });
    make("hit_boss", [] {
        Buf b = hit(160, 50, 0.4f, 0.3f, Wave::Saw);
        add(b, 0, sweep(Wave::Square, 90, 40, 0.3f, 0.3f));
        return b;
    });

    // Music: a calm loop for the menu and a driving one for battles.
    make("music_menu", [] {
        return music(96, {{C5, E5, G5}, {A4, C5, E5}, {F4, A4, C5}, {G4, B4, D5}},
                     {E5, R,  G5, E5, D5, C5, D5, E5, C5, R,  E5, C5, A4, R,  C5, R,
                      A4, C5, F5, E5, D5, C5, A4, R,  B4, D5, G5, F5, E5, D5, B4, R},
                     false, Wave::Triangle);
    });
    make("music_battle", [] {
        return music(
            140,
            {{A4, C5, E5},
             {A4, C5, E5},
             {F4, A4, C5},
             {G4, B4, D5},
             {A4, C5, E5},
             {A4, C5, E5},
             {D4, F4, A4},
             {E4, G4, B4}},
            {A5, R,  E5, A5, G5, E5, D5, E5, C5, R, A4, C5, E5, R,  D5, C5, F5, R,  C5, F5, E5, C5,
             A4, C5, D5, R,  G5, F5, E5, D5, B4, R, A5, R,  E5, A5, G5, E5, D5, E5, C5, R,  A4, C5,
             E5, R,  D5, C5, D5, F5, A5, F5, D5, R, F5, R,  E5, G5, B5, G5, E5, R,  B4, R},
            true, Wave::Square);
    });
    return 0;
}
