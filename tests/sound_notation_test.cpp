// The tune notation, pitches and the lengths of notes and tones.
#include <gtest/gtest.h>

#include <vector>

#include "console/program_error.h"
#include "console/sound/pitch.h"
#include "console/sound/sound_lengths.h"
#include "console/sound/tune_reader.h"

namespace zel {
namespace {

// The state is the caller's and is changed in place, so successive calls behave like successive
// tunes in one program run. If readTune throws, the parts collected so far are lost with this
// local vector.
std::vector<NotePart> read(std::string_view text, MusicState& state) {
    std::vector<NotePart> parts;
    readTune(text, state, [&](NotePart p) { parts.push_back(p); });
    return parts;
}

// Starts from a default MusicState, so nothing carries over between calls.
std::vector<NotePart> read(std::string_view text) {
    MusicState state;
    return read(text, state);
}

TEST(SoundPitch, SemitonesAndNoteNumbers) {
    struct Case {
        const char* tune;
        int hz;
    };
    // N counts semitones from 1 at O0C, which makes it 12 x octave + semitone + 1: O2A is 24 + 9 +
    // 1 = N34, and O6B is N84, the top of the range. The O3 before N70 has no effect on its pitch.
    const Case cases[] = {
        {"O6C", 4186},  {"O6B", 7902},  {"O5C#", 2218}, {"O5D-", 2218}, {"O5C+", 2218},
        {"O5G#", 3323}, {"O5A#", 3730}, {"O5E-", 2489}, {"O0C", 65},    {"O2A", 440},
        {"N34", 440},   {"N70", 3520},  {"N1", 65},     {"N84", 7902},  {"O3N70", 3520},
    };
    for (const Case& c : cases) {
        // Legato leaves no silence after the note, so each case yields exactly one part.
        const auto parts = read(std::string("ML") + c.tune);
        ASSERT_EQ(parts.size(), 1u) << c.tune;
        EXPECT_EQ(parts[0].frequency, c.hz) << c.tune;
    }
}

TEST(SoundPitch, TheTimerSoundsTheDivisorsFrequency) {
    // The divisor is the timer's input clock of about 1,193,180 Hz divided by the pitch, with the
    // fraction dropped. For 3520 Hz that is 338.97, cut to 338, which sounds about 10 Hz higher
    // than asked.
    EXPECT_EQ(speakerDivisor(3520), 338);
    EXPECT_NEAR(soundingHz(speakerDivisor(3520)), 3530.1, 0.05);
    EXPECT_EQ(speakerDivisor(90), 13257);
    EXPECT_EQ(speakerDivisor(37), 32248);
    EXPECT_EQ(speakerDivisor(32767), 36);
}

TEST(SoundLengths, NotesByTempoLengthAndArticulation) {
    struct Case {
        const char* tune;
        int toneTicks;
        int silenceTicks;  // 0: no silence queued
    };
    // A quarter note at tempo 120 lasts 300 ticks. Normal splits it into 7/8 and 1/8, 262.5 and
    // 37.5, and both halves are dropped, so the parts add up to 299. On very short notes the
    // silence can shrink to 0 and is then left out.
    const Case cases[] = {
        {"MLT255L64C", 7, 0},  {"MNT255L64C", 6, 0},    {"MST255L64C", 4, 1},   {"MNT200L64C", 9, 0},
        {"MLT200L64C", 10, 0}, {"MLT120L4C", 300, 0},   {"MNT120L4C", 262, 37}, {"MST120L4C", 225, 75},
        {"MLT32L1C", 4500, 0}, {"MNT32L1C", 3937, 562},
    };
    for (const Case& c : cases) {
        const auto parts = read(c.tune);
        ASSERT_EQ(parts.size(), c.silenceTicks ? 2u : 1u) << c.tune;
        EXPECT_EQ(parts[0].ticks, c.toneTicks) << c.tune;
        if (c.silenceTicks) {
            EXPECT_EQ(parts[1], (NotePart{0, c.silenceTicks})) << c.tune;
        }
    }
}

TEST(SoundLengths, TonesInClockTicks) {
    struct Case {
        double clockTicks;
        int soundTicks;
    };
    // Each result is 22 ticks per clock tick, rounded half to even, plus half of that with the
    // fraction dropped: 0.25 gives 6 + 3 = 9, and 0.5 gives 11 + 5 = 16.
    const Case cases[] = {
        {1, 33},       {20, 660},      {3, 99}, {0.5, 16}, {0.25, 9},  // 5.5 rounds to the even 6
        {0.75, 24},                                                    // 16.5 rounds to the even 16
        {0.01, 1},                                                     // never shorter than one sound tick
        {2000, 65535}, {65535, 65535},
    };
    for (const Case& c : cases) EXPECT_EQ(toneSoundTicks(c.clockTicks), c.soundTicks) << c.clockTicks;
}

TEST(SoundNotation, TheResetTuneSetsItsStateForTheRestOfTheRun) {
    MusicState state;
    EXPECT_EQ(read("L64T200N70", state), (std::vector<NotePart>{{3520, 9}}));

    const auto parts = read("MBT255MLL64O5CC#DD#EFF#GG#AA#B", state);
    const int hz[] = {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951};
    ASSERT_EQ(parts.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(parts[i], (NotePart{hz[i], 7})) << i;
    EXPECT_EQ(state, (MusicState{255, 64, 5, Articulation::Legato, PlayMode::Background}));

    // The same tune gave 9 ticks above. It sets no articulation, so the ML of the reset tune still
    // holds and the note fills its whole length.
    EXPECT_EQ(read("L64T200N70", state), (std::vector<NotePart>{{3520, 10}}));
    EXPECT_EQ(state.octave, 5);  // N does not change the octave
}

TEST(SoundNotation, SmallLettersBlanksTabsAndFiveDigitNumbers) {
    MusicState a, b;
    // Blanks and tabs may stand even between a letter and its number or its sharp or flat sign.
    // Comparing the two states as well shows that the settings were read alike, not just the
    // notes.
    EXPECT_EQ(read("mb t 255\tml l 64 o5 c c #d e -", a), read("MBT255MLL64O5CC#DE-", b));
    EXPECT_EQ(a, b);
    MusicState c;
    read("T00120", c);
    EXPECT_EQ(c.tempo, 120);
    EXPECT_TRUE(read("").empty());
}

TEST(SoundNotation, BadNotationIsIllegalFunctionCall) {
    // Many entries sit one step outside a range: tempo 32 to 255, length 1 to 64, octave 0 to 6,
    // note number 1 to 84. E#, B#, C- and F- name no black key, six digits are one too many, and a
    // newline does not count as a blank.
    const char* bad[] = {
        "X",   "P4", "C4", "C.", "<",  ">",  "T", "T31", "T256", "L0",      "L65", "O7",  "N0",
        "N85", "E#", "B#", "C-", "F-", "B+", "M", "MX",  "TL4",  "T000120", "O",   "C\n", "1",
    };
    for (const char* text : bad) {
        try {
            read(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.code(), kIllegalFunctionCall) << text;
            EXPECT_STREQ(e.what(), "Illegal function call") << text;
        }
    }
}

TEST(SoundNotation, NotesBeforeAFaultAreKept) {
    MusicState state;
    std::vector<NotePart> parts;
    // readTune is called directly because the read() helper would lose its list when the exception
    // passes through. C and D reached the sink before the X was read, and neither they nor the
    // tempo are undone.
    EXPECT_THROW(readTune("MLL64T255CDX", state, [&](NotePart p) { parts.push_back(p); }), ProgramError);
    EXPECT_EQ(parts.size(), 2u);
    EXPECT_EQ(state.tempo, 255);
}

}  // namespace
}  // namespace zel
