#include "game/Notices.h"

#include "game/Radio.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/SidePanels.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "platform/ProgramState.h"
#include "platform/ResourceModules.h"
#include "platform/Shell.h"
#include "words/Words.generated.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcNotices, "zorvak.game.notices")

NoticesState Notices;
namespace {
const TStateReset NoticesReset([] { Notices = NoticesState{}; });
}

std::string NoticesState::DefaultNewsPage() {
    // A fresh ServerConfig, because `Servers` may not be constructed yet
    // when `Notices` is.
    return ScrambleText("http://www.zorvak.invalid/news/zorvak_news.html",
                        ServerConfig{}.ScrambleKeyNews);
}

namespace {

using Lines = std::vector<std::string>;

// The state files hold a few short lines; a larger file is damaged and only
// its beginning is looked at.
constexpr qint64 MaxStateFileBytes = 64 * 1024;

QString SharedPath(const char* name) {
    return Folders::SharedFolder() + QLatin1String(name);
}

// The lines of a state file (LF or CR LF), or nothing when it cannot be
// opened in `tries` attempts.
std::optional<Lines> ReadStateLines(const QString& path, int tries = 1) {
    for (int t = 0; t < tries; ++t) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.read(MaxStateFileBytes);
        Lines lines;
        for (const QByteArray& line : bytes.split('\n')) {
            std::string s(line.constData(), size_t(line.size()));
            if (!s.empty() && s.back() == '\r') s.pop_back();
            lines.push_back(std::move(s));
        }
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    return std::nullopt;
}

// Rewrites a state file whole; the old one stays until the new one is
// complete.
bool WriteStateLines(const QString& path, const Lines& lines, int tries = 1) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    for (int t = 0; t < tries; ++t) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) continue;
        if (f.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
            Folders::CommitSave(f))
            return true;
    }
    qCWarning(lcNotices) << "cannot write" << path;
    return false;
}

std::string LineAt(const Lines& lines, size_t i) {
    return i < lines.size() ? lines[i] : std::string();
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Line i as a decimal number; 0 when missing or not one.
int32_t NumberAt(const Lines& lines, size_t i) {
    return ParseInt32(Trimmed(LineAt(lines, i))).value_or(0);
}

// The number stored in line 1 of a state file; 0 when it cannot be read.
int32_t StoredNumber(const QString& path, int tries) {
    const std::optional<Lines> lines = ReadStateLines(path, tries);
    return lines ? NumberAt(*lines, 0) : 0;
}

// The entry number of the news page: the five characters after the first
// "QivNews" as a decimal number, 0 when there is none.
int32_t NewsNumberOfPage(const std::string& body) {
    const QString text = QString::fromUtf8(body.data(), qsizetype(body.size()));
    const QString marker = QLatin1String(NewsPageMarker);
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return 0;
    return ParseInt32(text.mid(at + marker.size(), 5).toStdString()).value_or(0);
}

std::string NewsPageAddress() {
    return UnscrambleText(Notices.NewsPageScrambled, Servers.ScrambleKeyNews);
}

void PlayOpeningSound() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
}

} // namespace

// ---- News ----

bool CheckNews() {
    const int32_t opened = StoredNumber(SharedPath(NewsStateFileName), 1);
    // The poll runs on the window's thread every half minute: the
    // interactive limits keep a slow site from holding the menu long.
    HttpClient client;
    const HttpResponse r = client.Get(NewsPageAddress());
    int32_t newest = 0;
    if (r.ok)
        newest = NewsNumberOfPage(r.body);
    else
        qCInfo(lcNotices) << "news page not read:" << r.status << r.error.c_str();
    Notices.LatestNewsNumber = newest;
    // 0 is "no page or no number": never news, whatever the file holds.
    return newest > 0 && opened < newest;
}

void SaveNewsNoticeState() {
    const QString path = SharedPath(NewsStateFileName);
    // A check that found nothing leaves 0; what was opened before stays.
    const int32_t n = std::max(StoredNumber(path, 1), Notices.LatestNewsNumber);
    WriteStateLines(path, {std::to_string(n)});
}

void OpenNewsPage(TForm1& form) {
    SaveNewsNoticeState();
    PlayOpeningSound();
    if (!OpenLink(QString::fromStdString(NewsPageAddress())))
        qCWarning(lcNotices) << "the news page is no web address";
    AnimateNoticeIcons(form, 0, Panels.ChatNoticeState);
    Panels.NewsNoticeState = 0;
}

// ---- Chat ----

bool CheckChat() {
    Notices.ChatNewestAtBottom = false;
    Notices.ChatOpenOnNew = false;
    const QString path = SharedPath(ChatStateFileName);
    if (!QFileInfo::exists(path)) WriteStateLines(path, {"1", "0", "0"});
    int32_t seen = 0;
    if (const std::optional<Lines> lines = ReadStateLines(path, 2)) {
        seen = NumberAt(*lines, 0);
        Notices.ChatNewestAtBottom = LineAt(*lines, 1) == "1";
        Notices.ChatOpenOnNew = LineAt(*lines, 2) == "1";
    }
    TQivRecords rows;
    bool ok = false;
    ReadServerTable(SharedWebClient(), Core.TopTenServer, TableChat, rows, ok);
    const int32_t newest = ok ? rows[1].Score : 0;
    Notices.ChatLastNumber = newest;
    Notices.ChatShownNumber = seen;
    // 0 is a failed read: never a new message, whatever the file holds.
    return newest > 0 && seen < newest;
}

void SaveChatNoticeState() {
    const QString path = SharedPath(ChatStateFileName);
    // A failed check leaves ChatLastNumber 0; what was seen before stays.
    const int32_t n = std::max(StoredNumber(path, 2), Notices.ChatLastNumber);
    WriteStateLines(path,
                    {std::to_string(n), Notices.ChatNewestAtBottom ? "1" : "0",
                     Notices.ChatOpenOnNew ? "1" : "0"},
                    2);
}

void OpenChatWindow(TForm1& form) {
    // Without a chat window nothing may count as seen: the command waits
    // for the window.
    auto* chat = PortOf<TChatWindowPort>();
    if (!chat) {
        qCInfo(lcNotices) << "no chat window to open";
        return;
    }
    PlayOpeningSound();
    if (!Core.ChatEnabled) {
        ShowLinkMessage(W::ChatUnavailable());
        return;
    }
    SaveChatNoticeState();
    if (Win.MenuScreenShowing) AnimateNoticeIcons(form, Panels.NewsNoticeState, 0);
    chat->ShowChatWindow();
    Panels.ChatNoticeState = 0;
}

// ---- Polling ----

TNoticeTick NoticePollTick(uint8_t newsCounter, uint8_t chatCounter, uint8_t newsState,
                           uint8_t chatState, bool menuShowing) {
    TNoticeTick t;
    t.CheckNews = newsState == 0 && menuShowing && newsCounter >= 3;
    t.NewsPollCounter = uint8_t((t.CheckNews ? 0 : newsCounter) + 1);
    t.CheckChat = chatState == 0 && chatCounter >= 90;
    t.ChatPollCounter = uint8_t((t.CheckChat ? 0 : chatCounter) + 1);
    return t;
}

void PollNotices(TForm1& form) {
    const TNoticeTick t =
        NoticePollTick(Notices.NewsPollCounter, Notices.ChatPollCounter, Panels.NewsNoticeState,
                       Panels.ChatNoticeState, Win.MenuScreenShowing);
    // Stored first: the chat window below runs its own loop, in which later
    // ticks come.
    Notices.NewsPollCounter = t.NewsPollCounter;
    Notices.ChatPollCounter = t.ChatPollCounter;
    if (t.CheckNews) {
        Panels.NewsNoticeState = CheckNews() ? 1 : 0;
        AnimateNoticeIcons(form, Panels.NewsNoticeState, Panels.ChatNoticeState);
    }
    if (t.CheckChat) {
        const bool found = CheckChat();
        Panels.ChatNoticeState = found ? 1 : 0;
        if (Win.MenuScreenShowing)
            AnimateNoticeIcons(form, Panels.NewsNoticeState, Panels.ChatNoticeState);
        if (found) PlayWavResource(QStringLiteral("WToMenK"), false, Core.SoundOn);
        if (Game.TableActive && Notices.ChatOpenOnNew && found &&
            !IsFormOpen(QStringLiteral("FormChat")))
            OpenChatWindow(form);
    }
}

// ---- Radio ----

TRadio BuiltInRadioStation(bool canUse) {
    TRadio r;
    r.CanUse = canUse;
    r.Name = QStringLiteral("Авторадио Moscow");
    r.URL = Notices.BuiltInRadioUrl;
    r.Country = QStringLiteral("Russian Federation");
    r.Resurs = QStringLiteral("RRADIO_LOGO_AVTORADIO");
    r.Enabled = false;
    r.Volume = 30;
    r.KakStations = 0;
    return r;
}

void LoadRadioDefaults(bool fetchListAgain) {
    TRadio& r = Notices.RadioState;
    // Once this run's state is loaded, a later call (the options window,
    // after a download) only asks again whether the radio can be used: the
    // player's station, volume and on/off of this run stay.
    const bool reload = Notices.RadioStateLoaded;
    // Only the picture library's presence counts: it is looked for as a
    // file, never loaded.
    r.CanUse = !ResourceModules::FindLibrary(QLatin1String(RadioLibraryName)).isEmpty();
    const QString shared = Folders::SharedFolder();
    if (Core.RadioListFromServer) {
        // Each look at the radio (the options window's tabs among them)
        // would otherwise hold the window for the whole download again.
        if (!Notices.RadioListFetched || fetchListAgain) {
            HttpOptions o;
            o.kind = HttpKind::Download;
            o.maxBytes = int64_t(1) << 20; // a list of stations
            HttpClient client;
            Notices.RadioListArrived =
                client.DownloadToFile(Servers.SiteAddress + RadioListSitePath,
                                      shared + QLatin1String(RadioServerListFileName), o);
            Notices.RadioListFetched = true;
        }
        r.CanUse = r.CanUse && Notices.RadioListArrived;
    } else {
        const QString list = QLatin1String(RadioListFileName);
        const bool there = QFileInfo(Folders::ProgramFolder() + list).isFile() ||
                           QFileInfo(shared + list).isFile();
        r.CanUse = r.CanUse && there;
    }
    if (!r.CanUse) {
        // A stream that can no longer be chosen or shown stops.
        // Nothing of this run is saved over the stored choice then.
        if (r.Enabled) StopRadioStream();
        r.Enabled = false;
        Notices.RadioStateLoaded = false;
        return;
    }
    if (reload) return;
    r = BuiltInRadioStation(true);
    Notices.RadioStateLoaded = true;
    const std::optional<Lines> lines = ReadStateLines(shared + QLatin1String(RadioStateFileName));
    if (!lines) return;
    const Lines& l = *lines;
    // A station without its four texts is damaged: the built-in one stays.
    if (!LineAt(l, 0).empty() && !LineAt(l, 1).empty() && !LineAt(l, 2).empty() &&
        !LineAt(l, 3).empty()) {
        r.Name = CodePage::ToUnicode(l[0]);
        r.URL = l[1];
        r.Country = CodePage::ToUnicode(l[2]);
        r.Resurs = CodePage::ToUnicode(l[3]);
    }
    r.Enabled = LineAt(l, 4) == "1";
    // The window steps the volume by 10 and lists 28 countries: a value
    // outside them is brought back in.
    const std::optional<int32_t> volume = ParseInt32(Trimmed(LineAt(l, 5)));
    r.Volume = volume ? ClampRadioVolume(*volume) : 30;
    const std::optional<int32_t> filter = ParseInt32(Trimmed(LineAt(l, 6)));
    r.KakStations = filter ? uint8_t(std::clamp(*filter, 0, RadioCountryCount - 1)) : 0;
}

void SaveRadioDefaults() {
    // A radio that could not be used this run (or a start-up that stopped
    // before it) has only the built-in station to write: the player's
    // stored choice stays for the next run.
    if (!Notices.RadioStateLoaded) return;
    TRadio& r = Notices.RadioState;
    if (r.Name.isEmpty() || r.URL.empty() || r.Country.isEmpty() || r.Resurs.isEmpty())
        r = BuiltInRadioStation(r.CanUse);
    WriteStateLines(SharedPath(RadioStateFileName),
                    {CodePage::FromUnicode(r.Name), r.URL, CodePage::FromUnicode(r.Country),
                     CodePage::FromUnicode(r.Resurs), r.Enabled ? "1" : "0",
                     std::to_string(r.Volume), std::to_string(r.KakStations)});
}
