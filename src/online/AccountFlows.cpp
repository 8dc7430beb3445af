/*
 * Runs the account form's request sequences over the shared web client and puts the results into
 * Online and Game. Reads pair their values with a success flag, and a failed read of the record,
 * member count or profile stores a blank value, so nothing of an earlier member remains.
 * Game.UserState decides which personal reads are made. Order matters: personal reads take nick
 * and password from CurrentUser, and the president's nick comes from the top ten.
 */
#include "online/AccountFlows.h"
#include "online/PendingWrites.h"

#include <QLoggingCategory>

#include "core/LinkMessage.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "online/AccountRules.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/WebTransport.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcAccountFlows, "zorvak.online.account")

namespace {

const char* const NoDate = "00.00.0000";

std::string Scrambled(const std::string& password) {
    return ScrambleText(password, Servers.ScrambleKeyAccounts);
}

void ReadOwnRecord() {
    const TQivUser& u = Online.CurrentUser;
    bool ok = false;
    TQivGame game;
    ReadGameRecord(SharedWebClient(), AccountServerAddress(), u.Nick, u.Pw, Online.GameKeyPrefix,
                   game, ok);
    // A failed read blanks the record, and the flag below tells this apart from a new account's
    // zeros.
    Game.CurrentGame = ok ? game : TQivGame{};
    Online.GameRecordReadOk = ok;
    if (!ok) return;
    // The second request reuses ok. If the record reads but its place does not, the record stays
    // with Place 0 and GameRecordReadOk ends false.
    const int32_t place = ReadPlaceByRating(SharedWebClient(), AccountServerAddress(),
                                            Online.GameKeyPrefix, Game.CurrentGame.Rating, ok);
    Game.CurrentGame.Place = ok ? place : 0;
    Online.GameRecordReadOk = ok;
}

void ReadMembers() {
    bool ok = false;
    const int32_t n = ReadMemberCount(SharedWebClient(), AccountServerAddress(), ok);
    // -1 marks an unread count, which 0 could not.
    Online.MemberCount = ok ? n : -1;
    Online.MemberCountReadOk = ok;
}

void ReadOwnProfile() {
    bool ok = false;
    TInfo14 info;
    ReadProfileInfo(SharedWebClient(), AccountServerAddress(), Online.CurrentUser.Nick, info, ok);
    Online.CurrentUser.Info = ok ? info : TInfo14{};
}

void ReadPresident() {
    // Row 1 is the leader, since the reply reader fills the rows from index 1. The table is not
    // fetched here, so after a log-in this is the one read earlier.
    const std::string nick = Online.RatingTopTen[1].Nick;
    // Cleared before the early return, so an empty table does not keep the former president.
    Online.PresidentInfo = TInfo14{};
    Online.PresidentAvatarLoaded = false;
    // An empty table has no president to ask about.
    if (ValidateAccountField(std::string_view(nick), AccountNick) == 1) return;
    bool ok = false;
    TInfo14 info;
    ReadProfileInfo(SharedWebClient(), AccountServerAddress(), nick, info, ok);
    if (ok) Online.PresidentInfo = info;
    Online.PresidentAvatarLoaded = DownloadAvatar(nick, 2);
}

void ReadOwnPhoto() {
    Online.OwnAvatarLoaded = DownloadAvatar(Online.CurrentUser.Nick, 1);
}

} // namespace

void ReadAccountWindowData() {
    bool ok = false;
    TQivTop10Rows rows;
    // Must come before ReadPresident, which takes its nick from these rows.
    ReadTopTen(SharedWebClient(), AccountServerAddress(), Online.GameKeyPrefix, rows, ok);
    Online.RatingTopTen = rows;
    Online.TopTenReadOk = ok;
    if (Game.UserState > UserStates::SignedOut) ReadOwnRecord();
    ReadMembers();
    if (Game.UserState > UserStates::SignedOut) {
        ReadOwnPhoto();
        ReadOwnProfile();
    }
    ReadPresident();
}

void ResetAccountFields() {
    TQivUser& u = Online.CurrentUser;
    u.City.clear();
    u.EMail.clear();
    u.Country2 = "1-001";
    u.Country1 = "Russia";
    u.Sex = 'M';
    u.DateR = NoDate;
}

int CreateAccount(const QDate& today) {
    TQivUser& u = Online.CurrentUser;
    // Set before the request because u is what gets registered; a refusal puts NoDate back.
    u.DateR = RegistrationDate(today);
    u.R01 = u.R02 = u.R03 = "xxx";
    u.R04 = u.R05 = u.R06 = 0;
    const int result = RegisterAccount(SharedWebClient(), AccountServerAddress(), u);
    switch (result) {
    case 0:
        ShowLinkMessage(W::AccCreated());
        break;
    case 1:
        ShowLinkMessage(W::AccNickTaken());
        break;
    default:
        ShowLinkMessage(W::AccCouldNotCreate());
        break;
    }
    qCInfo(lcAccountFlows) << "account creation:" << result;
    if (result != 0) {
        // A refusal also signs out a member who was signed in before.
        Game.UserState = UserStates::SignedOut;
        u.DateR = NoDate;
        return result;
    }
    Game.UserState = UserStates::SignedIn;
    ReadMembers();
    // The account exists now; a log-in that fails right after must not
    // take away what the player typed or the stored password.
    TQivUser read;
    bool ok = false;
    LogIn(SharedWebClient(), AccountServerAddress(), u.Nick, u.Pw, read, ok);
    if (ok) {
        // Filled in before u is overwritten, because the log-in reply carries no scrambled
        // password.
        read.PwC = Scrambled(u.Pw);
        u = read;
    } else {
        u.PwC = Scrambled(u.Pw);
    }
    ReadOwnRecord();
    Online.OwnAvatarLoaded = false;
    ReadOwnProfile();
    return 0;
}

bool LogInAccount() {
    const TQivUser& u = Online.CurrentUser;
    TQivUser read;
    bool ok = false;
    LogIn(SharedWebClient(), AccountServerAddress(), u.Nick, u.Pw, read, ok);
    // u refers to CurrentUser, so this takes the typed password before the assignment below
    // replaces it.
    read.PwC = Scrambled(u.Pw);
    if (!ok) {
        qCInfo(lcAccountFlows) << "log-in failed";
        ShowLinkMessage(W::AccLoginFailed());
        Online.GameRecordReadOk = false;
        Online.MemberCountReadOk = false;
        return false;
    }
    Game.UserState = UserStates::SignedIn;
    Online.CurrentUser = read;
    // What an earlier click or run left unsettled for this member is
    // finished first, so the record and balance read are the outcome.
    FinishPendingWrites();
    ReadOwnRecord();
    ReadMembers();
    ReadOwnPhoto();
    ReadOwnProfile();
    ReadPresident();
    return true;
}

void SignOutAccount() {
    Game.UserState = UserStates::SignedOut;
    Online.OwnAvatarLoaded = false;
    TQivUser& u = Online.CurrentUser;
    // Nick, password and the personal fields are left alone; only these three numbers are reset.
    u.R04 = u.R05 = u.R06 = 0;
}

void SetRatingGame(bool on) {
    // RatingCheckEnabled guards only switching on, so a rating game can still be switched off
    // after the flag is cleared. Ticking while signed out matches neither branch and leaves the
    // state as it is.
    if (on && Game.UserState == UserStates::SignedIn && Online.RatingCheckEnabled)
        Game.UserState = UserStates::RatingGame;
    else if (!on && Game.UserState == UserStates::RatingGame)
        Game.UserState = UserStates::SignedIn;
}
