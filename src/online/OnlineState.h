#pragma once
// Program-wide state of the online services: the signed-in account, its
// game record, the last rating top ten, the members' photos and the service
// settings of this area. A test resets it with `Online = OnlineState{}`.
#include <cstdint>
#include <string>

#include <QImage>

#include "online/Accounts.h"
#include "platform/Array1.h"

struct OnlineState {
    // ---- Service settings ----
    // The 13-character user agent by which the service knows this program.
    std::string UserAgent = "ZorvakQiv/1.0";
    // The members' photo folder ending in "/", scrambled under the accounts key.
    std::string AvatarFolder = DefaultAvatarFolder();

    // ---- Accounts ----
    TQivUser CurrentUser;       // the signed-in account, or the one being created
    TQivTop10Rows RatingTopTen; // row 1 is the club's president

    // ---- Top-ten viewers' choices, kept while the program runs ----
    uint8_t TopTenTable = 0;    // purple world viewer: table 1..7
    uint8_t TopTenPeriod = 1;   // grey world viewer: 1 desktop, 2 mobile, 3 account
    uint8_t TopTenTourKind = 0; // world viewer's table 5: 0 score, 1 rating, 2 games
    uint8_t TourTopTenKind = 0; // tournament top ten: 0 score, 1 rating, 2 games
    // The account's state is Game.UserState (the round reads it too).
    std::string GameKeyPrefix = "crdzor";
    int32_t MemberCount = 0;
    bool UserFileSaved = false;
    bool RatingGameReady = false;
    // The current game counts for the world rating.
    bool RatingGameOn = false;
    // The account window offers its rating-game check box (1) or not (0).
    uint8_t RatingCheckEnabled = 0;
    TInfo14 PresidentInfo;
    // Outcomes of the account window's reads: the tabs show "No Connect"
    // where a read failed.
    bool GameRecordReadOk = false;
    bool TopTenReadOk = false;
    bool MemberCountReadOk = false;
    // From the account window's making until the mouse first moves over its
    // first tab: typing into the nick and password does not offer saving.
    bool AccountTabUntouched = true;

    // ---- Members' photos (JPEG pictures) ----
    QImage OwnAvatar;
    bool OwnAvatarLoaded = false;
    QImage PresidentAvatar;
    bool PresidentAvatarLoaded = false;
    Array1<QImage, 4> SeatAvatars;

    static std::string DefaultAvatarFolder();
};

extern OnlineState Online;
