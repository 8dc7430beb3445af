#pragma once
// One input as the maker's configuration page, read by every reader of it.
// Whatever the page holds, a link the program keeps is http or https, and a
// server value is one of the reader's words or unscrambles to an http or
// https address.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/ServerPages.h"
#include "platform/CodePage.h"
#include "platform/HttpClient.h"

inline void ConfigPageFuzzOne(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string scrambled =
        ScrambleText("http://config.invalid/page.txt", Servers.ScrambleKeyPages);
    ServerPageStore store;
    store.Keep(UnscrambleText(scrambled, Servers.ScrambleKeyPages), CodePage::ToUnicode(bytes));
    UseServerPages use(store);

    // The markers of the information page the start-up reads.
    FuzzCheck(FetchServerInfo(scrambled, "NewsZorvak5.3", "DownLoad_Link_Zorvak",
                              "Google_Play_Link_Zorvak"));
    FuzzCheck(Core.StoreLink.empty() || IsHttpUrl(Core.StoreLink));
    FuzzCheck(Core.DownloadLink.empty() || IsHttpUrl(Core.DownloadLink));

    const auto serverValue = [](const std::string& value, uint16_t key) {
        return value.empty() || IsHttpUrl(UnscrambleText(value, key));
    };
    for (int mode = 0; mode <= 2; ++mode) {
        bool chatOn = false;
        std::string result;
        FetchTopTenServerPath(scrambled, mode, chatOn, result);
        FuzzCheck(result == "pause" || result == "old" ||
                  serverValue(result, Servers.ScrambleKeyPages));
    }
    std::string stat, acc;
    FetchStatPath(scrambled, stat);
    FuzzCheck(serverValue(stat, Servers.ScrambleKeyPages));
    FetchAccPath(scrambled, acc);
    FuzzCheck(serverValue(acc, Servers.ScrambleKeyAccounts));
}
