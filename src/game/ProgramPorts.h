#pragma once
// The composition root of the program: the one object that implements
// every port the parts below the main window declare, made by the main
// window and bound for its lifetime (see platform/Ports.h). A step a port
// adds must be implemented here, or the program does not compile.
#include <cstdint>
#include <string>

#include "game/EndOfGame.h"
#include "game/MainCommands.h"
#include "game/Notices.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "netplay/TourLobby.h"
#include "online/AccountWindow.h"
#include "online/PassportPort.h"
#include "online/RatingGame.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/OptionsWindow.h"
#include "platform/Ports.h"

class TForm1;

class TProgramPorts final
    : public TPorts<TMainScreenPort, TOptionsPort, TCaptionPort, TCalendarPort, TChatWindowPort,
                    TRadioStreamPort, TRoundWindowPort, TEndOfGamePort, TRatingGamePort,
                    TAccountTabPort, TPassportPort, TLobbyPort> {
public:
    explicit TProgramPorts(TForm1& form) : form_(form) {}

    // ---- TMainScreenPort ----
    void ShowMainScreen(int mode) override;
    void DrawMusicButtons(int button, bool pressed) override;
    // ---- TOptionsPort ----
    bool MenuScreenShowing() override;
    void RedrawMainScreen() override;
    void ShowCalendarTiles() override;
    void NetworkChanged(bool network) override;
    void PlayMidi(bool play) override;
    void MenuAnimations(bool animate) override;
    void LoadMedalGlyphs() override;
    void LoadRadioDefaults(bool fetchListAgain) override;
    void ShowPassportWindow() override;
    // ---- TCaptionPort ----
    void LayoutOptionsWindow() override;
    void OptionsCaptions() override;
    void DrawLanguageFlag() override;
    bool IntroShowing() override;
    void DrawLanguageCaption() override;
    void DrawModeCaption(bool network) override;
    // ---- TCalendarPort ----
    bool DrawCalendarTiles(const QString& fontName, int daySize, int monthSize, uint8_t& tileCount,
                           TInfoCal& tiles, uint8_t language) override;
    // ---- TChatWindowPort ----
    void ShowChatWindow() override;
    // ---- TRadioStreamPort ----
    void StartRadioStream() override;
    void StopRadioStream() override;
    // ---- TRoundWindowPort ----
    void ShowScoreSheet() override;
    void SendMessage(MessageChannel channel, const std::string& text) override;
    // ---- TEndOfGamePort ----
    void RefreshSidePanels() override;
    void DrawWaitBar(bool shown) override;
    void ShowServerWriteWindow() override;
    int32_t ReadRatingPlace(bool& ok, int32_t& games, int32_t& rating) override;
    void ShowEndCycleWindow() override;
    void CloseLanSocket(uint8_t netRole) override;
    // ---- TRatingGamePort ----
    void ShowAccountWindow() override;
    void AccountChanged(uint8_t userState) override;
    // ---- TAccountTabPort ----
    void MakeTab(TFAcc1& window, int tab) override;
    void DrawTab(TFAcc1& window, int tab) override;
    // ---- TPassportPort ----
    void ShowPassport() override;
    // ---- TLobbyPort ----
    void ShowTopTen(QWidget* parent) override;
    void StartTournamentGame(int mode) override;
    int32_t ReadOwnPlace(int32_t score, bool& ok) override;

private:
    TForm1& form_;
};
