/*
 * Fetches web pages, picks values out of them by marker, and lists the local IPv4 addresses. A
 * configuration page reader unscrambles the page address, gets the text through ReadConfigPage and
 * looks for a marker followed by one separator and a value that ends at '#'. While a
 * UseServerPages object lives, ReadConfigPage shares pages through its store; otherwise each call
 * is a new request. Results go to the caller's variables or to the global Core.
 */
#include "core/ServerPages.h"

#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "platform/CodePage.h"
#include "platform/HttpClient.h"
#include "platform/NetInterfaces.h"

#include <QStringList>
#include <optional>

namespace {

// The reply as lines decoded from UTF-8, each followed by CR LF.
QString JoinLines(const std::string& body) {
    QString text = QString::fromUtf8(body.data(), qsizetype(body.size()));
    // CR LF pairs go first; turning lone CRs into LF before them would make two breaks of each
    // pair.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece, which would become an extra blank line. Text
    // without a final break gains one, so "a\nb" and "a\nb\n" both give "a\r\nb\r\n".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString out;
    for (const QString& line : lines)
        out += line + QLatin1String("\r\n");
    return out;
}

// The pages are a few kilobytes of text.
constexpr int64_t PageLimitBytes = int64_t(1) << 20;

std::optional<QString> FetchText(const std::string& url) {
    HttpOptions o;
    o.maxBytes = PageLimitBytes;
    HttpClient client;
    const HttpResponse r = client.Get(url, o);
    if (!r.ok) return std::nullopt;
    return JoinLines(r.body);
}

// Not owned. Null means that ReadConfigPage asks the server on each call.
ServerPageStore* StoreInUse = nullptr;

// Fetches the configuration page whose address is scrambled with the pages
// key; nullopt when it cannot be had.
std::optional<std::string> FetchPage(const std::string& pageScrambled) {
    const auto text = ReadConfigPage(UnscrambleText(pageScrambled, Servers.ScrambleKeyPages));
    if (!text) return std::nullopt;
    return CodePage::FromUnicode(*text);
}

std::string Trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A scrambled address from the page counts only when it is made of the
// scrambler's characters (the line break that ends a value without its '#'
// is dropped; it would break the settings file) and unscrambles to a web
// address.
bool ScrambledHttpValue(const std::string& page, const char* marker, uint16_t key,
                        std::string& result) {
    std::string value;
    if (!PageValue(page, marker, value)) return false;
    value = Trimmed(value);
    const bool clean =
        !value.empty() && value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "abcdefghijklmnopqrstuvwxyz"
                                                  "0123456789+/") == std::string::npos;
    // The result stays scrambled and is written only on success, so callers clear it beforehand.
    if (!clean || !IsHttpUrl(UnscrambleText(value, key))) return false;
    result = value;
    return true;
}

// Follows the same rule as PageValue, but on Unicode text, so the news texts need no trip through
// the code page.
bool QValue(const QString& page, const QString& marker, QString& value) {
    const qsizetype at = page.indexOf(marker);
    if (at < 0) return false;
    const qsizetype from = at + marker.size() + 1;
    if (from >= page.size()) {
        value.clear();
        return true;
    }
    // For "StatPath=abc#" and marker "StatPath", from is 9 and hash is 12, so 3 characters are
    // taken. Without a '#' the -1 takes the rest of the page, line breaks included.
    const qsizetype hash = page.indexOf(QLatin1Char('#'), from);
    value = page.mid(from, hash < 0 ? -1 : hash - from);
    return true;
}

} // namespace

// The object keeps only a pointer, so the store must outlive it. Nested objects must end in
// reverse order, or the wrong store would be put back.
UseServerPages::UseServerPages(ServerPageStore& store) : previous_(StoreInUse) {
    StoreInUse = &store;
}

UseServerPages::~UseServerPages() {
    StoreInUse = previous_;
}

std::optional<QString> ReadConfigPage(const std::string& url) {
    if (!StoreInUse) return FetchText(url);
    auto& pages = StoreInUse->pages_;
    const auto kept = pages.find(url);
    if (kept != pages.end()) return kept->second;
    return pages.emplace(url, FetchText(url)).first->second;
}

bool PageValue(const std::string& page, const std::string& marker, std::string& value) {
    const size_t at = page.find(marker);
    if (at == std::string::npos) return false;
    const size_t from = at + marker.size() + 1;
    // A marker at the very end of the page counts as present, with an empty value.
    if (from >= page.size()) {
        value.clear();
        return true;
    }
    const size_t hash = page.find('#', from);
    value = page.substr(from, hash == std::string::npos ? std::string::npos : hash - from);
    return true;
}

bool FetchServerInfo(const std::string& pageScrambled, const std::string& newsMarker,
                     const std::string& downloadMarker, const std::string& storeMarker) {
    Core.StoreLink.clear();
    Core.DownloadLink.clear();
    const auto text = ReadConfigPage(UnscrambleText(pageScrambled, Servers.ScrambleKeyPages));
    if (!text) return false;
    const QString& page = *text;

    auto link = [&page](const std::string& marker) {
        QString value;
        if (!QValue(page, QString::fromStdString(marker), value)) return std::string();
        const std::string bytes = Trimmed(CodePage::FromUnicode(value));
        return IsHttpUrl(bytes) ? bytes : std::string();
    };
    Core.StoreLink = link(storeMarker);
    Core.DownloadLink = link(downloadMarker);

    QString flag;
    Core.NewsPending = false;
    for (QString& line : Core.NewsLines)
        line.clear();
    if (!QValue(page, QString::fromStdString(newsMarker), flag)) return true;
    // Only an exact "Y" sets the flag; the texts below are read whatever it says.
    Core.NewsPending = flag == QLatin1String("Y");
    // The three texts follow the flag, each ended by '#'.
    qsizetype pos = page.indexOf(QString::fromStdString(newsMarker)) +
                    qsizetype(newsMarker.size()) + 1 + flag.size() + 1;
    // For "News=Y#a#b#c#" and marker "News", pos starts at 0 + 4 + 1 + 1 + 1 = 7, the "a". On a
    // page that ends early the remaining lines stay empty, as they were cleared above.
    for (QString& line : Core.NewsLines) {
        if (pos >= page.size()) break;
        const qsizetype hash = page.indexOf(QLatin1Char('#'), pos);
        line = page.mid(pos, hash < 0 ? -1 : hash - pos);
        pos = hash < 0 ? page.size() : hash + 1;
    }
    return true;
}

void FetchTopTenServerPath(const std::string& pageScrambled, int mode, bool& chatOn,
                           std::string& result) {
    result.clear();
    const auto page = FetchPage(pageScrambled);
    if (!page) {
        result = "old";
        chatOn = true;
        return;
    }
    // Chat is decided before the pause check, so a paused top ten still reports whether chat is
    // on.
    chatOn = page->find("CTGamesPause") == std::string::npos;
    if (page->find("WTGamesPause") != std::string::npos) {
        result = "pause";
        return;
    }
    const char* marker = mode == 2 ? "WTGamesPatt" : mode == 1 ? "WTGamesPath" : nullptr;
    if (!marker || !ScrambledHttpValue(*page, marker, Servers.ScrambleKeyPages, result))
        result = "old";
}

void FetchStatPath(const std::string& pageScrambled, std::string& result) {
    result.clear();
    const auto page = FetchPage(pageScrambled);
    if (page) ScrambledHttpValue(*page, "StatPath", Servers.ScrambleKeyPages, result);
}

void FetchAccPath(const std::string& pageScrambled, std::string& result) {
    result.clear();
    const auto page = FetchPage(pageScrambled);
    if (page) ScrambledHttpValue(*page, "AccPath", Servers.ScrambleKeyAccounts, result);
}

std::string GetPublicIp() {
    // Goes past the store, so the address is asked for anew on each call.
    const auto text = FetchText(Servers.SiteAddress + "get_ip.php");
    return text ? CodePage::FromUnicode(*text) : std::string();
}

void ListLocalInterfaces() {
    // Cleared first, so a shorter list leaves no old addresses behind.
    for (std::string& a : Core.LocalIpAddresses)
        a.clear();
    const std::vector<std::string> found = LocalIpv4Addresses(Core.LocalIpAddresses.size());
    for (size_t i = 0; i < found.size() && i < Core.LocalIpAddresses.size(); ++i)
        Core.LocalIpAddresses[i] = found[i];
}

void SendUsageReport(int) {}
