#pragma once
#include <QPoint>
#include <QString>
// The main window's commands that are not moves of the game: the menu's
// pictures and buttons, the balloons shown when the pointer rests on them,
// the turn-taking of the two menu animations and the calendar timer's tick.
// The texts and the link checks are pure functions, tested without a window.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/HintBalloon.h"
#include "platform/Ports.h"

class QObject;
class QEvent;
class QWidget;
class TForm1;

// Where the download command asks for a file name and how it fetches the
// file. The program binds none and uses the desktop's save dialog and its
// own HTTP client; a test binds its own (see platform/Ports.h).
class TDownloadPort {
public:
    virtual ~TDownloadPort() = default;
    // Asks where to save a download; an empty answer cancels.
    virtual QString AskSaveFile(const QString& fileName, const QString& filter,
                                const QString& folder) = 0;
    // Downloads `url` into `path` (whole or not at all).
    virtual bool Download(const std::string& url, const QString& path) = 0;
};

// The radio stream, for the radio commands; the main window implements it.
// Without one the radio has no stream.
class TRadioStreamPort {
public:
    virtual ~TRadioStreamPort() = default;
    // The player frees the stream it has before it makes a new one.
    virtual void StartRadioStream() = 0;
    virtual void StopRadioStream() = 0;
};

// Program-wide values of the commands. A test resets them with
// `Commands = CommandsState{}`.
struct CommandsState {
    // The two sites of the product page; one is picked at random.
    std::string ProductSite1 = "http://www.zorvak.invalid";
    std::string ProductSite2 = "http://zorvak.invalid";
};
extern CommandsState Commands;

inline constexpr const char* ProductPagePath1 = "/progr/cards.php#Label_Zorvak";
inline constexpr const char* ProductPagePath2 = "/progr/cards.html#Label_Zorvak";

// ---- Pure parts ----

struct TBalloonText {
    QString Title;
    QString Text;
    TALHintBalloonArrowPosition Arrow = bapBottomRight;
    bool operator==(const TBalloonText&) const = default;
};
// The account picture's balloon for a user state (outside 1..3 counts as 1).
TBalloonText AccountBalloon(int userState, const QString& nick);
// The balloon of a menu control by its object name; nothing for a control
// without one.
std::optional<TBalloonText> MenuBalloon(const QString& controlName);
// The game-number balloon's text (lines joined by LF CR), or empty when no
// balloon shows.
QString GameNumberBalloonText(int32_t gameNumber, int32_t sessionGame);

// The file name a download proposes: what follows the last '/' of the
// address, without query or anchor, and never a path (empty when nothing
// usable is left).
QString ProposedDownloadName(const std::string& link);
// The save dialog's filter for that name: e|*.e| with e its extension.
QString DownloadFilter(const QString& fileName);

// ---- Commands ----

void ToggleRecordsViewMode(TForm1& form);
void NextTitleCaptionStyle(TForm1& form);
void DownloadLinkedFile(TForm1& form, const char* titleGender);
void OpenStorePage(TForm1& form, const char* titleGender);
void OpenProductPage(TForm1& form);
void OpenWorldStatistics(TForm1& form);
// Left button: radio on or off; the radio window (right button) comes later.
void RadioIconMouseDown(TForm1& form, bool leftButton);
void ShowGameNumberBalloon(int32_t gameNumber, int32_t sessionGame, QWidget* control);
// The frame-change events of the menu animations (1 or 2).
void MenuAnimationFrameChanged(TForm1& form, int which, int frame);
void TimerCalTick(TForm1& form);

// Connects the menu's pictures, buttons and items to their commands, and
// the hooks of other parts to the window's routines.
void WireMainCommands(TForm1& form);
// The hint of a scoreboard at a point in its own pixels: the round's
// points along the top, the match points at the bottom middle, at the table
// only.
QString ScoreboardHint(QPoint at, bool atTable);
// Balloons on mouse enter and leave; true when the event was one of them.
bool HandleBalloonEvent(TForm1& form, QObject* watched, QEvent* e);
