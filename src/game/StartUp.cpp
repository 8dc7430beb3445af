#include "game/StartUp.h"

#include "game/MusicPlayer.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLoggingCategory>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

#include "core/Backgrounds.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/HintBalloon.h"
#include "core/IntroScreen.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/SecondaryWindow.h"
#include "core/ServerConfig.h"
#include "core/ServerPages.h"
#include "core/Settings.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/Radio.h"
#include "game/StaleCopies.h"
#include "game/TableLayout.h"
#include "online/AccountRules.h"
#include "online/Accounts.h"
#include "online/GameStats.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/OptionsWindow.h"
#include "platform/Folders.h"
#include "platform/ResourceModules.h"

Q_LOGGING_CATEGORY(lcStartUp, "zorvak.game.startup")

namespace {

constexpr int HintPauseMs = 250;
constexpr int HintHideMs = 5000;

// The pause before a hint shows comes from the style.
class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return HintPauseMs;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Every hint of the program hides after the same time, whatever its length,
// and shows its text as it stands: many hold nicks and titles from servers.
class HintDuration : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        const QString text = w->toolTip();
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        auto* he = static_cast<QHelpEvent*>(e);
        QToolTip::showText(he->globalPos(), PlainHintText(text), w, QRect(), HintHideMs);
        return true;
    }
};

// The configuration page as the start-up fetched it: the information reader
// and the settings' readers read the same page, and a page that could not be
// had is not asked for again.
ServerPageStore& StartUpPages() {
    static ServerPageStore pages;
    return pages;
}

} // namespace

bool PrepareProgramFolder(const QString& folder) {
    if (!Folders::Init(folder)) return false;
    // A new installation starts with the files an installer would provide.
    Folders::AddSeedStep([](const QString& f) { SeedClubFiles(f); });
    Folders::AddSeedStep([](const QString& f) { SeedSettingsFile(f); });
    Folders::SeedIfNew(SettingsFileName);
    // Add-on libraries built with the program go where downloads put them.
    ResourceModules::InstallBundledLibraries();
    InstallRadioStationList();
    RegisterFontSubstitutes();
    return true;
}

void FetchStartUpInformation() {
    StartUpPages().Clear();
    const UseServerPages kept(StartUpPages());
    FetchServerInfo(Servers.ConfigPageScrambled, InfoNewsMarker, InfoDownloadMarker,
                    InfoStoreMarker);
}

void ApplyHintSettings() {
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(Qt::red));
    tips.setColor(QPalette::ToolTipText, QColor(Qt::black));
    QToolTip::setPalette(tips);
    // The style and the filter are set once for the whole run.
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    QApplication::setStyle(new HintStyle);
    qApp->installEventFilter(new HintDuration(qApp));
}

void PostLaunchAndSaveSettings() {
    if (Club.ClubMarker == "kuv") return;
    bool ok = false;
    if (Core.InstallCounted) {
        PostGameStat12(SharedWebClient(), Core.StatServer, Win.GameId, 1, 0, ok);
    } else {
        PostGameStat12(SharedWebClient(), Core.StatServer, Win.GameId, 1, 1, ok);
        Core.InstallCounted = ok;
    }
    SaveSettings();
}

std::string SignInPassword(std::string password) {
    for (char& c : password)
        if (c == ' ' || c == '#' || c == '$') c = '-';
    return password;
}

void AutoSignIn() {
    Game.UserState = UserStates::SignedOut;
    Online.UserFileSaved = false;
    std::string nick, scrambled;
    if (!ReadUserFile(nick, scrambled)) return;
    Online.UserFileSaved = true;
    // The file is outside input: a nick that is none is never sent anywhere.
    if (ValidateAccountField(std::string_view(nick), AccountNick) == 1) return;
    const std::string password =
        SignInPassword(UnscrambleText(scrambled, Servers.ScrambleKeyAccounts));
    TQivUser user;
    bool ok = false;
    LogIn(SharedWebClient(), AccountServerAddress(), nick, password, user, ok);
    Online.CurrentUser = user;
    Online.CurrentUser.PwC = ScrambleText(password, Servers.ScrambleKeyAccounts);
    if (ok) Game.UserState = UserStates::SignedIn;
    qCInfo(lcStartUp) << "automatic sign-in" << (ok ? "succeeded" : "failed");
}

bool StartUpOnFirstPaint(TForm1& form) {
    Win.FirstPaintPending = false;
    RemoveStaleSaveCopies();
    // The settings file first, without the page, so that the intro screen is
    // drawn in its language and on the screen before the first request.
    {
        ServerPageStore none;
        none.Keep(UnscrambleText(Servers.ConfigPageScrambled, Servers.ScrambleKeyPages),
                  std::nullopt);
        const UseServerPages kept(none);
        LoadSettings();
    }
    form.setWindowTitle(TitleText(CurrentLanguage()));
    PrepareIntroScreen(form.Image1->Picture());
    form.Image1->repaint();
    // Then the page, fetched once for all its readers.
    FetchStartUpInformation();
    {
        const UseServerPages kept(StartUpPages());
        ApplyConfigurationPage();
    }
    StartUpPages().Clear();

    const QString folder = Folders::ProgramFolder();
    if (!VerifyClubFile(folder + QLatin1String(ClubFileLocalName), &form) ||
        !VerifyClubFile(folder + QLatin1String(ClubFileNetName), &form))
        return false;

    TableView.ButtonFontColour = ButtonFontColour;
    Win.MusicOnAtStart = Core.MusicOn;
    Opt.MusicClickGuard = Core.MusicOn;

    ApplyCursorSet(false);
    LoadTableBackground(Core.MenuDesign == 1);
    ApplyTableColour();
    // The radio defaults are read by the radio's own part when it is there.
    ApplyButtonStyle();
    ApplyHintSettings();
    LocalizeOptionsAndMenu(true);

    if (Core.NewsPending) ShowLinkMessage(Core.NewsLines[0], Core.NewsLines[1], Core.NewsLines[2]);

    // A silent server holds the window for seconds here, not minutes: the
    // requests keep the HTTP layer's interactive limits.
    PostLaunchAndSaveSettings();
    // The journal of pending writes is opened from its file once a run.
    PendingWrites::Load();
    AutoSignIn();
    // What the last run could not settle with the service is finished now,
    // the signed-in member's writes with it.
    FinishPendingWrites();

    LoadMusicPlaylist(form);
    if (MidiPlayer* player = form.MediaPlayer1()) {
        try {
            PrepareMidiSong(*player, Win.GameId);
            if (Core.MusicOn) PlayMidi(true, *player);
        } catch (const std::exception& e) {
            qCWarning(lcStartUp) << "no MIDI song:" << e.what();
        }
    }
    return true;
}
