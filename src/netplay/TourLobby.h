#pragma once
// The tournament lobby: ten tables of two seats kept by the tournament
// service. A signed-in player takes a free seat (registered with the
// service) and the relay connection of that table opens; the relay deals
// once both seats are connected, and its first deal closes the lobby and
// hands the game to the main window. While seated the player cannot close
// the lobby; a relay error or the service going off frees the seat.
//
// The main window opens it with OpenTournamentLobby(parent) and, after a
// tournament game, ReturnToLobby(parent).
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/SecondaryWindow.h"
#include "engine/TourClient.h"
#include "netplay/LobbyRules.h"
#include "online/ShadedGrid.h"
#include "online/TourServer.h"
#include "platform/Ports.h"

class ImageControl;
class QLabel;
class QLineEdit;
class QTimer;
class TQivCardsButton;
class TClientSocket;
class TourRelayClient;
class RelayEvents;
class TFTour;

// The lobby's program-wide state. A test resets it with `Lobby = LobbyState{}`.
struct LobbyState {
    // The service's state character: 'Y' open, anything else off.
    char TourServerState = 'X';
    // The relay of every table: table 1's address and port value - 1
    // (table n's relay listens on RelayBasePort + n).
    std::string RelayAddress;
    int32_t RelayBasePort = -1;
    // The tournament administrator's nick: sees the relay-address box and
    // may sit beside a player of the same address.
    std::string TourAdminNick = "QivAdmin";
    // The lobby while it is open.
    QPointer<TFTour> FTour;
};
extern LobbyState Lobby;

// What the lobby asks of windows built elsewhere; the main window
// implements it (see platform/Ports.h). Without one each is logged and
// skipped.
class TLobbyPort {
public:
    virtual ~TLobbyPort() = default;
    // The "Top 10" button: the tournament top ten (grey looks) or the world
    // viewer on its tournament table (purple look).
    virtual void ShowTopTen(QWidget* parent) = 0;
    // The relay's first deal closed the lobby: the main window starts the
    // tournament game's round (mode 0 a new game, 1 the next round).
    virtual void StartTournamentGame(int mode) = 0;
    // The player's place among the tournament's scores; `ok` false when it
    // could not be read.
    virtual int32_t ReadOwnPlace(int32_t score, bool& ok) = 0;
};

// The program's one relay client, bound to the relay connection CS() on
// first use. The main window's game wiring gives it the table's events.
TourRelayClient& TournamentRelay();
// The main window's side of the relay (sounds, dials, memo, round); null
// until the game wiring installs it. Not owned.
void SetTournamentTableEvents(RelayEvents* events);

// The main window's tournament command: "WOpenFo", then the lobby for a
// signed-in account, else "Log in to your account!".
void OpenTournamentLobby(QWidget* parent);
// After a tournament game: the game is no longer one, and a new lobby opens.
void ReturnToLobby(QWidget* parent);

// The own-results grid of the grey looks: 2 columns of 147 and 6 rows of 48
// pixels, the text 13 pixels below a cell's top.
class TLobbyGrid : public TShadedGrid {
    Q_OBJECT
public:
    static constexpr int ColCount = 2;
    static constexpr int RowCount = 6;
    static constexpr int ColWidth = 147;
    static constexpr int RowHeight = 48;
    explicit TLobbyGrid(QWidget* parent = nullptr);
    // $CCCCFF on even rows, $CCFFCC on odd ones.
    static TColor RowColour(int row);
};

class TFTour : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFTour(QWidget* parent = nullptr);
    ~TFTour() override;

    // Table labels ButtonT01..ButtonT10 and seat buttons ButtonT01a..T10b,
    // index 1..10 (0 unused).
    std::array<TQivCardsButton*, 11> TableLabels{};
    std::array<TQivCardsButton*, 11> SeatA{};
    std::array<TQivCardsButton*, 11> SeatB{};
    TQivCardsButton* ButtonUp = nullptr;
    TQivCardsButton* ButtonOk = nullptr;
    TQivCardsButton* ButtonTop = nullptr;
    QLabel* LabelWe = nullptr;
    QLabel* LabelPl = nullptr;
    ImageControl* Image1 = nullptr; // own results in the purple look
    ImageControl* Image2 = nullptr; // icon of the grey looks
    ImageControl* Image3 = nullptr; // server state
    TLobbyGrid* SG = nullptr;
    QLineEdit* Edit1 = nullptr; // the administrator's relay address
    QTimer* Timer1 = nullptr;   // 10 s refresh
    QTimer* Timer2 = nullptr;   // 1 s relay watcher

    // The own results drawn on Image1 in the purple look, rows 0..5.
    std::array<QString, 6> OwnLabels, OwnValues;

    void RefreshTournamentTables();
    void ShowTableSeats(int table, TQivCardsButton* a, TQivCardsButton* b, const std::string& nick1,
                        const std::string& nick2, int32_t score1, int32_t score2);
    void ClickSeat(int table, int seat);
    void ShowOwnTourData();
    void Timer1Timer();
    void Timer2Timer();
    void ButtonTopClick();
    TQivCardsButton* SeatButton(int table, int seat) const;

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void SetCursors() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetLobbyFonts();
    void FitTableButtons();
    void FormShow();
    void DrawServerState();
    void DrawGreyIcon();
    // Frees the player's own seat (action 0) with `sex` in the record;
    // nothing when no seat is held.
    void ReleaseOwnSeat(char sex);
    // The relay connection: "disA" when it is established, then closed.
    void DropRelay();
    void ReleaseBecauseServerOff();
    bool refreshing_ = false;
    bool watching_ = false;
};
