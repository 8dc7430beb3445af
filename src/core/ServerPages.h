#pragma once
// Readers of the maker's configuration page, the public-address page and the
// list of the computer's own IPv4 addresses. Requests are blocking with the
// HTTP layer's short interactive time-outs; a request that fails or times
// out counts as "no page".
#include <QString>
#include <map>
#include <optional>
#include <string>

// The configuration pages fetched for several readers. While a store is in
// use (UseServerPages), the four page readers fetch each address at most
// once; every later reader of that address reads the kept page, or the
// failure to get it, without asking again.
class ServerPageStore {
public:
    void Clear() { pages_.clear(); }
    // Gives the readers this page (or its failure) for `url` without asking
    // the server.
    void Keep(const std::string& url, std::optional<QString> page) {
        pages_[url] = std::move(page);
    }

private:
    friend std::optional<QString> ReadConfigPage(const std::string& url);
    std::map<std::string, std::optional<QString>> pages_; // by plain address
};

// Puts `store` in use for the page readers while it lives; the store in use
// before comes back after.
class UseServerPages {
public:
    explicit UseServerPages(ServerPageStore& store);
    ~UseServerPages();
    UseServerPages(const UseServerPages&) = delete;
    UseServerPages& operator=(const UseServerPages&) = delete;

private:
    ServerPageStore* previous_;
};

// The configuration page at the plain address `url` as text (lines joined
// by CR LF), through the store in use; nothing when it cannot be had.
std::optional<QString> ReadConfigPage(const std::string& url);

// Reads the information page: sets Core.StoreLink and Core.DownloadLink
// (emptied first; kept only when http or https), and Core.NewsPending and
// Core.NewsLines. Returns false when the page cannot be fetched; the news
// values are then left as they were.
bool FetchServerInfo(const std::string& pageScrambled, const std::string& newsMarker,
                     const std::string& downloadMarker, const std::string& storeMarker);
// result: the World Top Ten server value (scrambled with ScrambleKeyPages),
// "pause" or "old". In all three readers a scrambled value counts as absent
// unless, with surrounding blanks and line breaks dropped, it holds only
// scrambler characters and unscrambles to an http or https address. chatOn: false when the page
// holds "CTGamesPause"; true when the page cannot be fetched.
void FetchTopTenServerPath(const std::string& pageScrambled, int mode, bool& chatOn,
                           std::string& result);
// The statistics server value (scrambled with ScrambleKeyPages), or empty.
void FetchStatPath(const std::string& pageScrambled, std::string& result);
// The account server value (scrambled with ScrambleKeyAccounts), or empty.
void FetchAccPath(const std::string& pageScrambled, std::string& result);

// The caller's public IPv4 address from "get_ip.php" on the maker's site,
// followed by a line break; empty on failure.
std::string GetPublicIp();
// Fills Core.LocalIpAddresses with the first six IPv4 addresses of the
// system's interfaces, in the system's order; the rest stay empty.
void ListLocalInterfaces();
// Usage reports are not sent: does nothing.
void SendUsageReport(int event);

// Shared by the readers: the value of the first occurrence of `marker` (the
// marker, one separator character, the value up to the next '#' or the end).
// Returns false when the marker is absent.
bool PageValue(const std::string& page, const std::string& marker, std::string& value);
