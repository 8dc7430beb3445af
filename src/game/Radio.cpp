/*
 * Turns the text of a station list into stations, picks among them by country or key, and plays
 * the chosen one through a single stream. The list file is read afresh by each ReadStationList
 * call; FilterStations then yields the names to show with their keys, and FindStation leads from a
 * key back to the full line. Playing takes its address and volume from Notices.RadioState, so the
 * caller fills that in before StartRadioStream. The player sits in one static slot and is made
 * when first asked for.
 */
#include "game/Radio.h"

#include "core/CoreState.h"
#include "game/Notices.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "platform/ResourceModules.h"
#include "platform/StreamPlayer.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcRadio, "zorvak.game.radio")

const std::array<TRadioCountry, RadioCountryCount> RadioCountries = {{
    {"RUS", "Russian Federation", 1, 1},
    {"UA0", "Ukraine", 1, 46},
    {"BEL", "Belarus", 1, 5},
    {"MOL", "Moldova", 1, 32},
    {"EST", "Estonia", 1, 12},
    {"LAT", "Latvia", 1, 26},
    {"LIT", "Lithuania", 1, 28},
    {"ARM", "Armenia", 2, 2},
    {"GEO", "Georgia", 2, 13},
    {"AZE", "Azerbaijan", 2, 3},
    {"KZ0", "Kazakhstan", 2, 22},
    {"UZ0", "Uzbekistan", 2, 49},
    {"USA", "USA", 3, 34},
    {"CAN", "Canada", 3, 9},
    {"UK0", "United Kingdom", 1, 48},
    {"AUS", "Australia", 5, 2},
    {"DE0", "Deutschland", 1, 16},
    {"FRA", "France", 1, 15},
    {"ITA", "Italy", 1, 24},
    {"NED", "Netherlands", 1, 34},
    {"SWE", "Sweden", 1, 44},
    {"CZ0", "Czech Republic", 1, 10},
    {"ESP", "Spain", 1, 43},
    {"BRA", "Brazil", 4, 3},
    {"IND", "India", 2, 15},
    {"CHI", "China", 2, 10},
    {"JAP", "Japan", 2, 20},
    {"SK0", "South Korea", 2, 40},
}};

// ---- The station list ----

std::optional<TStationLine> ParseStationLine(std::string line) {
    // ParseStationList cuts at the line feed only, so a file with CR LF line ends still leaves a
    // carriage return here.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.empty() || line[0] == '#') return std::nullopt;
    // The key is read by position: a line too short for it is no station.
    if (line.size() < 11) return std::nullopt;
    std::vector<std::string> fields;
    size_t from = 0;
    // A field counts only when a "#" closes it. "RUS#0000001#A#B#C#D#" gives six fields, but
    // without the last "#" the search fails and the line is dropped. Text after the sixth "#" is
    // ignored.
    while (fields.size() < 6) {
        const size_t hash = line.find('#', from);
        if (hash == std::string::npos) return std::nullopt;
        fields.push_back(line.substr(from, hash - from));
        from = hash + 1;
    }
    TStationLine s;
    // Code and key are cut out by position, not taken from fields[0] and fields[1]. In
    // "RUS#0000001#..." the code is characters 0 to 2 and the key 4 to 10; a code of two letters
    // would shift the key by one, which is why codes such as KZ0 must fill three places.
    s.Code = line.substr(0, 3);
    s.Key = line.substr(4, 7);
    s.Name = fields[2];
    s.Country = fields[3];
    s.URL = fields[4];
    s.Logo = fields[5];
    return s;
}

std::vector<TStationLine> ParseStationList(const std::string& bytes) {
    std::vector<TStationLine> list;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        // A last line without a line feed ends at the end of the bytes; from then passes the size
        // and the loop stops.
        if (end == std::string::npos) end = bytes.size();
        if (auto s = ParseStationLine(bytes.substr(from, end - from))) list.push_back(*s);
        from = end + 1;
    }
    return list;
}

QString RadioListPath() {
    return Folders::SharedFolder() +
           QLatin1String(Core.RadioListFromServer ? RadioServerListFileName : RadioListFileName);
}

std::optional<std::vector<TStationLine>> ReadStationList() {
    QFile f(RadioListPath());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // A list of stations is small; a huge file is read only so far.
    const QByteArray bytes = f.read(int64_t(4) << 20);
    // A file that opens but holds no station gives an empty list, which callers can tell from the
    // missing result of a file that did not open.
    return ParseStationList(bytes.toStdString());
}

TStationChoice FilterStations(const std::vector<TStationLine>& list, int filter) {
    TStationChoice c;
    // The filter counts from 1, the table from 0: filter 3 is RadioCountries[2], "BEL". Any number
    // outside the table gives an empty choice.
    if (filter < 1 || filter > RadioCountryCount) return c;
    const std::string code = RadioCountries[size_t(filter - 1)].Code;
    for (const TStationLine& s : list) {
        if (s.Code != code) continue;
        // Names and Keys grow together, so one index serves both. The name is converted for
        // display, while the key keeps its bytes so that FindStation can compare it.
        c.Names.push_back(CodePage::ToUnicode(s.Name));
        c.Keys.push_back(s.Key);
    }
    return c;
}

std::optional<TStationLine> FindStation(const std::vector<TStationLine>& list,
                                        const std::string& key) {
    std::optional<TStationLine> found;
    for (const TStationLine& s : list)
        if (s.Key == key) found = s;
    return found;
}

std::optional<int> StationIndexOfName(const TStationChoice& choice, const QString& name) {
    std::optional<int> at;
    for (size_t i = 0; i < choice.Names.size(); ++i)
        if (choice.Names[i] == name) at = int(i);
    return at;
}

QString VolumePictureName(int volume) {
    const int v = std::clamp(volume, 0, 100);
    // Rounds up, so that only silence shows the empty picture: volume 41 gives 50 / 10 = 5 and the
    // name ends in "05", padded to two digits.
    const int step = (v + 9) / 10;
    return QStringLiteral("RRADIO_VOLUME%1").arg(step, 2, 10, QLatin1Char('0'));
}

uint8_t StepVolume(uint8_t volume, int direction) {
    // The sum is done in int because a byte would wrap below zero: 5 - 10 is -5 here and is then
    // clamped to 0, as 95 + 10 is clamped to 100.
    int v = volume;
    if (direction > 0 && v < 100) v += 10;
    if (direction < 0 && v > 0) v -= 10;
    return uint8_t(std::clamp(v, 0, 100));
}

uint8_t ClampRadioVolume(int64_t volume) {
    // Clamped at full width before it is narrowed, so a huge number becomes 100 and not some
    // remainder. Then 44 gives 49 / 10 * 10 = 40, and 45 gives 50.
    const int64_t v = std::clamp<int64_t>(volume, 0, 100);
    return uint8_t((v + 5) / 10 * 10);
}

// ---- The stream ----

namespace {

// A station plays on whatever befalls the sound server: a stream that is
// lost is opened again by itself, at its station and volume.
class QtRadioStream : public TRadioStreamPlayer {
public:
    bool CreateUrl(const std::string& address) override {
        // The player is made at the first opening; until then the other calls do nothing. Free
        // releases the stream but keeps this object for the next address.
        if (!player_) {
            player_ = std::make_unique<StreamPlayer>();
            player_->SetKeepPlaying(true);
        }
        return player_->CreateUrl(address);
    }
    void Play() override {
        if (player_) player_->Play();
    }
    void SetVolume(float volume) override {
        if (player_) player_->SetVolume(volume);
    }
    void Free() override {
        if (player_) player_->Free();
    }

private:
    std::unique_ptr<StreamPlayer> player_;
};

// A static inside a function is made at its first use, so the slot does not depend on the order in
// which globals are set up.
std::unique_ptr<TRadioStreamPlayer>& StreamSlot() {
    static std::unique_ptr<TRadioStreamPlayer> slot;
    return slot;
}

} // namespace

// The reference holds only until SetRadioStreamPlayer puts another player in the slot, so it
// should be fetched anew for each use.
TRadioStreamPlayer& RadioStream() {
    auto& slot = StreamSlot();
    if (!slot) slot = std::make_unique<QtRadioStream>();
    return *slot;
}

void SetRadioStreamPlayer(std::unique_ptr<TRadioStreamPlayer> player) {
    auto& slot = StreamSlot();
    // The old stream is ended through its own player before that player is destroyed.
    if (slot) slot->Free();
    slot = std::move(player);
}

void StartRadioStream() {
    TRadioStreamPlayer& s = RadioStream();
    // One stream at a time: the one before goes first.
    s.Free();
    const TRadio& r = Notices.RadioState;
    // A station's address comes from a list file: only the web's own
    // streams are opened.
    if (!IsHttpUrl(r.URL)) {
        // The stream before has already been freed, so a refused address leaves silence and not
        // the previous station.
        qCWarning(lcRadio) << "not a stream address; the radio stays silent";
        return;
    }
    // A stream that could not be opened now is played all the same: the
    // player opens it again once it can.
    s.CreateUrl(r.URL);
    // The volume is set before playing starts, so that the station does not begin at another
    // loudness. The player takes a fraction: 70 becomes 0.7.
    s.SetVolume(float(r.Volume) / 100.0f);
    s.Play();
}

void StopRadioStream() {
    RadioStream().Free();
}

void ApplyRadioVolume() {
    RadioStream().SetVolume(float(Notices.RadioState.Volume) / 100.0f);
}

bool InstallRadioStationList() {
    const QString path = Folders::SharedFolder() + QLatin1String(RadioListFileName);
    if (QFile::exists(path)) return true;
    QByteArray list;
    try {
        // The resource can fail in two ways, by a false result or by an exception; both end as
        // false, and only the exception is logged.
        if (!ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                   QLatin1String(RadioBuiltInListResource), list))
            return false;
    } catch (const std::exception& e) {
        qCWarning(lcRadio) << e.what();
        return false;
    }
    QDir().mkpath(Folders::SharedFolder());
    // QSaveFile puts the file in place only on commit. A half-written list would otherwise pass
    // the exists() test at the next start and stay for good.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(list);
    return Folders::CommitSave(out);
}
