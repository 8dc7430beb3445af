#pragma once
// Program-wide state owned by the core services: every user setting with its
// default, the values derived from them, and the results of the start-up
// pages. A test resets it with `Core = CoreState{}`.
#include <array>
#include <cstdint>
#include <string>

#include <QImage>
#include <QPointer>
#include <QString>

#include "platform/Array1.h"

struct CoreState {
    // ---- Settings kept in Zorvak.ini ----
    uint8_t LanguageIndex = 0;
    bool SoundOn = true;
    bool MusicOn = true;
    bool GifAnimationOn = true;
    bool FlyCardsOn = true;
    uint8_t RecordsViewMode = 1;
    bool NetworkGame = false;
    uint8_t OwnCursor = 1;
    uint8_t CardSpeed = 4;
    uint8_t WindowSize = 1;
    bool InstallCounted = true;
    bool VoteSent = true;
    bool RadioListFromServer = true;
    uint8_t TitleCaptionStyle = 1;
    bool NewButtons = false;
    bool PurpleDesign = false;
    uint8_t AuxDesign = 2;
    uint8_t MenuDesign = 0;
    uint8_t TableDesign = 0;
    uint8_t SaluteButtons = 1; // set at program start only, not by LoadSettings
    uint8_t SaluteCards = 1;   // likewise
    uint8_t CardFacesIndex = 0;
    uint8_t CardBacksIndex = 0;
    bool OneDeckAlways = false;
    uint8_t GameToFivePoints = 0;
    QString FontDecor = QStringLiteral("Comic Sans MS");
    QString FontSerif = QStringLiteral("Comic Sans MS");
    QString FontFixed = QStringLiteral("FixedSys");
    QString FontConew = QStringLiteral("Courier New");
    int32_t FontScaleDecor = 100;
    int32_t FontScaleSerif = 100;
    int32_t FontScaleFixed = 100;
    int32_t FontScaleConew = 100;
    std::string LanServerIp = "127.0.0.1";
    std::string LanPort = "25666";
    int32_t BackgroundPicture = 2;
    int32_t BackgroundColour = 0;
    QString PlayerName = QStringLiteral("Mr.X");
    std::string TopTenServerScrambled;
    std::string PassportNick = "Incognito"; // at most 12
    std::string PassportCountry = "1-001";  // at most 15
    std::string PassportCity = "Moscow";    // at most 15
    std::string PassportSex = "M";          // 1
    std::string StatServerScrambled;
    bool SaveGamesAsGif = false;
    uint8_t GifCaptureMode = 1;
    int32_t GifFrameDelay = 1000;

    // ---- Derived when the settings are loaded ----
    std::string TopTenServer;
    std::string StatServer;
    std::string AccountServer; // kept scrambled, unscrambled at each use
    bool TopTenEnabled = false;
    bool ChatEnabled = false;
    // The settings file was read whole enough to give the interface language
    // (the club file's Russian flag then leaves the language alone).
    bool SettingsGaveLanguage = false;

    // ---- Results of the start-up information page ----
    std::string StoreLink;
    std::string DownloadLink;
    bool NewsPending = false;
    std::array<QString, 3> NewsLines;
    std::array<std::string, 6> LocalIpAddresses;

    // ---- Window size and scaling (set by the window-size applier) ----
    int32_t MainClientWidth = 760;
    int32_t MainClientHeight = 500;
    double ScaleFactorX = 1.0;
    double ScaleFactorY = 1.0;
    double ScaleFactor = 1.0;

    // ---- Card pictures ----
    // 1 below scale 1.3 (the 69 x 94 classic pictures), 0 from 1.3, 2 from 2.0.
    uint8_t ClassicCards = 1;
    // Drawn card size outside classic mode; CardWidth is set by UpdateCardWidth.
    int32_t CardWidth = 71;
    int32_t CardHeight = 96;
    // 0 or 5: horizontal inset of the table cards and of the table layout.
    int32_t CardInset = 0;
    bool WideCardFaces = true;
    uint8_t BackPictureIndex = 1; // 1..10
    // Faces by card entry (rank, then suit: 4(r-1)+s+1), classic and large.
    Array1<QImage, 32> FaceBitmaps;
    Array1<QImage, 32> FacePngs;
    // Backs of the current style, upright and turned by a quarter.
    Array1<QImage, 10> BackBitmaps;
    Array1<QImage, 10> BackBitmapsSideways;
    Array1<QImage, 10> BackPngs;
    Array1<QImage, 10> BackPngsSideways;

    // ---- Table background ----
    // The main window's background at its client size (the small window's
    // textures keep their own size, which is that client size).
    QImage BackgroundJpeg;

    // ---- Balloon hints ----
    // The balloon control last made (a TALHintBalloonControl); null once it
    // is freed, which happens right after it has shown its balloon.
    QPointer<QObject> HintBalloon;
};

extern CoreState Core;
