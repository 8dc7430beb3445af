// The spoken card names of "QivCVoice3.dll": "<suit><rank>Voice<language>"
// (for example "Pi5AVoiceDeu", the ace of spades in German), spoken by
// espeak-ng, trimmed of silence and levelled.
#include "GenCommon.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Both tables share their index order with the suits and ranks of every Language entry: suit 3
// with rank 7 is "Pi5A" here and "ace of spades" in English. Reordering one side alone would put
// the wrong words under a name.
const char* const SuitParts[4] = {"Bu", "Ch", "Kr", "Pi"}; // diamonds, hearts, clubs, spades
const char* const RankParts[8] = {"07", "08", "09", "10", "2J", "3Q", "4K", "5A"};

struct Language {
    const char* part;  // of the resource name
    const char* voice; // espeak-ng
    const char* suits[4];
    const char* ranks[8];
    // How suit and rank make a card's name.
    QString (*say)(const Language&, int suit, int rank);
};

QString U(const char* s) {
    return QString::fromUtf8(s);
}

QString RankOfSuit(const Language& l, int s, int r, const char* joint) {
    return U(l.ranks[r]) + U(joint) + U(l.suits[s]);
}

// Czech: the suit is an adjective that agrees with the rank's gender.
QString Czech(const Language& l, int s, int r) {
    // Indexed by rank: "á" for the feminine ranks, "ý" for kluk and král, "é" for the neuter eso.
    // Suit 3 with rank 7 gives "pikov" + "é" + " eso", that is "pikové eso".
    static const char* const endings[8] = {"á", "á", "á", "á", "ý", "á", "ý", "é"};
    return U(l.suits[s]) + U(endings[r]) + ' ' + U(l.ranks[r]);
}

// The count of 10 is repeated in the worker's loop and in the thread limit in Make; a new language
// needs all three changed.
const Language Languages[10] = {
    {"Eng",
     "en",
     {"diamonds", "hearts", "clubs", "spades"},
     {"seven", "eight", "nine", "ten", "jack", "queen", "king", "ace"},
     [](const Language& l, int s, int r) { return RankOfSuit(l, s, r, " of "); }},
    {"Rus",
     "ru",
     {"бубен", "червей", "треф", "пик"},
     {"семёрка", "восьмёрка", "девятка", "десятка", "валет", "дама", "король", "туз"},
     [](const Language& l, int s, int r) { return RankOfSuit(l, s, r, " "); }},
    {"Deu",
     "de",
     {"Karo", "Herz", "Kreuz", "Pik"},
     {"Sieben", "Acht", "Neun", "Zehn", "Bube", "Dame", "König", "Ass"},
     [](const Language& l, int s, int r) { return U(l.suits[s]) + ' ' + U(l.ranks[r]); }},
    {"Fra",
     "fr",
     {"carreau", "cœur", "trèfle", "pique"},
     {"sept", "huit", "neuf", "dix", "valet", "dame", "roi", "as"},
     [](const Language& l, int s, int r) { return RankOfSuit(l, s, r, " de "); }},
    {"Spa",
     "es",
     {"diamantes", "corazones", "tréboles", "picas"},
     {"siete", "ocho", "nueve", "diez", "jota", "reina", "rey", "as"},
     [](const Language& l, int s, int r) { return RankOfSuit(l, s, r, " de "); }},
    {"Chi",
     "cmn",
     {"方块", "红桃", "梅花", "黑桃"},
     {"七", "八", "九", "十", "杰克", "皇后", "国王", "尖"},
     [](const Language& l, int s, int r) { return U(l.suits[s]) + U(l.ranks[r]); }},
    {"Ita",
     "it",
     {"quadri", "cuori", "fiori", "picche"},
     {"sette", "otto", "nove", "dieci", "fante", "donna", "re", "asso"},
     [](const Language& l, int s, int r) { return RankOfSuit(l, s, r, " di "); }},
    {"Cze",
     "cs",
     {"károv", "srdcov", "křížov", "pikov"},
     {"sedmička", "osmička", "devítka", "desítka", "kluk", "dáma", "král", "eso"},
     Czech},
    {"Jap",
     "ja",
     {"ダイヤ", "ハート", "クラブ", "スペード"},
     {"なな", "はち", "きゅう", "じゅう", "ジャック", "クイーン", "キング", "エース"},
     [](const Language& l, int s, int r) { return U(l.suits[s]) + U("の") + U(l.ranks[r]); }},
    {"Kor",
     "ko",
     {"다이아몬드", "하트", "클로버", "스페이드"},
     {"칠", "팔", "구", "십", "잭", "퀸", "킹", "에이스"},
     [](const Language& l, int s, int r) { return U(l.suits[s]) + ' ' + U(l.ranks[r]); }},
};

struct Job {
    QString name, voice, text;
};

// Runs espeak-ng on a text file into a WAV file; returns the error or "".
QString Speak(const QString& voice, const QString& text, bool ssml, const QString& txt,
              const QString& wav) {
    QFile t(txt);
    if (!t.open(QIODevice::WriteOnly) || t.write(text.toUtf8()) < 0) return "cannot write " + txt;
    // Closing flushes the text to the file before the separate espeak-ng process opens it.
    t.close();
    // The speed is 150 words a minute, and "-b 1" declares the input as UTF-8, matching toUtf8
    // above.
    QStringList args = {"-v", voice, "-s", "150", "-b", "1", "-w", wav, "-f", txt};
    // With "-m" espeak-ng interprets the markup, which the break tags need; single names are plain
    // text and go without it.
    if (ssml) args.prepend("-m");
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), args);
    // This wait also fails when the program could not be started, so a missing espeak-ng is
    // reported here through errorString.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "espeak-ng failed for " + wav + ": " +
               QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
    return {};
}

uint32_t Le32(const char* p) {
    // Each byte goes through uint8_t first, because a negative char would spread its sign over the
    // higher bits. The bytes 22 56 00 00 (hex) give 0x5622 = 22050.
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

struct Pcm {
    int rate = 0;
    std::vector<float> s;
};

Pcm ReadWav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Gen::Fail("no speech in " + path);
    const QByteArray wav = f.readAll();
    if (wav.size() < 44 || std::memcmp(wav.constData(), "RIFF", 4) != 0)
        Gen::Fail("espeak-ng gave no WAV: " + path);
    Pcm pcm;
    // The chunks begin after the 12 bytes of "RIFF", the size and "WAVE". The loop walks them by
    // their lengths, so extra chunks before the samples do no harm.
    qsizetype pos = 12, dataAt = -1, dataLen = 0;
    while (pos + 8 <= wav.size()) {
        const uint32_t len = Le32(wav.constData() + pos + 4);
        if (std::memcmp(wav.constData() + pos, "fmt ", 4) == 0 && pos + 16 <= wav.size())
            pcm.rate = int(Le32(wav.constData() + pos + 12));
        if (std::memcmp(wav.constData() + pos, "data", 4) == 0) {
            dataAt = pos + 8;
            // A declared length that runs past the end of the file is cut to the bytes really
            // there.
            dataLen = std::min<qsizetype>(len, wav.size() - dataAt);
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        pos += 8 + qsizetype(len) + (len & 1);
    }
    if (pcm.rate <= 0 || dataAt < 0) Gen::Fail("unreadable espeak-ng WAV: " + path);
    pcm.s.resize(size_t(dataLen / 2));
    for (size_t i = 0; i < pcm.s.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(wav.constData() + dataAt + 2 * i);
        // Samples are read as signed 16-bit little-endian. The cast restores the sign: the bytes
        // 00 80 (hex) become -32768 and so -1.0.
        pcm.s[i] = float(int16_t(p[0] | p[1] << 8)) / 32768.0f;
    }
    return pcm;
}

// The spans of speech between pauses of at least `gap` seconds of silence
// (espeak-ng's breaks are exact zeros).
std::vector<std::pair<size_t, size_t>> Phrases(const Pcm& pcm, double gap) {
    std::vector<std::pair<size_t, size_t>> out;
    // In samples: at a rate of 22050, a gap of 0.6 s is 13230.
    const size_t minGap = size_t(pcm.rate * gap);
    size_t i = 0, n = pcm.s.size();
    auto quiet = [&](size_t k) { return std::fabs(pcm.s[k]) < 3.0f / 32768.0f; };
    while (i < n) {
        while (i < n && quiet(i))
            ++i;
        if (i >= n) break;
        // `last` follows the latest audible sample, so the span ends there and not in the silence
        // after it.
        size_t a = i, last = i;
        while (i < n) {
            if (!quiet(i)) {
                last = i++;
                continue;
            }
            size_t z = i;
            while (z < n && quiet(z))
                ++z;
            // A shorter pause stays inside the phrase and the scan goes on behind it. On a long
            // one `i` is left at its start, and the outer loop skips the silence.
            if (z - i >= minGap || z >= n) break;
            i = z;
        }
        // Spans are half-open, the end being one past the last audible sample.
        out.emplace_back(a, last + 1);
    }
    return out;
}

// One card name: trimmed to the speech with 30 ms around it and levelled to
// a common peak.
void Save(const Pcm& pcm, size_t a, size_t b, const QString& name) {
    float peak = 0;
    for (size_t i = a; i < b; ++i)
        peak = std::max(peak, std::fabs(pcm.s[i]));
    if (peak < 0.01f) Gen::Fail("espeak-ng spoke nothing for " + name);
    // The trimming limit follows the loudness: a peak of 0.5 gives 0.01. The peak sample itself is
    // above it, so neither trimming loop can empty the span.
    const float floor = peak * 0.02f;
    while (a < b && std::fabs(pcm.s[a]) < floor)
        ++a;
    while (b > a && std::fabs(pcm.s[b - 1]) < floor)
        --b;
    const size_t margin = size_t(pcm.rate * 0.03);
    // The indexes are unsigned, so the comparison keeps the subtraction from wrapping near the
    // start. Pieces of a shared recording lie at least 0.6 s apart, so a 30 ms margin never
    // reaches the neighbouring name.
    a = a > margin ? a - margin : 0;
    b = std::min(pcm.s.size(), b + margin);
    // Levelling works on a copy, as the recording still serves the other names cut from it.
    std::vector<float> out(pcm.s.begin() + qsizetype(a), pcm.s.begin() + qsizetype(b));
    for (float& v : out)
        v *= 0.85f / peak;
    // A peak of 0.5 is multiplied by 1.7, which brings it to 0.85.
    Gen::SaveWav(out, pcm.rate, name);
}

// One espeak-ng run a language speaks its 32 names with long breaks between
// them; the breaks cut them apart. Should the cut not give 32 pieces, that
// language is spoken name by name instead.
void Make() {
    // The folder and the files in it are removed when Make ends; the threads are joined before
    // that.
    QTemporaryDir work;
    if (!work.isValid()) Gen::Fail("no temporary folder");
    std::atomic<int> next{0};
    std::mutex failMutex;
    QString failure;
    // Only the first error is kept. The worker that reports it stops, while the others carry on
    // with the languages still left.
    auto fail = [&](const QString& why) {
        std::lock_guard<std::mutex> lock(failMutex);
        if (failure.isEmpty()) failure = why;
    };
    auto worker = [&] {
        // The atomic increment hands each language to exactly one worker.
        for (int li; (li = next++) < 10;) {
            const Language& l = Languages[li];
            std::vector<Job> jobs;
            QString ssml = "<speak>";
            for (int s = 0; s < 4; ++s)
                for (int r = 0; r < 8; ++r) {
                    // Jobs are stored suit by suit, so the name at s * 8 + r is also the spoken
                    // position; piece 31 is the ace of spades.
                    jobs.push_back({U(SuitParts[s]) + U(RankParts[r]) + "Voice" + l.part, l.voice,
                                    l.say(l, s, r)});
                    // The breaks stand between names only and last twice the 0.6 s that Phrases
                    // looks for, so a shorter pause within a name does not split it.
                    if (jobs.size() > 1) ssml += "<break time=\"1200ms\"/>";
                    ssml += jobs.back().text;
                }
            ssml += "</speak>";
            // File names carry the language part, which keeps the workers apart in the shared
            // folder.
            const QString base = work.filePath(U(l.part));
            QString err = Speak(l.voice, ssml, true, base + ".ssml", base + ".wav");
            if (!err.isEmpty()) return fail(err);
            // An exception leaving a std::thread function would terminate the program, so it is
            // turned into a recorded failure here.
            try {
                const Pcm all = ReadWav(base + ".wav");
                const auto pieces = Phrases(all, 0.6);
                // Pieces are matched to names by position alone, so any other count makes the
                // whole cut unusable.
                if (pieces.size() == jobs.size()) {
                    for (size_t k = 0; k < jobs.size(); ++k)
                        Save(all, pieces[k].first, pieces[k].second, jobs[k].name);
                    continue;
                }
                std::fprintf(stderr, "voices: %s gave %zu pieces, speaking one by one\n", l.part,
                             pieces.size());
                for (const Job& j : jobs) {
                    const QString one = work.filePath(j.name);
                    err = Speak(j.voice, j.text, false, one + ".txt", one + ".wav");
                    if (!err.isEmpty()) return fail(err);
                    const Pcm pcm = ReadWav(one + ".wav");
                    // The whole recording is handed over; Save trims the silence at both ends
                    // itself.
                    Save(pcm, 0, pcm.s.size(), j.name);
                }
            } catch (const std::exception& e) {
                return fail(QString::fromLocal8Bit(e.what()));
            }
        }
    };
    std::vector<std::thread> pool;
    // At least two threads and at most one per language: 1 core gives 2, 16 cores give 10.
    for (int i = 0; i < std::min(10, std::max(2, QThread::idealThreadCount())); ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    // Reported only after all threads are joined: `failure` can then be read without the lock, and
    // no running thread still uses these locals.
    if (!failure.isEmpty()) Gen::Fail(failure);
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
