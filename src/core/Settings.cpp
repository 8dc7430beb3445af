/*
 * Moves the program's settings between CoreState and a text file of 35 lines, and brings the
 * server addresses up to date from the configuration page. LoadSettings works in layers: defaults
 * first, then whatever the file gives, then the page. The reading rules rely on this, because a
 * value they reject simply leaves what is already there. Reading goes through tables of positions
 * and line rules, while SettingsFileBytes writes the same layout, so a change to one side needs
 * the matching change on the other. Saving replaces the file as a whole.
 */
#include "core/Settings.h"

#include "core/Backgrounds.h"
#include "core/CardArtShared.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/FontScale.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/ServerPages.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "words/Words.generated.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// A file with fewer lines is not read at all; lines beyond this count are ignored.
constexpr int kLineCount = 35;

// ---- Numbers ----

// The values each numeric setting may hold; the rest of the program relies
// on them (list indexes, font heights, timer delays).
struct NumberRange {
    // Both ends are included.
    int64_t Low, High;
};
constexpr NumberRange kCardFacesRange{0, CardArt::DeckCount - 1};
constexpr NumberRange kCardBacksRange{0, CardArt::BackStyleCount - 1};
constexpr NumberRange kFontScaleRange{FontScaleMin, FontScaleMax};
constexpr NumberRange kPortRange{1, 65535};
constexpr NumberRange kBackgroundPictureRange{0, BackgroundTextures}; // 0: none
constexpr NumberRange kBackgroundColourRange{0, BackgroundColours - 1};
constexpr NumberRange kTitleCaptionRange{1, 7};
constexpr NumberRange kGifCaptureRange{1, 2};
constexpr NumberRange kGifFrameDelayRange{10, 5000};

// `text` as a decimal number within `range`: digits only, a leading '-'
// allowed; anything else (blanks, a '+', too many digits) is none.
std::optional<int64_t> NumberIn(std::string_view text, NumberRange range) {
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    const char* const end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 but is refused
    // because stop is not at the end. Leading zeros pass, which the padded fields need: "07" is 7.
    if (ec != std::errc{} || stop != end) return std::nullopt;
    if (v < range.Low || v > range.High) return std::nullopt;
    return v;
}

// Takes `text` into `out` when it is a number within `range`; anything else
// keeps what `out` holds, so a damaged line keeps that setting's default.
template <typename T> void TakeNumber(std::string_view text, T& out, NumberRange range) {
    static_assert(std::is_integral_v<T>);
    // The cast loses nothing as long as the range fits T, so a new range must be chosen with the
    // member's type in mind.
    if (const std::optional<int64_t> v = NumberIn(text, range)) out = T(*v);
}

// Adds no padding; callers that need a fixed width put the zeros in themselves.
template <typename T> std::string Decimal(T v) {
    return std::to_string(int64_t(v));
}

// ---- Line 2, position by position ----

// A switch stored as one character. Exact: on exactly when the character is
// `on`. Otherwise the character `on` or `off` sets it and any other leaves it.
struct FlagPosition {
    // Counted from 1, as in the other table and in the helpers that read and write the line.
    int Position;
    bool CoreState::*Var;
    char On, Off;
    bool Exact;
};
// Together with the digit table and positions 2 and 13, this covers the 20 positions of the line
// once each. Position 12 is the reverse of the others: '0' means on.
constexpr std::array<FlagPosition, 8> kFlagPositions = {{
    {3, &CoreState::GifAnimationOn, '1', '0', false},
    {4, &CoreState::FlyCardsOn, '1', '0', false},
    {6, &CoreState::NetworkGame, '1', '0', false},
    {10, &CoreState::InstallCounted, 'R', '#', true},
    {11, &CoreState::VoteSent, 'L', '#', true},
    {12, &CoreState::RadioListFromServer, '0', '1', true},
    {14, &CoreState::NewButtons, '1', '0', true},
    {15, &CoreState::PurpleDesign, '1', '0', true},
}};

// A small number stored as one digit. The digits Low..High are read and
// written as they are; any other character leaves the setting, any other
// value is written as `Fallback`.
struct DigitPosition {
    // Low and High must stay within 0 to 9, since one character holds the value.
    int Position;
    uint8_t CoreState::*Var;
    uint8_t Low, High;
    char Fallback;
};
// A fallback of '#' lies outside the accepted digits, so the next reading leaves that setting at
// its default. A digit as fallback is read back as that value: a CardSpeed of 9 is written as '4'
// and comes back as 4.
constexpr std::array<DigitPosition, 10> kDigitPositions = {{
    {1, &CoreState::LanguageIndex, 0, 9, '#'},
    {5, &CoreState::RecordsViewMode, 1, 2, '#'},
    {7, &CoreState::OwnCursor, 0, 1, '#'},
    {8, &CoreState::CardSpeed, 1, 6, '4'},
    {9, &CoreState::WindowSize, 1, 5, '#'},
    {16, &CoreState::AuxDesign, 1, 3, '1'},
    {17, &CoreState::MenuDesign, 0, 1, '0'},
    {18, &CoreState::TableDesign, 0, 1, '0'},
    {19, &CoreState::SaluteButtons, 0, 1, '1'}, // any non-zero value is written as 1
    {20, &CoreState::SaluteCards, 0, 1, '1'},
}};

// Position 2: sound and music together.
constexpr std::array<std::pair<bool, bool>, 4> kSoundMusicCodes = {{
    {false, false}, // '0'
    {true, true},   // '1'
    {true, false},  // '2' sound only
    {false, true},  // '3' music only
}};

// Kept out of the digit table: its limits come from kTitleCaptionRange, and it is written without
// a fallback.
constexpr int kTitleCaptionPosition = 13;

void TakeLine2(const std::string& line, CoreState& s) {
    // A position past the end of the line reports false and its setting stays as it is. A line of
    // 9 characters therefore leaves positions 10 to 20 alone, the exact flags among them.
    auto at = [&](int pos, char& c) {
        if (int(line.size()) < pos) return false;
        c = line[size_t(pos - 1)];
        return true;
    };
    char c;
    for (const auto& p : kDigitPositions) {
        // For CardSpeed the limits become '1' and '6', so '0', '7' or '#' changes nothing.
        if (at(p.Position, c) && c >= char('0' + p.Low) && c <= char('0' + p.High))
            s.*p.Var = uint8_t(c - '0');
    }
    if (at(2, c) && c >= '0' && c <= '3') {
        s.SoundOn = kSoundMusicCodes[size_t(c - '0')].first;
        s.MusicOn = kSoundMusicCodes[size_t(c - '0')].second;
    }
    for (const auto& p : kFlagPositions) {
        if (!at(p.Position, c)) continue;
        // A stray 'X' at position 10 turns InstallCounted off, because that flag is exact; at
        // position 3 it leaves GifAnimationOn unchanged.
        if (p.Exact)
            s.*p.Var = c == p.On;
        else if (c == p.On)
            s.*p.Var = true;
        else if (c == p.Off)
            s.*p.Var = false;
    }
    if (at(kTitleCaptionPosition, c))
        TakeNumber(std::string_view(&c, 1), s.TitleCaptionStyle, kTitleCaptionRange);
}

std::string MakeLine2(const CoreState& s) {
    // The length must reach the highest position in the tables, because put does not check its
    // index.
    std::string line(20, '#');
    auto put = [&](int pos, char c) { line[size_t(pos - 1)] = c; };
    for (const auto& p : kDigitPositions) {
        const uint8_t v = s.*p.Var;
        put(p.Position, v >= p.Low && v <= p.High ? char('0' + v) : p.Fallback);
    }
    // The four pairs are all the combinations of two switches, so exactly one matches, and its
    // index is the digit to write. Reordering the table would change the meaning of existing
    // files.
    for (size_t i = 0; i < kSoundMusicCodes.size(); ++i) {
        if (kSoundMusicCodes[i] == std::pair(s.SoundOn, s.MusicOn)) put(2, char('0' + i));
    }
    for (const auto& p : kFlagPositions)
        put(p.Position, s.*p.Var ? p.On : p.Off);
    // Only the first character of the number is stored, which is the whole value as long as it
    // stays within 1 to 7.
    put(kTitleCaptionPosition, Decimal(s.TitleCaptionStyle)[0]);
    return line;
}

// ---- Lines 6 to 35 ----

// The last country index of each continent, '1' Europe to '6' Africa.
constexpr std::array<int, 6> kLastCountryIndex = {48, 51, 35, 14, 23, 54};

bool CountryCodeValid(std::string_view code) {
    // The length and the continent digit are checked before anything is indexed with them. For
    // "5-023" the last index is the fifth entry, 23, so the code is valid; "5-024" is not.
    if (code.size() != 5 || code[0] < '1' || code[0] > '6' || code[1] != '-') return false;
    return NumberIn(code.substr(2), {0, kLastCountryIndex[size_t(code[0] - '1')]}).has_value();
}

// Each rule takes its line into the settings; false ends the reading there.
using LineRule = bool (*)(const std::string& line, CoreState& s);

// For lines whose content does not matter; even an empty one lets the reading go on.
bool NotRead(const std::string&, CoreState&) {
    return true;
}
// The text is not compared with the expected heading. An empty line ends the reading, and the
// settings of the later lines keep their values.
bool StopWhenEmpty(const std::string& line, CoreState&) {
    return !line.empty();
}

// The member is a template argument, so one body serves the four fonts and still fits the plain
// function pointer in LineRule. A name of fewer than two bytes ends the reading.
template <QString CoreState::*Font> bool FontLine(const std::string& line, CoreState& s) {
    if (line.size() < 2) return false;
    s.*Font = CodePage::ToUnicode(line);
    return true;
}

// Only an empty line ends the reading; a line that is no valid scale keeps the old scale and goes
// on.
template <int32_t CoreState::*Scale> bool ScaleLine(const std::string& line, CoreState& s) {
    if (line.empty()) return false;
    TakeNumber(line, s.*Scale, kFontScaleRange);
    return true;
}

struct LineEntry {
    int Line;
    LineRule Rule;
};

const std::array<LineEntry, 30> kLineRules = {{
    {6,
     [](const std::string& l, CoreState& s) {
         // Two digits for the card back, then the one-deck switch: "071" is back 7 with the switch
         // on. If the digits are refused, the switch is still taken.
         if (l.size() < 3) return false;
         TakeNumber(std::string_view(l).substr(0, 2), s.CardBacksIndex, kCardBacksRange);
         s.OneDeckAlways = l[2] == '1';
         return true;
     }},
    {7, NotRead},
    {8,
     [](const std::string& l, CoreState& s) {
         // Anything but a leading '1' sets 0, so a damaged or empty line overrides the default
         // here.
         s.GameToFivePoints = !l.empty() && l[0] == '1' ? 1 : 0;
         return true;
     }},
    {9, NotRead},
    {10, FontLine<&CoreState::FontDecor>},
    {11, FontLine<&CoreState::FontSerif>},
    {12, FontLine<&CoreState::FontFixed>},
    {13, FontLine<&CoreState::FontConew>},
    {14, ScaleLine<&CoreState::FontScaleDecor>},
    {15, ScaleLine<&CoreState::FontScaleSerif>},
    {16, ScaleLine<&CoreState::FontScaleFixed>},
    {17, ScaleLine<&CoreState::FontScaleConew>},
    {18, StopWhenEmpty},
    {19,
     [](const std::string& l, CoreState& s) {
         s.LanServerIp = l;
         return true;
     }},
    {20,
     [](const std::string& l, CoreState& s) {
         if (l.empty()) return false;
         // Kept as typed; a line that is no port leaves the default.
         if (NumberIn(l, kPortRange)) s.LanPort = l;
         return true;
     }},
    {21, StopWhenEmpty},
    {22,
     [](const std::string& l, CoreState& s) {
         // The first two characters are the picture and the third is the colour, each checked by
         // itself: "052" is picture 5 and colour 2.
         if (l.size() < 3) return false;
         TakeNumber(std::string_view(l).substr(0, 2), s.BackgroundPicture, kBackgroundPictureRange);
         TakeNumber(std::string_view(l).substr(2, 1), s.BackgroundColour, kBackgroundColourRange);
         return true;
     }},
    {23, StopWhenEmpty},
    {24,
     [](const std::string& l, CoreState& s) {
         if (l.empty()) return false;
         s.PlayerName = CodePage::ToUnicode(l);
         return true;
     }},
    {25, NotRead},
    {26,
     [](const std::string& l, CoreState& s) {
         if (l.empty()) return false;
         s.TopTenServerScrambled = l;
         return true;
     }},
    {27,
     [](const std::string& l, CoreState& s) {
         if (l.empty()) return false;
         // Cut to 12 bytes, not refused, when longer.
         s.PassportNick = l.substr(0, 12);
         return true;
     }},
    {28,
     [](const std::string& l, CoreState& s) {
         if (l.size() != 5) return false;
         // A wrong length has already ended the reading; five characters that form no valid code
         // are replaced and the reading goes on.
         s.PassportCountry = CountryCodeValid(l) ? l : "1-001";
         return true;
     }},
    {29,
     [](const std::string& l, CoreState& s) {
         if (l.empty()) return false;
         s.PassportCity = l.substr(0, 15);
         return true;
     }},
    {30,
     [](const std::string& l, CoreState& s) {
         if (l.empty()) return false;
         s.PassportSex = (l[0] == 'M' || l[0] == 'W') ? l.substr(0, 1) : "M";
         return true;
     }},
    {31,
     [](const std::string& l, CoreState& s) {
         s.StatServerScrambled = l;
         return true;
     }},
    {32, NotRead},
    {33,
     [](const std::string& l, CoreState& s) {
         // The whole line must be this single byte, the one SettingsFileBytes writes for "on"; any
         // other content means off.
         s.SaveGamesAsGif = l == "\xE8";
         return true;
     }},
    {34,
     [](const std::string& l, CoreState& s) {
         TakeNumber(l, s.GifCaptureMode, kGifCaptureRange);
         return true;
     }},
    {35,
     [](const std::string& l, CoreState& s) {
         TakeNumber(l, s.GifFrameDelay, kGifFrameDelayRange);
         return true;
     }},
}};

// ---- Files ----

QString SettingsPath(const QString& folder) {
    return QDir(folder).filePath(SettingsFileName);
}

bool ReadWhole(const QString& path, std::string& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) && !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    // readAll has no way to report a failure itself, so the error state is checked before the data
    // is accepted. On failure `bytes` stays untouched.
    if (f.error() != QFileDevice::NoError) return false;
    bytes.assign(b.constData(), size_t(b.size()));
    return true;
}

// All or nothing: the old file stays whole unless the new one is complete.
bool WriteWhole(const QString& path, const std::string& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // A short write counts as a failure. Returning before the commit makes QSaveFile drop its
    // temporary file and leave the old one in place.
    if (f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) return false;
    return Folders::CommitSave(f);
}

} // namespace

void SetSettingDefaults(CoreState& s) {
    // Single members are copied from a fresh state instead of assigning the whole object, because
    // `s` is often the global Core, which also holds state that is no setting.
    const CoreState d;
    s.LanguageIndex = d.LanguageIndex;
    s.SoundOn = d.SoundOn;
    s.MusicOn = d.MusicOn;
    s.GifAnimationOn = d.GifAnimationOn;
    s.FlyCardsOn = d.FlyCardsOn;
    s.RecordsViewMode = d.RecordsViewMode;
    s.NetworkGame = d.NetworkGame;
    s.OwnCursor = d.OwnCursor;
    s.CardSpeed = d.CardSpeed;
    s.WindowSize = d.WindowSize;
    s.InstallCounted = d.InstallCounted;
    s.VoteSent = d.VoteSent;
    s.RadioListFromServer = d.RadioListFromServer;
    s.TitleCaptionStyle = d.TitleCaptionStyle;
    s.NewButtons = d.NewButtons;
    s.PurpleDesign = d.PurpleDesign;
    s.AuxDesign = d.AuxDesign;
    s.MenuDesign = d.MenuDesign;
    s.TableDesign = d.TableDesign;
    s.CardFacesIndex = d.CardFacesIndex;
    s.CardBacksIndex = d.CardBacksIndex;
    s.OneDeckAlways = d.OneDeckAlways;
    s.GameToFivePoints = d.GameToFivePoints;
    s.FontDecor = d.FontDecor;
    s.FontSerif = d.FontSerif;
    s.FontFixed = d.FontFixed;
    s.FontConew = d.FontConew;
    s.FontScaleDecor = d.FontScaleDecor;
    s.FontScaleSerif = d.FontScaleSerif;
    s.FontScaleFixed = d.FontScaleFixed;
    s.FontScaleConew = d.FontScaleConew;
    s.LanServerIp = d.LanServerIp;
    s.LanPort = d.LanPort;
    s.BackgroundPicture = d.BackgroundPicture;
    s.BackgroundColour = d.BackgroundColour;
    // Depends on the language, so LanguageIndex must be set before this line.
    s.PlayerName = W::MrX.In(s.LanguageIndex);
    // Set before reading, so a new installation has its server addresses.
    s.TopTenServerScrambled = Servers.TopTenServerScrambled;
    s.PassportNick = d.PassportNick;
    s.PassportCountry = d.PassportCountry;
    s.PassportCity = d.PassportCity;
    s.PassportSex = d.PassportSex;
    s.StatServerScrambled = Servers.StatServerScrambled;
    s.SaveGamesAsGif = d.SaveGamesAsGif;
    s.GifCaptureMode = d.GifCaptureMode;
    s.GifFrameDelay = d.GifFrameDelay;

    // The plain addresses are not stored in the file; ApplyConfigurationPage fills them in again.
    s.TopTenServer.clear();
    s.StatServer.clear();
    s.AccountServer.clear();
    s.TopTenEnabled = false;
    s.ChatEnabled = false;
}

// Blank lines are kept, because the rules find their lines by number: "a\r\n\r\nb" gives "a", ""
// and "b". Empty input gives no lines.
std::vector<std::string> SplitSettingsLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise count as a second, empty line and
        // shift all later numbers.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only text after the last break adds a line, so a file that ends in a break gets no extra
    // one.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

int TakeSettingsLines(const std::vector<std::string>& lines, CoreState& s) {
    if (lines.size() < size_t(kLineCount)) return 0;
    auto line = [&](int n) -> const std::string& { return lines[size_t(n - 1)]; };
    TakeLine2(line(2), s);
    TakeNumber(line(4), s.CardFacesIndex, kCardFacesRange);
    for (const auto& e : kLineRules) {
        if (!e.Rule(line(e.Line), s)) return e.Line;
    }
    return kLineCount + 1;
}

std::string SettingsFileBytes(const CoreState& s) {
    std::string backs = Decimal(s.CardBacksIndex);
    if (s.CardBacksIndex < 10) backs.insert(0, 1, '0');
    std::string background = Decimal(s.BackgroundPicture) + Decimal(s.BackgroundColour);
    // Picture 5 with colour 2 gives "52" and is padded to "052"; picture 12 with colour 3 is
    // already "123". This counts on the colour being a single digit.
    if (background.size() == 2) background.insert(0, "0");
    std::string line8 = "######";
    // Any other value leaves the '#', which is read back as 0.
    if (s.GameToFivePoints <= 1) line8[0] = char('0' + s.GameToFivePoints);

    const std::array<std::string, kLineCount> lines = {
        "<# General>",
        MakeLine2(s),
        "<# Cards>",
        Decimal(s.CardFacesIndex),
        "<# Decks>",
        backs + (s.OneDeckAlways ? "1" : "0"),
        "<# Individual>",
        line8,
        "<# Fonts>",
        CodePage::FromUnicode(s.FontDecor),
        CodePage::FromUnicode(s.FontSerif),
        CodePage::FromUnicode(s.FontFixed),
        CodePage::FromUnicode(s.FontConew),
        Decimal(s.FontScaleDecor),
        Decimal(s.FontScaleSerif),
        Decimal(s.FontScaleFixed),
        Decimal(s.FontScaleConew),
        "<# IP & Port>",
        s.LanServerIp,
        s.LanPort,
        "<# Background>",
        background,
        "<# Name Of Player>",
        CodePage::FromUnicode(s.PlayerName),
        "<# World Top Ten>",
        s.TopTenServerScrambled,
        s.PassportNick,
        s.PassportCountry,
        s.PassportCity,
        s.PassportSex,
        s.StatServerScrambled,
        "<# Save Games as GIF>",
        s.SaveGamesAsGif ? "\xE8" : "\xEB",
        Decimal(s.GifCaptureMode),
        Decimal(s.GifFrameDelay),
    };
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

// Calls three readers for the same page, so it makes up to three requests unless a UseServerPages
// object is alive around the call.
void ApplyConfigurationPage() {
    constexpr int kStartUpMode = 2;
    bool chatOn = true;
    std::string result;
    FetchTopTenServerPath(Servers.ConfigPageScrambled, kStartUpMode, chatOn, result);
    Core.ChatEnabled = chatOn;
    // A pause only switches the top ten off; the known address is kept for later.
    if (result == "pause") {
        Core.TopTenEnabled = false;
    } else {
        Core.TopTenEnabled = true;
        // "old" means that the page gave no usable address, so the one from the file or the
        // built-in one stays in use.
        if (result != "old") Core.TopTenServerScrambled = result;
    }

    result.clear();
    FetchStatPath(Servers.ConfigPageScrambled, result);
    if (!result.empty()) Core.StatServerScrambled = result;

    // Starts from the built-in value each time, because the account server is not in the settings
    // file. It stays scrambled, unlike the two addresses below.
    Core.AccountServer = Servers.AccountServerScrambled;
    result.clear();
    FetchAccPath(Servers.ConfigPageScrambled, result);
    if (!result.empty()) Core.AccountServer = result;

    // Must follow the replacements above, so that the plain addresses match the scrambled ones
    // that SaveSettings will write.
    Core.TopTenServer = UnscrambleText(Core.TopTenServerScrambled, Servers.ScrambleKeyPages);
    Core.StatServer = UnscrambleText(Core.StatServerScrambled, Servers.ScrambleKeyPages);
}

void LoadSettings() {
    // Must come first: the rules skip damaged values and may stop early, and whatever they leave
    // out has to hold a default by then.
    SetSettingDefaults(Core);
    std::string bytes;
    // Line 2, which holds the language, is taken whenever the file has its
    // 35 lines.
    Core.SettingsGaveLanguage = ReadWhole(SettingsPath(Folders::ProgramFolder()), bytes) &&
                                TakeSettingsLines(SplitSettingsLines(bytes), Core) > 0;
    // Whatever the file gave, even nothing: the page keeps the addresses current.
    ApplyConfigurationPage();
}

// Nothing is written while one of the three club file flags is set.
void SaveSettings() {
    // The temporary MIDI file is left to the exit path: deleting it here would
    // silence the music after the vote.
    if (Club.ClubFileMalformed || Club.ClubFileMissing || Club.ClubFileCorrupt) return;
    const std::string bytes = SettingsFileBytes(Core);
    const QString path = SettingsPath(Folders::ProgramFolder());
    // The second attempt runs only when the first fails, and the message appears only when both
    // have failed.
    if (WriteWhole(path, bytes) || WriteWhole(path, bytes)) return;
    Dialogs::ErrorBox(W::CantSaveOptions());
}

void SeedSettingsFile(const QString& programFolder) {
    // A state of its own, so writing the starting file does not disturb the settings in Core.
    CoreState s;
    SetSettingDefaults(s);
    // Counted once by the statistics server, and free to vote.
    s.InstallCounted = false;
    s.VoteSent = false;
    WriteWhole(SettingsPath(programFolder), SettingsFileBytes(s));
}
