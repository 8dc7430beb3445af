#pragma once
// The nine optional files beside the program (eight resource libraries and
// the radio's station list): where they are looked for and how a missing one
// is fetched from the maker's site. The libraries are only ever read by our
// resource reader as data; nothing downloaded is run.
#include <QString>
#include <array>
#include <string>

#include "platform/HttpClient.h"

// By the number the download buttons pass (1..9).
inline constexpr std::array<const char*, 9> AddOnFileNames = {
    "QivCards06A.dll", "QivCards06B.dll", "QivBackG03.dll",  "QivCalendar01.dll", "QivRadio.rad",
    "QivRadio02.dll",  "QivCVoice3.dll",  "QivCards06C.dll", "QivCGraph1.dll"};
inline constexpr int GraphicsAddOn = 9;
// The radio's station list (the one the server's list is fetched from too).
inline constexpr int RadioListAddOn = 5;

// The file name of an add-on 1..9; empty for another number.
QString AddOnFileName(int fileNo);
// A file counts as present in the folder above the program folder or in
// the program folder itself (both taken from the program folder, never from
// the current folder).
bool AddOnFilePresent(const QString& fileName);
bool AddOnFilePresent(int fileNo);
// The site's address of an add-on: the site, "/downloads/progr/cards/" and
// the file name; empty for another number.
std::string AddOnDownloadAddress(int fileNo);

// Program-wide values of the add-on downloads. A test resets them with
// `AddOns = AddOnState{}`.
struct AddOnState {
    // The maker's site (scheme and host); empty takes Servers.SiteAddress.
    std::string SiteAddress;
    // A download blocks the window: a server that stops sending or sends
    // below the policy's minimum rate is given up.
    HttpOptions Download = [] {
        HttpOptions o;
        o.kind = HttpKind::Download;
        o.maxBytes = HttpDownloadLimitBytes;
        return o;
    }();
};
extern AddOnState AddOns;

// Downloads add-on `fileNo` into the folder above the program folder:
// through a temporary file beside it, renamed into place only when a whole
// 2xx reply arrived. Anything else leaves no file (an older copy stays as it
// was). False for a number outside 1..9. `progress`, when given, hears how
// far a long download has come.
bool FetchAddOnFile(int fileNo, const HttpProgress& progress = {});
// How far a download has come, for its button: "42%" of an announced
// length, "17 KB" without one.
QString DownloadProgressText(int64_t received, int64_t total);
