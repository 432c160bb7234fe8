/*
 * Reads a tune as a run of one-letter commands and hands each note out as soon as it is read.
 * Settings go straight into the caller's MusicState, so they hold for later notes and for the next
 * tune read with the same state. A mistake throws ProgramError on the spot; the settings and notes
 * before it have already taken effect.
 */
#include "console/sound/tune_reader.h"

#include "console/program_error.h"
#include "console/sound/pitch.h"
#include "console/sound/sound_lengths.h"

namespace zel {
namespace {

[[noreturn]] void illegal() { throw ProgramError(kIllegalFunctionCall); }

class Reader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit Reader(std::string_view text) : text_(text) {}

    // The next character after blanks and tabs, as a capital; 0 at the end.
    char peek() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        if (pos_ == text_.size()) return 0;
        const char c = text_[pos_];
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    char next() {
        const char c = peek();
        if (c != 0) ++pos_;
        return c;
    }
    // Blanks may come before the digits but not between them: "T 120" gives 120, while "T1 20"
    // gives 1, which is out of range.
    int number(int low, int high) {
        peek();
        int value = 0;
        int digits = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // At most five digits, leading zeros included, which keeps value well within int.
            if (++digits > 5) illegal();
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (digits == 0 || value < low || value > high) illegal();
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Semitones of the note letters A .. G.
constexpr int kLetterSemitone[7] = {10, 12, 1, 3, 5, 6, 8};

void playNote(const MusicState& s, int octave, int semitone, const std::function<void(NotePart)>& emit) {
    // At tempo 120, length 4 and normal articulation, 200 units split into 175 and 25, which last
    // 262 and 37 sound ticks.
    const NoteParts parts = noteParts(noteUnits(s.tempo, s.length), s.articulation);
    emit(NotePart{semitoneFrequency(octave, semitone), unitsToSoundTicks(parts.toneUnits)});
    if (parts.silenceUnits > 0) emit(NotePart{0, unitsToSoundTicks(parts.silenceUnits)});
}

void readSetting(Reader& r, MusicState& s) {
    // Takes the letter after M here, so that L and N choose an articulation instead of starting a
    // length or a numbered note.
    switch (r.next()) {
        case 'B': s.mode = PlayMode::Background; break;
        case 'F': s.mode = PlayMode::Foreground; break;
        case 'L': s.articulation = Articulation::Legato; break;
        case 'N': s.articulation = Articulation::Normal; break;
        case 'S': s.articulation = Articulation::Staccato; break;
        default: illegal();
    }
}

int readAccidental(Reader& r, int semitone) {
    // Only peeked at, since a character that is no accidental belongs to the next command.
    const char c = r.peek();
    if (c == '#' || c == '+') {
        r.next();
        if (semitone == 5 || semitone == 12) illegal();  // E#, B#
        return semitone + 1;
    }
    if (c == '-') {
        r.next();
        if (semitone == 1 || semitone == 6) illegal();  // C-, F-
        return semitone - 1;
    }
    return semitone;
}

}  // namespace

void readTune(std::string_view text, MusicState& s, const std::function<void(NotePart)>& emit) {
    Reader r(text);
    for (char c = r.next(); c != 0; c = r.next()) {
        switch (c) {
            case 'M': readSetting(r, s); break;
            case 'T': s.tempo = r.number(32, 255); break;
            case 'L': s.length = r.number(1, 64); break;
            case 'O': s.octave = r.number(0, 6); break;
            case 'N': {
                const int n = r.number(1, 84);
                // Note numbers count semitones from 1: 1 is octave 0, semitone 1; 46 is octave 3,
                // semitone 10; 84 is octave 6, semitone 12.
                playNote(s, (n - 1) / 12, (n - 1) % 12 + 1, emit);
                break;
            }
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G': playNote(s, s.octave, readAccidental(r, kLetterSemitone[c - 'A']), emit); break;
            default: illegal();
        }
    }
}

}  // namespace zel
