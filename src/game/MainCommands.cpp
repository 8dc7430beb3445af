/*
 * Carries out the main window's commands and shows the balloons of its pictures. The first half
 * works out texts and file names from its arguments and the shared state in Core, Game, Online and
 * Notices; the commands after it show them, save files, open pages or change that state and
 * redraw. WireMainCommands binds the commands to the controls, mostly through the table gate.
 * HandleBalloonEvent takes the hover events, picks a text by the control's object name, and also
 * turns a left release on a notice siren into its command.
 */
#include "game/MainCommands.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <memory>

#include "core/CoreState.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/ServerConfig.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "extras/CalendarTiles.h"
#include "game/EndOfGame.h"
#include "game/LobbyWiring.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "game/Notices.h"
#include "game/OptionsWiring.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "online/OnlineState.h"
#include "online/RatingGame.h"
#include "online/StatWindow.h"
#include "options/AddOns.h"
#include "options/Captions.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "platform/ProgramState.h"
#include "platform/Shell.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcCommands, "zorvak.game.commands")

CommandsState Commands;
namespace {
// Assigning a fresh CommandsState covers fields added later too, as long as they have their
// defaults in the struct.
const TStateReset CommandsReset([] { Commands = CommandsState{}; });
}

namespace {

void OpeningSound() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
}

// The feed comes before the return. GameNumberBalloonText puts this between its lines, with none
// after the last.
const QString LineBreak = QStringLiteral("\n\r");

QString Quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void ShowBalloon(const TBalloonText& b, QWidget* control) {
    ShowStyledTextBalloon(b.Title, b.Text, Core.FontDecor, TColor(0x000080), TColor(0x0000FF),
                          TColor(0xE1FFFF), TColor(0x0000FF), 5000, 9, 1, b.Arrow, control);
}

} // namespace

// ---- Pure parts ----

TBalloonText AccountBalloon(int userState, const QString& nick) {
    // A state other than the two named falls to the signed-out text, which leaves nick out, so the
    // caller may pass the nick without checking the state first.
    switch (userState) {
    case UserStates::SignedIn:
        return {W::PanelLoggedIn(), nick, bapBottomLeft};
    case UserStates::RatingGame:
        return {W::PanelRatingGame(), nick, bapBottomLeft};
    default:
        return {W::PanelNotLoggedIn(),
                W::MenuLoginToAccount() + QStringLiteral(" / ") + W::MenuCreateAccount(),
                bapBottomLeft};
    }
}

// The names are matched against the widgets' object names, so renaming a control without changing
// it here silently loses its balloon. No match gives nullopt, which HandleBalloonEvent answers by
// letting the event pass.
std::optional<TBalloonText> MenuBalloon(const QString& name) {
    if (name == QLatin1String("ImTR"))
        return TBalloonText{W::PanelOnlineTournament(), W::MenuTakeThePlace(), bapBottomRight};
    if (name == QLatin1String("ImHp"))
        return TBalloonText{W::HelpItem(), QStringLiteral("Online-") + W::HelpItem(),
                            bapBottomRight};
    if (name == QLatin1String("ImAc"))
        return AccountBalloon(Game.UserState, CodePage::ToUnicode(Online.CurrentUser.Nick));
    if (name == QLatin1String("ImageAdvR2"))
        return TBalloonText{QStringLiteral("World Top 10"),
                            QStringLiteral("Windows / Android / Account"), bapBottomLeft};
    if (name == QLatin1String("ImageAdvR3"))
        return TBalloonText{W::StatTitle(), QStringLiteral("World-") + W::StatTitle(),
                            bapBottomLeft};
    if (name == QLatin1String("ImageAdvR1"))
        return TBalloonText{W::PanelSupportUs(), W::MenuThankYou(), bapBottomLeft};
    if (name == QLatin1String("ImageAdvL1"))
        return TBalloonText{W::PanelMoreGames(), W::MenuPlayOtherGames(), bapBottomRight};
    // Index 0 keeps the file's name the same in each language, while the messages further down use
    // the title of Core.LanguageIndex.
    if (name == QLatin1String("ImageAdvL2"))
        return TBalloonText{W::PanelDownload(), Quoted(TitleText(0) + QStringLiteral(".apk")),
                            bapBottomRight};
    // The same cycle length is written out in GameNumberBalloonText; the two have to change
    // together.
    if (name == QLatin1String("Button9"))
        return TBalloonText{W::MenuGamesInCycle() + QLatin1Char(':'), QStringLiteral("25"),
                            bapBottomRight};
    if (name == QLatin1String("ImRadio"))
        return TBalloonText{W::PanelInternetRadio() + QLatin1Char(':'), Notices.RadioState.Name,
                            bapTopRight};
    return std::nullopt;
}

// Works out the positions 1-based, so an exact multiple shows the full count and not 0. With g =
// 50 and 4 deals per game, 50 % 25 = 0 becomes 25 / 25, and 50 % 4 = 2 gives 2 / 4. A rating game
// takes its cycle from s but its session still from g: g = 30, s = 7 shows cycle 7, not 5.
QString GameNumberBalloonText(int32_t g, int32_t s) {
    // An empty text makes ShowGameNumberBalloon show nothing.
    if (Game.LanClientAwaitingDeal) return {};
    // At least 1, since d is the divisor of the session's remainder below.
    const int32_t d = std::max<int32_t>(1, Game.DealsPerGame);
    const int userState = Game.UserState;
    int32_t cycle = (userState == UserStates::RatingGame ? s : g) % 25;
    if (cycle == 0) cycle = 25;
    int32_t session = g % d;
    if (session == 0) session = d;
    if (Game.TournamentGame) session = 1;
    const QString a = W::CountGamesAll() + QLatin1Char(' ') + QString::number(g);
    const QString b =
        W::CountGamesCycle() + QLatin1Char(' ') + QString::number(cycle) + QStringLiteral(" / 25");
    const QString c = W::MenuRoundInSession() + QLatin1Char(' ') + QString::number(session) +
                      QStringLiteral(" / ") +
                      (Game.TournamentGame ? QStringLiteral("1") : QString::number(d));
    // A tournament shows no cycle line, and this test comes first so that it wins over the rating
    // and network case. A game that is none of these gets no session line.
    if (Game.TournamentGame) return a + LineBreak + c;
    if (userState == UserStates::RatingGame || Core.NetworkGame)
        return a + LineBreak + b + LineBreak + c;
    return a + LineBreak + b;
}

// Example: "files/My%20Game.apk?v=2" loses its query, then its path, and is decoded to "My
// Game.apk". A link that ends in a slash gives an empty name.
QString ProposedDownloadName(const std::string& link) {
    std::string name = link;
    // The address's own parts first: anchor and query say nothing of the
    // file's name.
    if (const auto cut = name.find_first_of("?#"); cut != std::string::npos) name.resize(cut);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    // Decoding can bring separators back: "a%2Fb.apk" has no slash to cut at above, becomes
    // "a/b.apk" here and ends as "ab.apk". The removals therefore have to follow this line.
    QString q = QUrl::fromPercentEncoding(QByteArray::fromStdString(name));
    // Nothing that could lead out of the chosen folder.
    q.remove(QLatin1Char('/'));
    q.remove(QLatin1Char('\\'));
    q.remove(QLatin1Char(':'));
    // A control character rejects the whole name instead of being dropped from it; the save dialog
    // then opens with no name proposed.
    for (const QChar c : q)
        if (c.unicode() < 0x20) return {};
    // Tested after the removals because they can produce such a name: ".%2F." decodes to "./." and
    // is left as "..".
    if (q == QLatin1String(".") || q == QLatin1String("..")) return {};
    return q;
}

// Builds caption and pattern split by bars, for the download port: "game.apk" gives "apk|*.apk|".
// A name with no dot gives "|*.|". The Qt dialog in DownloadLinkedFile needs another form and
// builds its own.
QString DownloadFilter(const QString& fileName) {
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString e = dot < 0 ? QString() : fileName.mid(dot + 1);
    return e + QStringLiteral("|*.") + e + QLatin1Char('|');
}

// ---- Commands ----

void ToggleRecordsViewMode(TForm1& form) {
    if (Core.SaluteButtons) PlayClickRipple();
    OpeningSound();
    // Swaps 1 and 2; another value stays as it is. The swap has to come before the table is drawn,
    // which takes the new mode.
    if (Core.RecordsViewMode == 1)
        Core.RecordsViewMode = 2;
    else if (Core.RecordsViewMode == 2)
        Core.RecordsViewMode = 1;
    ShowRecordsTable(form, Core.RecordsViewMode, RecordsClubFile());
}

void NextTitleCaptionStyle(TForm1& form) {
    // Runs through 1 to 7 and round again: 3 becomes 4, 7 becomes 1, and a stored value above 7
    // also returns to 1.
    Core.TitleCaptionStyle = Core.TitleCaptionStyle >= 7 ? 1 : uint8_t(Core.TitleCaptionStyle + 1);
    DrawLanguageCaption(form);
    DrawModeCaption(form, Core.NetworkGame);
}

// Asks for the target first and downloads second, both through the port if one is set, else
// through the Qt dialog and HttpClient. A missing link ends in a message and a cancelled dialog
// ends silently; otherwise the closing sound tells success from failure.
void DownloadLinkedFile(TForm1& form, const char* /*titleGender*/) {
    OpeningSound();
    if (Core.DownloadLink.empty()) {
        ShowLinkMessage(Quoted(TitleText(Core.LanguageIndex)) + QLatin1Char(' ') +
                        W::MenuApkUnavailable());
        return;
    }
    const QString name = ProposedDownloadName(Core.DownloadLink);
    const QString folder = Folders::ProgramFolder();
    QString target;
    auto* download = PortOf<TDownloadPort>();
    if (download) {
        target = download->AskSaveFile(name, DownloadFilter(name), folder);
    } else {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString e = dot < 0 ? QString() : name.mid(dot + 1);
        target = QFileDialog::getSaveFileName(
            &form, QString(), folder + name,
            e.isEmpty() ? QString() : e + QStringLiteral(" (*.") + e + QLatin1Char(')'));
    }
    if (target.isEmpty()) return;
    // Only the web's own addresses; the file is saved, never run.
    bool ok = IsHttpUrl(Core.DownloadLink);
    // A refused link skips the download but still reaches the failure sound at the end.
    if (ok) {
        if (download) {
            ok = download->Download(Core.DownloadLink, target);
        } else {
            // The window's thread waits on the download: a line at the
            // window's foot, painted at once, shows that it moves.
            std::unique_ptr<QLabel> line;
            // The label is made at the first progress report, so a download that reports none
            // shows no line. The pointer is declared outside the callback to keep one label across
            // reports, and its destruction at the end of this block takes the line off the window.
            HttpOptions o;
            o.kind = HttpKind::Download;
            o.maxBytes = HttpDownloadLimitBytes;
            o.progress = [&form, &line](int64_t received, int64_t total) {
                if (!line) {
                    line = std::make_unique<QLabel>(&form);
                    line->setTextFormat(Qt::PlainText);
                    line->setAutoFillBackground(true);
                    line->setGeometry(0, form.height() - 20, form.width(), 20);
                    line->show();
                }
                line->setText(QStringLiteral("  ") + DownloadProgressText(received, total));
                line->repaint();
            };
            HttpClient http;
            ok = http.DownloadToFile(Core.DownloadLink, target, o);
        }
    }
    PlayWavResource(ok ? QStringLiteral("WToMenK") : QStringLiteral("WWrongs"), false,
                    Core.SoundOn);
}

void OpenStorePage(TForm1&, const char* /*titleGender*/) {
    OpeningSound();
    // An empty link and a failed opening both fall through to the message; only a page that opened
    // returns here.
    if (!Core.StoreLink.empty() && OpenLink(QString::fromStdString(Core.StoreLink))) return;
    ShowLinkMessage(Quoted(TitleText(Core.LanguageIndex)) + QLatin1Char(' ') +
                    W::PanelOnGooglePlay() + QLatin1Char(' ') + W::MenuTemporarilyUnavailable());
}

void OpenProductPage(TForm1&) {
    OpeningSound();
    Rng::SeedRandomly();
    // A draw of 0 or 1: 0 takes the first site with its own path, 1 the second with its own.
    const bool first = Rng::Below(2) == 0;
    OpenLink(QString::fromStdString(first ? Commands.ProductSite1 + ProductPagePath1
                                          : Commands.ProductSite2 + ProductPagePath2));
}

void OpenWorldStatistics(TForm1& form) {
    OpeningSound();
    (new TFStat(&form))->exec();
}

// Without a usable radio either button brings the message, so that test comes before the one for
// the left button.
void RadioIconMouseDown(TForm1& form, bool leftButton) {
    auto& radio = Notices.RadioState;
    if (!radio.CanUse) {
        ShowLinkMessage(W::MenuCantFind() + QLatin1Char(' ') + QLatin1String(RadioListFileName) +
                        QStringLiteral(" + ") + QLatin1String(RadioLibraryName));
        return;
    }
    if (!leftButton) return; // the radio window comes with the radio
    // The flag is flipped first and then decides between start and stop. With no stream port only
    // the flag and the indicator change.
    radio.Enabled = !radio.Enabled;
    if (auto* stream = PortOf<TRadioStreamPort>()) {
        if (radio.Enabled)
            stream->StartRadioStream();
        else
            stream->StopRadioStream();
    }
    DrawRadioIndicator(form);
}

void ShowGameNumberBalloon(int32_t g, int32_t s, QWidget* control) {
    const QString text = GameNumberBalloonText(g, s);
    if (text.isEmpty()) return;
    ShowBalloon({W::MenuCurrentGame(), text, bapBottomRight}, control);
}

// Plays the menu's two animations in turn: when one reaches its last frame it is rewound and the
// other started. Outside the menu, or with animations turned off, no turn is passed on.
void MenuAnimationFrameChanged(TForm1& form, int which, int frame) {
    if (!Win.MenuScreenShowing || !Core.GifAnimationOn) return;
    TGifAnimator* one = form.RxGIFAn1;
    TGifAnimator* two = form.RxGIFAn2;
    auto rewind = [](TGifAnimator* g) {
        g->SetAnimate(false);
        g->SetFrameIndex(0);
    };
    if (which == 1) {
        // Frames count from 0, so frame + 1 is the number shown. The smaller of the set count and
        // the real one ends the turn: with 10 set and 8 in the animation, frame 7 is the last. The
        // inner max keeps an animation that reports no frames from giving a limit of 0.
        if (frame + 1 >= std::min(Menu.GifFrameCount1, std::max(1, one->FrameCount()))) {
            rewind(one);
            two->SetAnimate(true);
        }
        return;
    }
    // The first animation has precedence: if the second reports a frame while the first runs, the
    // second is stopped, so they don't play side by side.
    if (one->Animate()) {
        rewind(two);
        return;
    }
    if (frame + 1 >= std::min(Menu.GifFrameCount2, std::max(1, two->FrameCount()))) {
        rewind(two);
        one->SetAnimate(true);
    }
}

// One timer drives both the calendar tiles and the notices, so stopping it or changing its
// interval affects both.
void TimerCalTick(TForm1& form) {
    TurnCalendarTiles(form);
    PollNotices(form);
}

// ---- Wiring ----

QString ScoreboardHint(QPoint at, bool atTable) {
    // The point is in the scoreboard picture's own coordinates. (60, 20) lies in the round's upper
    // strip and (60, 50) in the numbers; (60, 40) falls in the gap between them and (20, 50) left
    // of the numbers, and both get an empty hint.
    if (!atTable) return {};
    if (at.y() <= 38) return W::PointsOfCurrentRound();
    if (at.y() >= 41 && at.x() >= 46 && at.x() <= 94) return W::ScoreboardNumbers();
    return {};
}

// Meant to run once per window: a second call would, for one, put a second pair of name plate
// filters on the form.
void WireMainCommands(TForm1& form) {
    TForm1* f = &form;
    for (ImageControl* board : {form.ImageTab1, form.ImageTab2, form.ImageTab3}) {
        // Without tracking, Qt reports moves only while a button is held, and the hint has to
        // follow the bare pointer.
        board->setMouseTracking(true);
        board->OnMouseMove = [board](QPoint at, Qt::KeyboardModifiers) {
            board->setToolTip(ScoreboardHint(at, !Win.IntroShowing && !Win.MenuScreenShowing));
        };
    }
    using TableGate::Connect;
    using TableGate::Gated;
    Connect(form.BMode, &QPushButton::clicked, &form, [f] { ToggleRecordsViewMode(*f); });
    auto click = [](ImageControl* c, std::function<void()> run) {
        c->OnClick = Gated(std::move(run));
    };
    click(form.ImCaption, [f] { NextTitleCaptionStyle(*f); });
    click(form.ImageAdvL2, [f] { DownloadLinkedFile(*f, "\xD0\xBC"); });
    click(form.ImageAdvL3, [f] { OpenStorePage(*f, "\xD0\xBC"); });
    click(form.ImHp, [f] { OpenProductPage(*f); });
    click(form.ImageAdvR3, [f] { OpenWorldStatistics(*f); });
    // Bound to the press and not to OnClick because the handler needs to know which button it was.
    form.ImRadio->OnMouseDown = Gated([f](Qt::MouseButton b, QPoint, Qt::KeyboardModifiers) {
        RadioIconMouseDown(*f, b == Qt::LeftButton);
    });
    Connect(form.MChat, &QAction::triggered, &form, [f] { OpenChatWindow(*f); });
    Connect(form.TimerCal, &QTimer::timeout, &form, [f] { TimerCalTick(*f); });
    // Set directly, not through Gated as the clicks are, since a frame change is no command of the
    // player.
    form.RxGIFAn1->OnFrameChanged = [f](int frame) { MenuAnimationFrameChanged(*f, 1, frame); };
    form.RxGIFAn2->OnFrameChanged = [f](int frame) { MenuAnimationFrameChanged(*f, 2, frame); };

    WireOptionsWindow(form);

    WireTournamentLobby(form);
}

// True means the event was dealt with here, false that it should go on. Only direct children of
// the form count; a control nested deeper gets no balloon from this.
bool HandleBalloonEvent(TForm1& form, QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Enter && e->type() != QEvent::Leave &&
        e->type() != QEvent::MouseButtonRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->parentWidget() != &form) return false;
    if (e->type() == QEvent::MouseButtonRelease) {
        // The notice sirens are animations, not image controls.
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        // A release while the gate is held goes on to the animation.
        if (w == form.RxGIFAnNews || w == form.RxGIFAnChat)
            return TableGate::Click([&] {
                if (w == form.RxGIFAnNews)
                    OpenNewsPage(form);
                else
                    OpenChatWindow(form);
            });
        // Every release has returned by here, so below this block an event that is not Enter can
        // only be Leave.
        return false;
    }
    // Handled apart from MenuBalloon because its text needs the game's numbers. KonL + 1 is the s
    // of a rating game's cycle: KonL 24 shows 25 / 25, and KonL 25 starts again at 1 / 25.
    if (w == form.ImageKon) {
        if (e->type() == QEvent::Enter)
            ShowGameNumberBalloon(Game.GameNumber, Game.CurrentGame.KonL + 1, w);
        else
            CloseHintBalloons();
        return true;
    }
    const auto balloon = MenuBalloon(w->objectName());
    if (!balloon) return false;
    if (e->type() == QEvent::Enter)
        ShowBalloon(*balloon, w);
    else
        CloseHintBalloons();
    return true;
}
