// The World Top Ten send window against the fake World Top Ten service:
// the passport conditions, the automatic "My Passport" prompt, the send
// path and the card, in every look.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakePassport.h"
#include "fakes/FakeQivTables.h"
#include "online/PendingWrites.h"
#include "online/ScoreWriteWindow.h"
#include "online/ServerTables.h"
#include "platform/HttpClient.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

namespace {

using Mode = FakeQivTables::Mode;

class ScoreWriteWindow : public testing::Test {
protected:
    TempProgramFolder folder;
    std::optional<FakePassport> passport;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables fake{server};
    int prompts = 0;

    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Core.TopTenServer = fake.TablesUrl();
        Core.SaluteButtons = 0;
        Core.PassportNick = "Ann";
        Core.PassportCity = "Oslo";
        Core.PassportCountry = "1-035";
        Core.PassportSex = "W";
        Game.CycleScore = 1234;
        Game.TopTenPlace = -1;
        passport.reset();
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
    }
    void TearDown() override {
        passport.reset();
        SoundPlayer::SetHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the window and lets its first-show prompt run.
    TFormServerWrite* Open() {
        auto* w = new TFormServerWrite;
        w->show();
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
        return w;
    }

    size_t Writes() const {
        size_t n = 0;
        for (const FakeRequest& r : server.Requests())
            n += r.form.count("score");
        return n;
    }
};

TEST_F(ScoreWriteWindow, SendingWritesTheCycleOnceAndShowsThePlace) {
    FakeQivTables::Row better;
    better.Score = 5000;
    better.Nick = "Bob";
    fake.AddRow(TableDesktop, better);
    QPointer<TFormServerWrite> w = Open();
    ASSERT_TRUE(w->Button1->isEnabled());
    const QImage before = w->Image2->Picture().copy();
    w->Button1->click();

    const FakeRequest write = server.Requests().back();
    EXPECT_EQ(write.form.at("gid"), "32");
    EXPECT_EQ(write.form.at("nick"), "Ann");
    EXPECT_EQ(write.form.at("city"), "Oslo");
    EXPECT_EQ(write.form.at("country"), "1-035");
    EXPECT_EQ(write.form.at("score"), "1234");
    EXPECT_EQ(write.form.at("R7"), "W");
    EXPECT_EQ(write.form.at("R9"), "#");
    EXPECT_EQ(write.form.at("R10"), "#*");
    EXPECT_EQ(Game.TopTenPlace, 2);
    EXPECT_TRUE(w->ScoreSent);
    EXPECT_FALSE(w->Button1->isEnabled());
    // The card now carries the place lines.
    EXPECT_NE(w->Image2->Picture(), before);

    // Sent is sent: an edit of the passport does not reopen Send.
    passport.emplace([] { Core.PassportNick = "Anna"; });
    w->Button2->click();
    EXPECT_FALSE(w->Button1->isEnabled());
    w->Button1->click();
    EXPECT_EQ(Writes(), 1u);
    EXPECT_TRUE(dialogs.shown.empty());
    w->Button3->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ScoreWriteWindow, AFailedSendSaysSoAndCanBeRepeated) {
    for (Mode mode : {Mode::Fail, Mode::Damaged, Mode::Refuse}) {
        SCOPED_TRACE(int(mode));
        dialogs.Clear();
        fake.SetWriteMode(mode);
        Game.TopTenPlace = -1;
        QPointer<TFormServerWrite> w = Open();
        w->Button1->click();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Link);
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Unable to write the result of the game!"));
        EXPECT_EQ(Game.TopTenPlace, -1);
        EXPECT_FALSE(w->ScoreSent);
        EXPECT_TRUE(w->Button1->isEnabled());
        // Again, with the service back.
        fake.SetWriteMode(Mode::Normal);
        w->Button1->click();
        EXPECT_TRUE(w->ScoreSent);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        w->close();
    }
    // No service at all.
    dialogs.Clear();
    Core.TopTenServer = "http://127.0.0.1:1/top10.php";
    QPointer<TFormServerWrite> w = Open();
    w->Button1->click();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Unable to write the result of the game!")});
    w->close();
}

TEST_F(ScoreWriteWindow, AScoreWhoseCountFromBeforeCannotBeReadIsNotSent) {
    // An older row of the same score stands on the table. The count of such
    // rows before the send cannot be read: nothing is sent, so no row could
    // be taken for this one, and the place is not shown.
    FakeQivTables::Row older;
    older.Score = 1234;
    older.Nick = "Ann";
    older.Country = "1-035";
    older.City = "Oslo";
    fake.AddRow(32, older);
    int reads = 0;
    fake.InterfereWhen([&reads](const std::map<std::string, std::string>& f, auto&) {
        return f.count("nick") && !f.count("score") && ++reads == 1;
    });
    QPointer<TFormServerWrite> w = Open();
    w->Button1->click();
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Unable to write the result of the game!")});
    EXPECT_EQ(Game.TopTenPlace, -1);
    EXPECT_FALSE(w->ScoreSent);
    EXPECT_TRUE(w->Button1->isEnabled());
    EXPECT_TRUE(PendingWrites::Load().empty());
    // Readable again, the count is taken and the score goes once.
    w->Button1->click();
    EXPECT_EQ(Writes(), 1u);
    EXPECT_TRUE(w->ScoreSent);
    fake.InterfereWhen({});
    w->close();
}

TEST_F(ScoreWriteWindow, AScoreWhoseAnswerStallsIsNeverSentTwice) {
    // The table stores the row and its answer stalls past the time-out.
    // Send stays enabled after a failure, and a repeat reads the table
    // first: the row is there, so it is not written again. Each click is an
    // action of its own, as in the window's own loop.
    const ShortHttpPolicy policy(100);
    // Room for every step of a click however slow the machine: the budget
    // is not what is tried here.
    HttpPolicy().actionMs = 5000;
    using Fields = std::map<std::string, std::string>;
    const struct {
        const char* what;
        int stalls; // the write's answer, then the reads after it
        int clicks; // until the place shows
    } cases[] = {{"the write's answer", 1, 1}, {"the write's answer and the read after it", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHttpServer s2;
        FakeQivTables tables{s2};
        Core.TopTenServer = tables.TablesUrl();
        // An older cycle of the same score is there already.
        tables.AddRow(TableDesktop, {1234, "Ann", "1-035", "Oslo", "W"});
        tables.AddRow(TableDesktop, {5000, "Bob", "1-001", "Oslo", "M"});
        dialogs.Clear();
        Game.TopTenPlace = -1;
        QPointer<TFormServerWrite> w = Open();
        tables.StallRepliesWhen(
            [n = std::make_shared<int>(0)](const Fields& f) {
                // From the write on: the read before it answers.
                if (f.count("score")) *n = 1;
                return *n > 0;
            },
            c.stalls, 2000);
        for (int click = 1; click <= 3 && !w->ScoreSent; ++click) {
            const HttpAction action;
            ASSERT_TRUE(w->Button1->isEnabled());
            w->Button1->click();
            EXPECT_EQ(w->ScoreSent, click == c.clicks) << click;
        }
        size_t rows = 0;
        for (const auto& r : tables.Rows(TableDesktop))
            rows += r.Nick == "Ann" ? 1 : 0;
        EXPECT_EQ(rows, 2u);
        // Below the older row of the same score.
        EXPECT_EQ(Game.TopTenPlace, 3);
        EXPECT_EQ(dialogs.shown.size(), size_t(c.clicks - 1));
        EXPECT_FALSE(w->Button1->isEnabled());
        EXPECT_TRUE(PendingWrites::Load().empty());
        w->close();
    }
}

TEST_F(ScoreWriteWindow, ThePassportDecidesSend) {
    const struct {
        std::string nick, city;
        bool onShow, afterEdit;
    } cases[] = {
        {"Ann", "Oslo", true, true},
        {"\xC0\xED\xFF", "Oslo", true, false},           // a Cyrillic nick: on show only
        {"Ann", "\xCC\xEE\xF1\xEA\xE2\xE0", true, true}, // a Cyrillic city
        {"A", "Oslo", false, false},
        {"Ann Lee", "Oslo", false, false},
        {"Ann", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick + " / " + c.city);
        Core.PassportNick = c.nick;
        Core.PassportCity = c.city;
        EXPECT_EQ(TFormServerWrite::SendAllowedOnShow(), c.onShow);
        EXPECT_EQ(TFormServerWrite::SendAllowedAfterEdit(), c.afterEdit);
        QPointer<TFormServerWrite> w = Open();
        EXPECT_EQ(w->Button1->isEnabled(), c.onShow);
        w->Button2->click(); // no passport window yet: the passport stays
        EXPECT_EQ(w->Button1->isEnabled(), c.afterEdit);
        w->close();
    }
    EXPECT_EQ(Writes(), 0u);
}

TEST_F(ScoreWriteWindow, TheDefaultNickAsksForThePassportOnceAndSendFollowsIt) {
    // A bad city at first: Send opens once the prompt has put things right.
    Core.PassportNick = "Incognito";
    Core.PassportCity = "X";
    QPointer<TFormServerWrite> w = new TFormServerWrite;
    w->show();
    EXPECT_FALSE(w->Button1->isEnabled());
    passport.emplace([this] {
        ++prompts;
        Core.PassportNick = "Ann";
        Core.PassportCity = "Oslo";
    });
    QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(w->PassportPromptDue);
    EXPECT_TRUE(w->Button1->isEnabled());
    // Not again on a later show.
    w->hide();
    w->show();
    QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    EXPECT_EQ(prompts, 1);
    w->close();

    // Another nick is not asked for; a prompt left "Incognito" keeps the
    // on-show rule (the default nick is a valid one).
    Core.PassportNick = "Ann";
    w = Open();
    EXPECT_EQ(prompts, 1);
    w->close();
    passport.emplace([this] { ++prompts; });
    Core.PassportNick = "Incognito";
    w = Open();
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(w->Button1->isEnabled());
    w->close();
    // Without a passport window the prompt does nothing.
    passport.reset();
    w = Open();
    EXPECT_TRUE(w->Button1->isEnabled());
    w->close();
}

// Design 2's caption keeps inside its plate's ends, in every language, at a
// readable size.
TEST_F(ScoreWriteWindow, TheCaptionKeepsToItsPlate) {
    const QFont given = SerifFont(36, true);
    for (int language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(language);
        Core.LanguageIndex = uint8_t(language);
        const std::vector<TSpanText> lines = ServerWriteCaption();
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 2u);
        for (const TSpanText& t : lines) {
            EXPECT_GE(t.X1, 24);
            EXPECT_LE(t.X2, 265 - 24);
            EXPECT_TRUE(TextFits(t.Font, t.Text, t.X2 - t.X1 - 1)) << t.Text.toStdString();
            EXPECT_GE(FontPixels(t.Font), ReadableFloorPixels(given));
            // Its capitals on the 64-pixel plate (the window's fit check
            // holds them off the plate's frame).
            const QFontMetrics fm(t.Font);
            EXPECT_GE(t.Y + fm.ascent() - fm.capHeight(), 4) << t.Text.toStdString();
            EXPECT_LE(t.Y + fm.ascent(), 60) << t.Text.toStdString();
        }
    }
    Core.LanguageIndex = 0;
}

TEST_F(ScoreWriteWindow, EachLookShowsTheCardAndEscIsIgnored) {
    ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                             folder.Shared());
    ResourceModules::ClearCache();
    const struct {
        bool purple;
        int aux;
        QSize size;
        int cardTop, cardHeight, firstButton;
    } looks[] = {
        {false, 1, {325, 575}, 65, 400, 470},
        {false, 2, {325, 590}, 80, 400, 485},
        {false, 3, {325, 625}, 115, 400, 520},
        {true, 2, {325, 525}, 100, 300, 415},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.aux + (l.purple ? 10 : 0));
        Core.PurpleDesign = l.purple;
        Core.AuxDesign = uint8_t(l.aux);
        QPointer<TFormServerWrite> w = Open();
        ASSERT_EQ(w->Look(), l.purple ? TWindowLook::Purple : TWindowLook(l.aux - 1));
        EXPECT_EQ(w->size(), l.size);
        EXPECT_EQ(w->Image2->geometry(), QRect(5, l.cardTop, 315, l.cardHeight));
        EXPECT_EQ(w->Button1->y(), l.firstButton);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("World Top Ten"));
        EXPECT_EQ(w->Button1->text(), QStringLiteral("Send"));
        EXPECT_EQ(w->Button2->text(), QStringLiteral("Passport"));
        EXPECT_EQ(w->Button3->text(), QStringLiteral("Close"));
        EXPECT_EQ(w->Image1->isVisible(), !l.purple);
        EXPECT_EQ(w->Timer48->isActive(), l.purple);
        // No place yet: the card's place lines stay empty. Text in the
        // card's colours stands on the score lines and not below them.
        const QImage card = w->Image2->Picture();
        const int scoreTop = l.purple ? 207 : 257, placeTop = l.purple ? 245 : 295;
        auto inked = [&](int top, int bottom) {
            int n = 0;
            const QColor value = l.purple ? QColor(Qt::yellow) : QColor(Qt::red);
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < 315; ++x)
                    n += card.pixelColor(x, y) == value;
            return n;
        };
        EXPECT_GT(inked(scoreTop, scoreTop + 22), 20);
        EXPECT_EQ(inked(placeTop, std::min(card.height(), placeTop + 45)), 0);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &esc);
        EXPECT_TRUE(w->isVisible());
        w->Button3->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(" | ").toStdString();
}

} // namespace
