#pragma once
// The news and chat notices of the menu and the internet radio's defaults.
// The notices compare the newest news entry on the maker's news page and the
// newest message of the chat board with the numbers kept in two small files
// of the shared folder (one folder above the program folder); the radio
// keeps its chosen station, volume and on/off state in a third file there.
//
// Files (Windows-1251, CR LF, written whole):
//   QivNewsQiv.ini  the number of the newest news entry opened
//   QivChatQiv.ini  the number of the newest chat message seen, then "1"/"0"
//                   for "newest at the bottom" and "open on a new message"
//   QivRadio.ini    station name, stream address, country, logo resource,
//                   on ("1"/"0"), volume 0-100, country filter
//
// A stored news or chat number only ever grows: a check that could not reach
// its server counts as "nothing new" and never writes 0 over what was seen.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Ports.h"

class TForm1;

inline constexpr const char* NewsStateFileName = "QivNewsQiv.ini";
inline constexpr const char* ChatStateFileName = "QivChatQiv.ini";
inline constexpr const char* RadioStateFileName = "QivRadio.ini";
inline constexpr const char* RadioLibraryName = "QivRadio02.dll";
inline constexpr const char* RadioListFileName = "QivRadio.rad";
inline constexpr const char* RadioServerListFileName = "QivRadio.ser";
// Where the station list lies on the maker's site (Servers.SiteAddress).
inline constexpr const char* RadioListSitePath = "downloads/progr/cards/QivRadio.rad";
// What follows the marker on the news page: the entry's five-digit number.
inline constexpr const char* NewsPageMarker = "QivNews";

// The internet radio's state.
struct TRadio {
    bool CanUse = false; // the picture library and a station list are there
    QString Name;        // the chosen station
    std::string URL;     // its stream address (8-bit)
    QString Country;
    QString Resurs; // its logo resource in QivRadio02.dll
    bool Enabled = false;
    uint8_t Volume = 0;      // percent, 0-100
    uint8_t KakStations = 0; // the radio window's country filter
    bool operator==(const TRadio&) const = default;
};

// Program-wide values of the notices and the radio. The notice states
// themselves (0 nothing new, 1 new) are Panels.NewsNoticeState and
// Panels.ChatNoticeState. A test resets them with `Notices = NoticesState{}`.
struct NoticesState {
    // The newest news entry on the page at the last check (0: none found).
    int32_t LatestNewsNumber = 0;
    // The newest chat message the board gave at the last check (0: the read
    // failed); the chat window sets it too.
    int32_t ChatLastNumber = 0;
    // The newest message the user has seen, as the last check read it.
    int32_t ChatShownNumber = 0;
    bool ChatNewestAtBottom = false;
    bool ChatOpenOnNew = false;
    // TimerCal ticks since the last check; they wrap from 255 to 0.
    uint8_t NewsPollCounter = 0;
    uint8_t ChatPollCounter = 0;
    // The news page, scrambled with Servers.ScrambleKeyNews.
    std::string NewsPageScrambled = DefaultNewsPage();
    // The built-in station's stream address.
    std::string BuiltInRadioUrl = "http://radio.zorvak.invalid/avtoradio.mp3";
    TRadio RadioState;
    // The last LoadRadioDefaults found the radio usable and set RadioState
    // (from the file or the built-in station); only then is it saved.
    bool RadioStateLoaded = false;
    // The station list from the server has been asked for this run, and
    // whether it came: it is fetched once, not at every look at the radio.
    bool RadioListFetched = false;
    bool RadioListArrived = false;

    static std::string DefaultNewsPage();
};
extern NoticesState Notices;

// The chat window, for the notices; the main window implements it (see
// platform/Ports.h). Without one the chat counts as "not there".
class TChatWindowPort {
public:
    virtual ~TChatWindowPort() = default;
    // Shows the chat window modally and returns when it has closed.
    virtual void ShowChatWindow() = 0;
};

// ---- News ----

// True when the news page holds an entry newer than the one last opened;
// sets Notices.LatestNewsNumber (0 when the page cannot be had or carries no
// number). Shows nothing.
bool CheckNews();
// Stores Notices.LatestNewsNumber as opened (never below what is stored).
void SaveNewsNoticeState();
// The news picture's click: the newest entry counts as opened, the page
// opens in the browser (http and https only) and the news notice stops.
void OpenNewsPage(TForm1& form);

// ---- Chat ----

// True when the chat board holds a message newer than the one last seen;
// sets ChatLastNumber, ChatShownNumber and the chat window's two options.
// Creates the chat file ("1", "0", "0") when there is none.
bool CheckChat();
// Stores ChatLastNumber (never below what is stored) and the two options.
void SaveChatNoticeState();
// The chat picture, the context-menu item and a new message at the table:
// the newest known message counts as seen, the chat notice stops and the
// chat window opens. With the chat paused the Attention window says so.
// Without a chat window (no TChatWindowPort) nothing happens.
void OpenChatWindow(TForm1& form);

// ---- Polling on the TimerCal tick ----

struct TNoticeTick {
    bool CheckNews = false;
    bool CheckChat = false;
    // The counters after this tick.
    uint8_t NewsPollCounter = 0;
    uint8_t ChatPollCounter = 0;
    bool operator==(const TNoticeTick&) const = default;
};
// One tick of the counters: the news is due from the 3rd tick on while the
// menu shows and no news is pending, the chat from the 90th on any screen
// while no chat notice is pending. A check starts its counter afresh.
TNoticeTick NoticePollTick(uint8_t newsCounter, uint8_t chatCounter, uint8_t newsState,
                           uint8_t chatState, bool menuShowing);
// The last step of the TimerCal tick: runs the checks that are due, shows
// the notices, sounds a new chat message and, at the table with "open on a
// new message", opens the chat window.
void PollNotices(TForm1& form);

// ---- Radio ----

// The built-in station: off, volume 30, no country filter (CanUse as given).
TRadio BuiltInRadioStation(bool canUse = true);
// At start-up and when the options change the add-ons or the list's source:
// whether the radio can be used (its picture library, and the station list
// downloaded or on disk), then the built-in station and over it the stored
// one. The server's list is downloaded once a run, and again only with
// `fetchListAgain` (the player changed the list's source or downloads it).
void LoadRadioDefaults(bool fetchListAgain = false);
// At exit: writes the radio's state (the built-in station when any of its
// texts is empty), only when it was loaded: a radio that could not be used
// leaves the file as it is. A file that cannot be written is passed over
// silently.
void SaveRadioDefaults();
