// "MidiSong": our own sixteen-bar tune in D minor for flute, nylon guitar
// and bass, written as a type-1 standard MIDI file (480 ticks a quarter).
#include "GenCommon.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Time is counted in ticks: an eighth is 480 / 2 = 240 and a bar 8 * 240 = 1920. Changing Ppq
// rescales the notes and the header's division together.
constexpr int Ppq = 480;
constexpr int Eighth = Ppq / 2;
constexpr int Bar = 8 * Eighth;

// The tick is absolute, counted from the start of the song; Encode turns it into the gap since the
// event before.
struct Event {
    int tick;
    int order; // note-offs before note-ons at the same tick
    QByteArray bytes;
};

class Track {
public:
    // The note-off comes 10 ticks early, so a repeated pitch is struck anew: an eighth at tick 0
    // sounds from 0 to 230. The length must be above 10, or the note-off would sort ahead of its
    // own note-on.
    void Note(int channel, int note, int start, int length, int velocity) {
        events_.push_back({start, 1, Bytes({0x90 | channel, note, velocity})});
        events_.push_back({start + length - 10, 0, Bytes({0x80 | channel, note, 0})});
    }
    // Order -1 puts set-up events ahead of the notes at the same tick, so the instrument is chosen
    // before the first note sounds.
    void Raw(int tick, std::initializer_list<int> b) { events_.push_back({tick, -1, Bytes(b)}); }
    QByteArray Encode() {
        // Notes are added in any handy order, but the file stores gaps, which must not be
        // negative, hence the sort. It is stable so that Raw events at one tick keep the order
        // they were added in.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        QByteArray body;
        int last = 0;
        for (const Event& e : events_) {
            VarLen(body, e.tick - last);
            last = e.tick;
            body += e.bytes;
        }
        // The end mark needs a gap of its own too; an eighth leaves the last note a little time to
        // ring out.
        VarLen(body, Eighth);
        body += Bytes({0xFF, 0x2F, 0x00}); // end of track
        QByteArray t("MTrk");
        Be32(t, uint32_t(body.size()));
        return t + body;
    }
    static void Be32(QByteArray& b, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            b.append(char((v >> s) & 0xFF));
    }

private:
    static QByteArray Bytes(std::initializer_list<int> b) {
        QByteArray o;
        for (int v : b)
            o.append(char(v));
        return o;
    }
    // Writes seven bits a byte, highest group first, with the top bit set on all but the last
    // byte. The loop finds the lowest group first, so buf is emptied backwards: 480 = 3 * 128 + 96
    // gives 0x83 0x60. The value must not be negative; five bytes hold any other int.
    static void VarLen(QByteArray& b, int v) {
        char buf[5];
        int n = 0;
        buf[n++] = char(v & 0x7F);
        while ((v >>= 7) > 0)
            buf[n++] = char((v & 0x7F) | 0x80);
        while (n > 0)
            b.append(buf[--n]);
    }
    std::vector<Event> events_;
};

// Note names with octave ("A4", "C#5", "Bb5"); "r" is a rest.
int Midi(const std::string& n) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
    // Octave 4 holds middle C at 60: "A4" is 9 + 12 * 5 = 69 and "Bb5" is 11 - 1 + 12 * 6 = 82. An
    // unknown letter, "r" included, makes at() throw, so callers must sort out rests first.
    int v = base.at(n[0]);
    size_t i = 1;
    if (n[i] == '#')
        v += 1, ++i;
    else if (n[i] == 'b')
        v -= 1, ++i;
    return v + 12 * (std::stoi(n.substr(i)) + 1);
}

// Melody and chords are laid out separately against the same tick count, each part into its own
// Track, and the tracks are encoded only when the notes are complete.
void Make() {
    // Melody: note and length in eighths, eight eighths a bar.
    const std::vector<std::pair<std::string, int>> melody = {
        {"A4", 2},  {"D5", 2},  {"F5", 2},  {"E5", 1},  {"D5", 1},  // Dm
        {"G5", 3},  {"F5", 1},  {"E5", 2},  {"D5", 2},              // Gm
        {"E5", 2},  {"C5", 2},  {"G4", 2},  {"C5", 2},              // C
        {"F5", 4},  {"A5", 2},  {"G5", 1},  {"F5", 1},              // F
        {"D5", 2},  {"F5", 2},  {"Bb5", 3}, {"A5", 1},              // Bb
        {"G5", 2},  {"F5", 1},  {"E5", 1},  {"D5", 2},  {"G5", 2},  // Gm
        {"E5", 3},  {"C#5", 1}, {"A4", 2},  {"C#5", 2},             // A
        {"E5", 4},  {"C#5", 2}, {"A4", 2},                          // A7
        {"D5", 2},  {"F5", 2},  {"A5", 2},  {"G5", 1},  {"F5", 1},  // Dm
        {"Bb5", 3}, {"A5", 1},  {"G5", 2},  {"F5", 2},              // Gm
        {"E5", 2},  {"G5", 2},  {"E5", 2},  {"C5", 2},              // C
        {"F5", 3},  {"E5", 1},  {"F5", 2},  {"A5", 2},              // F
        {"Bb5", 2}, {"A5", 2},  {"G5", 2},  {"F5", 2},              // Bb
        {"G5", 2},  {"Bb5", 2}, {"D5", 2},  {"G5", 2},              // Gm
        {"A5", 3},  {"G5", 1},  {"F5", 1},  {"E5", 1},  {"C#5", 2}, // A
        {"D5", 6},  {"r", 2},                                       // Dm
    };
    // Chords: bass root, then the three notes the guitar picks.
    struct Chord {
        const char* bass;
        const char* fifth;
        const char* notes[3];
    };
    const std::vector<Chord> chords = {
        {"D2", "A2", {"D3", "F3", "A3"}},   {"G2", "D3", {"G3", "Bb3", "D4"}},
        {"C3", "G2", {"C3", "E3", "G3"}},   {"F2", "C3", {"F3", "A3", "C4"}},
        {"Bb2", "F2", {"Bb2", "D3", "F3"}}, {"G2", "D3", {"G3", "Bb3", "D4"}},
        {"A2", "E2", {"A2", "C#3", "E3"}},  {"A2", "E2", {"G3", "C#3", "E3"}},
        {"D2", "A2", {"D3", "F3", "A3"}},   {"G2", "D3", {"G3", "Bb3", "D4"}},
        {"C3", "G2", {"C3", "E3", "G3"}},   {"F2", "C3", {"F3", "A3", "C4"}},
        {"Bb2", "F2", {"Bb2", "D3", "F3"}}, {"G2", "D3", {"G3", "Bb3", "D4"}},
        {"A2", "E2", {"A2", "C#3", "E3"}},  {"D2", "A2", {"D3", "F3", "A3"}},
    };

    Track conductor;
    conductor.Raw(0, {0xFF, 0x51, 0x03, 0x09, 0x89, 0x68});       // 625000 us a quarter: 96 bpm
    conductor.Raw(0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}); // 4/4

    Track flute, guitar, bass;
    flute.Raw(0, {0xC0, 73}); // flute
    flute.Raw(0, {0xB0, 7, 100});
    guitar.Raw(0, {0xC1, 24}); // nylon guitar
    guitar.Raw(0, {0xB1, 7, 80});
    guitar.Raw(0, {0xB1, 10, 40});
    bass.Raw(0, {0xC2, 32}); // acoustic bass
    bass.Raw(0, {0xB2, 7, 95});

    int t = 0;
    for (auto& [note, len] : melody) {
        // A rest adds no event; it only moves the time on.
        if (note != "r") flute.Note(0, Midi(note), t, len * Eighth, 92);
        t += len * Eighth;
    }
    // The parts are tied together by nothing but their length: sixteen chords need a melody of 16
    // * 1920 = 30720 ticks.
    if (t != int(chords.size()) * Bar) Gen::Fail("melody and chords differ in length");

    // Indexes into Chord::notes, one for each eighth of the bar.
    const int pattern[8] = {0, 2, 1, 2, 0, 2, 1, 2};
    for (size_t b = 0; b < chords.size(); ++b) {
        const Chord& c = chords[b];
        const int start = int(b) * Bar;
        const bool last = b + 1 == chords.size();
        bass.Note(2, Midi(c.bass), start, last ? Bar : 4 * Eighth, 96);
        if (!last) bass.Note(2, Midi(c.fifth), start + 4 * Eighth, 4 * Eighth, 84);
        for (int e = 0; e < 8; ++e) {
            if (last && e > 0) break;
            // The fifth eighth repeats the first chord note an octave up, so D3 (50) returns as D4
            // (62).
            const int note = Midi(c.notes[pattern[e]]) + (e == 4 ? 12 : 0);
            guitar.Note(1, note, start + e * Eighth, last ? Bar : Eighth, e % 4 == 0 ? 70 : 56);
        }
        if (last) {
            // The last bar is not picked: the loop above stopped after the first note, and the
            // other two join it here as one held chord.
            for (int k = 1; k < 3; ++k)
                guitar.Note(1, Midi(c.notes[k]), start, Bar, 60);
        }
    }

    QByteArray midi("MThd");
    Track::Be32(midi, 6);
    // Three 16-bit numbers, high byte first. The division 480 becomes 1 and 224, and the track
    // count must match the tracks joined below.
    for (int v : {0, 1, 0, 4, Ppq >> 8, Ppq & 0xFF})
        midi.append(char(v)); // type 1, 4 tracks
    midi += conductor.Encode() + flute.Encode() + guitar.Encode() + bass.Encode();
    Gen::SaveBytes(midi, "MidiSong.mid");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
