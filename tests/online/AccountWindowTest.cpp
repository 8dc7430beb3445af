// The account form: rating its fields, what may be used when, the user
// file, creating an account and logging in against the fake accounts
// service, the rating game started from the real window, and the window in
// its looks.
#include <gtest/gtest.h>

#include <QStyleOptionComboBox>

#include "PeWriter.h"
#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "fakes/FakeQivService.h"
#include "online/AccountFlows.h"
#include "online/AccountRules.h"
#include "online/AccountWindow.h"
#include "online/CountryPicker.h"
#include "online/OnlineState.h"
#include "online/RatingGame.h"
#include "online/StateLamp.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "support/TestLibrary.h"
#include "words/Words.generated.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

using Mode = FakeQivService::Mode;

// Keys typed into an edit, one by one, as the player would.
void Type(QWidget* edit, const QString& text) {
    // A key code of 0 leaves the edit only the event's text to go by, so the field's own key
    // filter sees every character as it would from a real keyboard. sendEvent delivers at once and
    // needs no keyboard focus, so the text is in the field when the call returns.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
}

// ---- Rules ----

TEST(AccountField, RatingsFollowKindLengthAndCharacters) {
    // Rating 1 is a refusal, 3 is good and 2 is an acceptable text with Cyrillic letters in it.
    // The rows stand on both sides of each length limit: a nick holds 2 to 12 characters, a city 2
    // to 15, a password 4 to 12. An e-mail only needs an @ with something on each side, so "a@b@c"
    // passes and "ab@" does not.
    const struct {
        const char* text; // code page 1251
        int kind;
        int rating;
    } cases[] = {
        {"", AccountNick, 1},
        {"A", AccountNick, 1},
        {"Ab", AccountNick, 3},
        {"Abcdefghijkl", AccountNick, 3},
        {"Abcdefghijklm", AccountNick, 1},
        {"Ab cd", AccountNick, 1},            // a blank
        {"\xC2\xE0\xF1\xFF", AccountNick, 1}, // Cyrillic nick
        {"\xC2\xE0\xF1\xFF", AccountCity, 2}, // Cyrillic city
        {"\xA8\xEB\xEA\xE0", AccountCity, 2}, // with Ё
        {"Praha", AccountCity, 3},
        {"A", AccountCity, 1},
        {"Abcdefghijklmno", AccountCity, 3},
        {"Abcdefghijklmnop", AccountCity, 1},
        {"abc", AccountPassword, 1},
        {"abcd", AccountPassword, 3},
        {"abcdefghijkl", AccountPassword, 3},
        {"abcdefghijklm", AccountPassword, 1},
        {"ab$d", AccountPassword, 1},
        {"a@b", AccountEMail, 3},
        {"@ab", AccountEMail, 1},
        {"ab@", AccountEMail, 1},
        {"ab", AccountEMail, 1},
        {"a b@c.d", AccountEMail, 1},
        {"a@b@c", AccountEMail, 3},
        {"a", AccountChar, 3},
        {"\xE6", AccountChar, 2},
        {" ", AccountChar, 1},
        {"#", AccountChar, 1},
    };
    // The string_view picks the overload that takes the raw code page bytes. The QString overload
    // is tried separately after the loop, since it has to convert first.
    for (const auto& c : cases)
        EXPECT_EQ(ValidateAccountField(std::string_view(c.text), c.kind), c.rating)
            << c.text << " kind " << c.kind;
    // A character the code page lacks is bad, not a '?' that happens to be.
    EXPECT_EQ(ValidateAccountField(QStringLiteral("ab\u20ACd"), AccountCity), 1);
    // Six Cyrillic letters must rate like the byte strings above: good enough for a city, so 2 and
    // neither 1 nor 3.
    EXPECT_EQ(ValidateAccountField(QStringLiteral("Москва"), AccountCity), 2);
}

TEST(AccountField, TypingFiltersDropWhatTheFieldCannotHold) {
    // The Cyrillic letter is the same one that the rating table holds as the byte E6.
    const QChar cyr(0x0436), blank(' '), latin('x'), backspace('\b');
    EXPECT_TRUE(AccountKeyPasses(cyr, AccountNick)); // typed, then rated red
    EXPECT_TRUE(AccountKeyPasses(cyr, AccountCity));
    EXPECT_FALSE(AccountKeyPasses(cyr, AccountPassword));
    EXPECT_FALSE(AccountKeyPasses(cyr, AccountEMail));
    // Backspace reaches the filter as a character like the others. If a field refused it, the
    // player could type but no longer erase.
    for (int kind : {AccountNick, AccountCity, AccountPassword, AccountEMail}) {
        EXPECT_FALSE(AccountKeyPasses(blank, kind));
        EXPECT_TRUE(AccountKeyPasses(latin, kind));
        EXPECT_TRUE(AccountKeyPasses(backspace, kind));
    }
}

TEST(AccountForm, EnablingRules) {
    // The four ratings go by position: nick first, city second, e-mail last. Each of the spoiled
    // sets lowers a single rating, so a control that changes its answer can be traced to that one
    // field.
    const TAccountRatings good{3, 3, 3, 3}, cyrCity{3, 2, 3, 3}, badMail{3, 3, 3, 1},
        badNick{1, 3, 3, 3};
    struct Case {
        const char* what;
        // Both structs are filled by position, and members left out at the end of a row take their
        // defaults. A member inserted in the middle of either struct would shift the meaning of
        // every row below it without a compile error.
        TAccountSituation s;
        TAccountEnabling e;
    };
    // The situation starts with the user state: 1 signed out, 2 signed in, 3 signed in and playing
    // for the rating. The last two flags normally open Button3 and Button4, as the first row and
    // the "playing for the rating" row show. Both are true in the two locking rows, yet the
    // buttons stay shut, which proves that the lock wins. In state 3 the tick stays even while
    // everything is locked.
    const Case cases[] = {
        {"signed out, all valid",
         {1, good, false, false, false, true, false},
         {true, false, false, true, true, true, false}},
        {"a Cyrillic city still creates", {1, cyrCity}, {true, false, false, true, true}},
        {"log-in needs only nick and password", {1, badMail}, {true, false, false, false, true}},
        {"a bad nick blocks both", {1, badNick}, {true, false, false, false, false}},
        {"signed in, plain opening", {2, badMail, false}, {false, false, false, false, true}},
        {"signed in, rating offered", {2, good, true}, {false, true, false, false, true}},
        {"playing for the rating",
         {3, good, true, false, false, false, true},
         {false, true, true, false, true, false, true}},
        {"a rating game prepared locks all",
         {3, good, true, true, false, true, true},
         {false, false, true, false, false, false, false}},
        {"a rating game under way locks all",
         {1, good, false, false, true, true, true},
         {false, false, false, false, false, false, false}},
    };
    // The flags are compared one by one so that a failure names the control, and the trace names
    // the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TAccountEnabling e = AccountEnabling(c.s);
        EXPECT_EQ(e.Fields, c.e.Fields);
        EXPECT_EQ(e.CheckBox2, c.e.CheckBox2);
        EXPECT_EQ(e.CheckBox2Ticked, c.e.CheckBox2Ticked);
        EXPECT_EQ(e.Button1, c.e.Button1);
        EXPECT_EQ(e.Button2, c.e.Button2);
        EXPECT_EQ(e.Button3, c.e.Button3);
        EXPECT_EQ(e.Button4, c.e.Button4);
    }
}

// ---- Widgets ----

TEST(AccountWidgets, FlagItemsStandOnTheirBackgroundAndLampsFollowTheLevel) {
    // The picture has no alpha channel, so one exact colour marks what is to be replaced.
    // Everything here has that colour except a single pixel one step away from it, which catches a
    // comparison with any tolerance.
    QImage bitmap(14, 12, QImage::Format_RGB32);
    bitmap.fill(FlagBitmapRed);
    bitmap.setPixel(3, 3, qRgb(254, 0, 0)); // nearly red is a flag colour
    const QImage out = FlagOnBackground(bitmap, QColor(10, 20, 30));
    EXPECT_EQ(out.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(out.pixelColor(3, 3), QColor(254, 0, 0));

    // FillContinent counts continents from 1, while the rows of the box count from 0.
    TFlagBox box;
    box.resize(200, 24);
    box.FillContinent(1);
    ASSERT_EQ(box.count(), 49);
    EXPECT_EQ(box.itemText(1), QStringLiteral("Russia"));
    // The second argument asks for the item as selected, which is why its background is the
    // highlight colour.
    const QImage item = box.RenderItem(1, true);
    // The corner of the flag cell shows the item's own background.
    EXPECT_EQ(item.pixelColor(0, 0), box.palette().color(QPalette::Highlight));
    // Disabled in a window whose colour is black (the purple look), the
    // chosen country stands on the disabled box's face, not on black.
    QPalette dark = box.palette();
    // Setting a role without naming a colour group changes all groups, so the disabled window
    // colour turns black too. The disabled button colour is left alone, and the check below can
    // tell the two apart.
    dark.setColor(QPalette::Window, Qt::black);
    box.setPalette(dark);
    box.setCurrentIndex(1);
    box.setEnabled(false);
    // The style is asked where the edit field lies because that depends on the style in use. The
    // sampled point is two pixels inside its right edge, away from the flag and the short name at
    // the left.
    QStyleOptionComboBox opt;
    opt.initFrom(&box);
    const QRect field =
        box.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &box);
    const QImage face = box.grab().toImage();
    EXPECT_EQ(face.pixelColor(field.right() - 2, field.center().y()),
              dark.color(QPalette::Disabled, QPalette::Button));

    EXPECT_EQ(LampPictureName(1), QStringLiteral("LampR24"));
    EXPECT_EQ(LampPictureName(2), QStringLiteral("LampY24"));
    EXPECT_EQ(LampPictureName(3), QStringLiteral("LampG24"));
    // A level outside 1 to 3 falls back to the red lamp and does not yield an empty name.
    EXPECT_EQ(LampPictureName(7), QStringLiteral("LampR24"));
    TStateLamp lamp;
    lamp.SetLevel(3);
    EXPECT_EQ(lamp.Level(), 3);
    EXPECT_EQ(lamp.Picture().size(), QSize(24, 24));
    // The centre pixel is compared with the picture made for level 3, so the test needs no colour
    // of its own.
    EXPECT_EQ(lamp.Picture().pixel(12, 12), LampPicture(3).pixel(12, 12));
}

TEST(AccountWidgets, ThePickerHearsOnlyThePlayersChoices) {
    QWidget parent;
    TCountryPicker picker(&parent);
    int heard = 0;
    std::string code, key;
    picker.OnChange = [&](const std::string& c, const std::string& k) {
        ++heard;
        code = c;
        key = k;
    };
    // The digit before the dash counts continents from 1 and the digits after it are the row in
    // the country list. "2-010" is therefore index 1 in the first box and row 10 in the second.
    picker.SetCode("2-010");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(picker.Continents->currentIndex(), 1);
    EXPECT_EQ(picker.Countries->currentIndex(), 10);
    EXPECT_EQ(picker.Key(), "China");
    // A choice of a continent starts at its "Unknown" row.
    picker.Continents->activated(5);
    // The signal was raised by hand with index 5, and the picker turns it back into a code by
    // adding one: "6-000". The single call also shows that refilling the country list does not
    // report a second change.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(code, "6-000");
    EXPECT_EQ(key, "Unknown");
    EXPECT_EQ(picker.Countries->count(), 55);
    // Qt raises activated for a choice by the user and not when code sets the index. The picker
    // can rely on that to tell the player's choices from those made by SetCode.
    picker.Countries->activated(3);
    EXPECT_EQ(code, "6-003");
    // A damaged code shows Europe with nothing chosen.
    picker.SetCode("x-abc");
    EXPECT_EQ(picker.Continents->currentIndex(), 0);
    EXPECT_EQ(picker.Countries->currentIndex(), -1);
    // The two calls are the continent and the country chosen above. Neither the good nor the
    // damaged SetCode added one.
    EXPECT_EQ(heard, 2);
}

// ---- The service and the window ----

// The rating game's side of the program: the pauses recorded, the account
// window and the change of account as a test gives them.
struct RecordedRatingGame final : TTestPorts<TRatingGamePort> {
    std::vector<std::string>& steps;
    // Both functions may stay empty, and the overrides below then do nothing. Calling an empty
    // std::function would throw, hence the check before each call.
    std::function<void()> showAccountWindow;
    std::function<void(uint8_t)> accountChanged;
    explicit RecordedRatingGame(std::vector<std::string>& s) : steps(s) {}
    void ShowAccountWindow() override {
        if (showAccountWindow) showAccountWindow();
    }
    void AccountChanged(uint8_t userState) override {
        if (accountChanged) accountChanged(userState);
    }
};

// Gives each test its own program folder, recorded dialogs and fake service, and starts it from
// fresh global state. Tests set the globals directly, run the flow or open the window, then look
// at the globals, the service's accounts and requests, and the dialogs shown.
class Account : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeQivService service;

    void SetUp() override {
        // The program keeps its state in globals, so whatever one test leaves there would reach
        // the next. Servers has to be reset before the addresses are set below, because its key
        // scrambles them.
        Core = CoreState{};
        Game = GameState{};
        Online = OnlineState{};
        Servers = ServerConfig{};
        Core.SaluteButtons = 0;
        Core.SoundOn = false;
        // The addresses are stored scrambled, as the program expects to find them. A plain URL
        // here would be unscrambled into nonsense and no request would arrive.
        Core.AccountServer = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
        Online.AvatarFolder = ScrambleText(service.PhotoFolder(), Servers.ScrambleKeyAccounts);
        ResourceModules::ClearCache();
        // Takes the place of real playback and writes a step instead. Only the WWrongs sound gets
        // its own name, found by comparing the bytes; any other is recorded as "sound". The hook
        // keeps a pointer to this fixture, so TearDown must remove it.
        SoundPlayer::SetHook([this](const QByteArray& wav, bool) {
            QByteArray wrong;
            ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                  QStringLiteral("WWrongs"), wrong);
            steps.push_back(wav == wrong ? "WWrongs" : "sound");
        });
        ratingGame.emplace(steps);
    }
    void TearDown() override {
        SoundPlayer::SetHook({});
        ratingGame.reset();
        Servers = ServerConfig{};
        ResourceModules::ClearCache();
        // Windows are created with new and closed without a delete in the tests. No event loop
        // runs between tests, so deletions still waiting in the queue are carried out here, before
        // the fixture's members go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Without a record the account exists but has no entry for the game at all, which differs from
    // a record of zeros. In a record the first text is the number of games and the third the
    // rating.
    void AddAce(std::vector<std::string> record = {}) {
        FakeAccount a;
        a.Pw = "pw12";
        a.City = "Brno";
        a.Country1 = "Czech_Republic";
        a.Country2 = "1-010";
        a.EMail = "ace@x.cz";
        a.DateR = "01.02.2020";
        if (!record.empty()) a.Games["crdzor"] = std::move(record);
        service.AddAccount("Ace", a);
    }
    // What a player typed into the form of a new account.
    static void Typed(const char* nick, const char* pw) {
        // Writes straight into the current user and goes round the window with its filters. PwC,
        // the scrambled password, is left unset, so a test that finds it filled knows that the
        // flow did it.
        Online.CurrentUser.Nick = nick;
        Online.CurrentUser.Pw = pw;
        Online.CurrentUser.City = "Brno";
        Online.CurrentUser.EMail = "me@x.cz";
        Online.CurrentUser.Country2 = "1-010";
        Online.CurrentUser.Country1 = "Czech_Republic";
    }
    void DeadService() {
        // Port 1 of the local machine normally has no listener, so a request fails without leaving
        // the computer. The change stays in Core until something sets the address again; resetting
        // Online does not undo it.
        Core.AccountServer = ScrambleText("http://127.0.0.1:1/a", Servers.ScrambleKeyAccounts);
        Online.AvatarFolder = ScrambleText("http://127.0.0.1:1/p/", Servers.ScrambleKeyAccounts);
    }
    static void SetLook(TWindowLook look) {
        // Grey2 and Purple both end with AuxDesign 2, so PurpleDesign is what tells them apart.
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }
    // The graphics library with the window's purple and design 1 and 3
    // pictures (plain colours).
    void WriteLibrary() {
        TestLibrary lib;
        // Encodes into memory, because the library takes each picture as the bytes of a finished
        // JPEG or PNG file.
        auto encode = [](const QImage& img, const char* format) {
            QByteArray b;
            QBuffer buf(&b);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, format, 100);
            return b;
        };
        // The same size as the window in the purple look. The pictures after it are PNGs stored as
        // raw data, since they need the alpha channel that JPEG lacks.
        QImage bg(770, 680, QImage::Format_RGB32);
        bg.fill(QColor(20, 40, 200));
        lib.Add("JPEG", 0, "GFormAcc1", encode(bg, "JPEG"));
        QImage caption(770, 110, QImage::Format_ARGB32);
        caption.fill(Qt::transparent);
        lib.Add("", PeWriter::RtRcdata, "GFormAcc1Eng", encode(caption, "PNG"));
        QImage strip(15 * 48, 48, QImage::Format_ARGB32);
        strip.fill(QColor(250, 120, 0));
        lib.Add("", PeWriter::RtRcdata, "GIcon48Acc", encode(strip, "PNG"));
        QImage name(300, 48, QImage::Format_ARGB32);
        name.fill(QColor(255, 0, 255));
        lib.Add("", PeWriter::RtRcdata, "MyAccountEng", encode(name, "PNG"));
        folder.Write(GraphicsLibrary, lib.Image());
        ResourceModules::ClearCache();
    }
    // Counts the requests that carry both a game count and a nick. A save the service refuses is
    // counted as well, because the request was still made.
    size_t Saves() const {
        size_t n = 0;
        for (const FakeRequest& r : service.Requests())
            n += r.form.count("crdzorkon") && r.form.count("nick");
        return n;
    }
    // Declared before ratingGame, which holds a reference to it, so it is built earlier and
    // destroyed later.
    std::vector<std::string> steps;
    std::optional<RecordedRatingGame> ratingGame;
};

TEST_F(Account, TheUserFileHoldsThreeLinesOnlyItsOwnerReads) {
    const std::string pwc = ScrambleText("secret1", Servers.ScrambleKeyAccounts);
    EXPECT_EQ(UserFilePath(), folder.Shared() + QStringLiteral("QivUser.qiv"));
    ASSERT_TRUE(SaveUserFile("Ace", pwc));
    QFile f(UserFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // A fixed heading, the nick and the scrambled password, each ended by CR LF. The check on the
    // whole content also rules out anything extra in the file.
    EXPECT_EQ(text, QByteArray::fromStdString("Qiv User File\r\nAce\r\n" + pwc + "\r\n"));
    EXPECT_FALSE(text.contains("secret1"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(UserFilePath()).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string nick, stored;
    ASSERT_TRUE(ReadUserFile(nick, stored));
    EXPECT_EQ(nick, "Ace");
    EXPECT_EQ(UnscrambleText(stored, Servers.ScrambleKeyAccounts), "secret1");

    // A nick that is none, or no stored password, writes nothing over it.
    for (const auto& [n, p] : {std::pair<std::string, std::string>{"../evil", pwc},
                               {"Ace\r\nX", pwc},
                               {"Ace", ""},
                               {"Ace", "a b"}}) {
        // The nick with a line break would push the password off its line, and an empty password
        // or one with a blank is not something scrambling gave. Reading the file again after each
        // refusal shows that the earlier content survived, not merely that false came back.
        EXPECT_FALSE(SaveUserFile(n, p)) << n << " / " << p;
        ASSERT_TRUE(ReadUserFile(nick, stored));
        EXPECT_EQ(stored, pwc);
    }

    EXPECT_TRUE(DeleteUserFile());
    EXPECT_FALSE(QFile::exists(UserFilePath()));
    EXPECT_TRUE(DeleteUserFile()); // already gone
}

TEST_F(Account, CreatingAnAccountAgainstTheService) {
    AddAce();
    struct Case {
        const char* what;
        const char* nick;
        bool dead;
        Mode mode;
        int result;
        QString message;
    };
    // Results are 0 for created, 1 for a nick already taken and 2 for any other failure. The row
    // with the dead service has to stay last, as nothing in the loop puts the working address
    // back.
    const Case cases[] = {
        {"a new nick", "Newbie", false, Mode::Normal, 0, W::AccCreated()},
        {"a nick taken", "Ace", false, Mode::Normal, 1, W::AccNickTaken()},
        {"a refusal", "Other", false, Mode::Refuse, 2, W::AccCouldNotCreate()},
        {"a dead service", "Other", true, Mode::Normal, 2, W::AccCouldNotCreate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the user that the row before left behind; otherwise the date and scrambled
        // password checked below could come from an earlier success.
        Online = OnlineState{};
        Game.UserState = UserStates::SignedOut;
        dialogs.Clear();
        service.SetMode(c.mode);
        if (c.dead) DeadService();
        Typed(c.nick, "pw12");
        // The date is handed in, so the expected text does not depend on the day the test runs.
        EXPECT_EQ(CreateAccount(QDate(2024, 3, 5)), c.result);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        if (c.result == 0) {
            // State 2 means that creating an account also signs the player in, with no second step
            // by the player.
            EXPECT_EQ(Game.UserState, 2);
            // The fixed form, whatever the desktop's short date looks like.
            EXPECT_EQ(service.Account(c.nick)->DateR, "05.03.2024");
            EXPECT_EQ(Online.CurrentUser.DateR, "05.03.2024");
            EXPECT_EQ(Online.CurrentUser.PwC, ScrambleText("pw12", Servers.ScrambleKeyAccounts));
            EXPECT_TRUE(Online.MemberCountReadOk);
        } else {
            EXPECT_EQ(Game.UserState, 1);
            EXPECT_EQ(Online.CurrentUser.DateR, "00.00.0000");
        }
    }
    // Day and month always take two digits: 9 December gives "09.12".
    EXPECT_EQ(RegistrationDate(QDate(2031, 12, 9)), "09.12.2031");
}

TEST_F(Account, AFailedLogInRightAfterCreatingKeepsWhatWasTyped) {
    // The damaged replies keep the bare "ok" of the sign-up and break the
    // log-in's fields.
    service.SetMode(Mode::Damage);
    Typed("Newbie", "pw12");
    // Set in advance, as typing in the window would have done, to see whether the failed log-in
    // wipes it.
    Online.CurrentUser.PwC = ScrambleText("pw12", Servers.ScrambleKeyAccounts);
    // Still 0: the result speaks for the sign-up alone and not for the log-in that follows it.
    ASSERT_EQ(CreateAccount(QDate(2024, 3, 5)), 0);
    EXPECT_EQ(Online.CurrentUser.Nick, "Newbie");
    EXPECT_EQ(Online.CurrentUser.City, "Brno");
    EXPECT_EQ(Online.CurrentUser.EMail, "me@x.cz");
    EXPECT_EQ(Online.CurrentUser.PwC, ScrambleText("pw12", Servers.ScrambleKeyAccounts));
    // An empty scrambled password is refused by SaveUserFile, so saving succeeds only if the
    // failed log-in left PwC in place.
    EXPECT_TRUE(SaveUserFile(Online.CurrentUser.Nick, Online.CurrentUser.PwC));
    std::string nick, stored;
    ASSERT_TRUE(ReadUserFile(nick, stored));
    EXPECT_FALSE(stored.empty());
}

TEST_F(Account, LoggingInAndOut) {
    AddAce({"10", "0", "100.4", "0", "3", "70", "0", "#"});
    struct Case {
        const char* what;
        const char* pw;
        bool dead;
        Mode mode;
        bool ok;
        const char* reply = nullptr; // every request answered so
    };
    const Case cases[] = {
        {"the right password", "pw12", false, Mode::Normal, true},
        {"a wrong password", "pw99", false, Mode::Normal, false},
        {"a damaged reply", "pw12", false, Mode::Damage, false},
        {"a dead service", "pw12", true, Mode::Normal, false},
        // No account's block, no sign-in: never one of "#" fields.
        {"an empty reply", "pw12", false, Mode::Normal, false, ""},
        {"one letter", "pw12", false, Mode::Normal, false, "x"},
        {"a bare ok", "pw12", false, Mode::Normal, false, "ok"},
        {"a portal's page", "pw12", false, Mode::Normal, false,
         "<html>Accept cookies: ok?$</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Online = OnlineState{};
        Game.UserState = UserStates::SignedOut;
        // Both flags start as true so that the failure branch can see them being cleared. Starting
        // from false, the check would pass even if nothing touched them.
        Online.GameRecordReadOk = Online.MemberCountReadOk = true;
        dialogs.Clear();
        service.SetMode(c.mode);
        service.SetFixedReply(c.reply ? std::optional<std::string>(c.reply) : std::nullopt);
        if (c.dead) DeadService();
        Typed("Ace", c.pw);
        // A copy of the whole user, compared after a failure. It catches a log-in that has filled
        // in some fields before it finds out that the reply is bad.
        const TQivUser typed = Online.CurrentUser;
        EXPECT_EQ(LogInAccount(), c.ok);
        if (c.ok) {
            EXPECT_EQ(Game.UserState, 2);
            EXPECT_EQ(Online.CurrentUser.DateR, "01.02.2020");
            EXPECT_EQ(Online.CurrentUser.PwC, ScrambleText("pw12", Servers.ScrambleKeyAccounts));
            // The first text of Ace's record, read as part of the log-in.
            EXPECT_EQ(Game.CurrentGame.Kon, 10);
            EXPECT_TRUE(Online.GameRecordReadOk);
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            EXPECT_EQ(Game.UserState, 1);
            EXPECT_EQ(Online.CurrentUser, typed);
            EXPECT_FALSE(Online.GameRecordReadOk);
            EXPECT_FALSE(Online.MemberCountReadOk);
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, W::AccLoginFailed());
        }
    }
    // Signing out keeps the fields, so the player may log in again at once.
    service.SetMode(Mode::Normal);
    service.SetFixedReply(std::nullopt);
    // DeadService overwrote the address in Core, which the loop does not reset. Without this line
    // the log-ins below would fail.
    Core.AccountServer = ScrambleText(service.Url(), Servers.ScrambleKeyAccounts);
    Typed("Ace", "pw12");
    ASSERT_TRUE(LogInAccount());
    SetRatingGame(true); // not offered: stays 2
    EXPECT_EQ(Game.UserState, 2);
    // The rating game can be chosen only while it is offered. The same call that was ignored above
    // now moves the state from 2 to 3.
    Online.RatingCheckEnabled = 1;
    SetRatingGame(true);
    EXPECT_EQ(Game.UserState, 3);
    // Signing out goes from 3 straight to 1, without passing through 2.
    SignOutAccount();
    EXPECT_EQ(Game.UserState, 1);
    EXPECT_EQ(Online.CurrentUser.Nick, "Ace");
    EXPECT_TRUE(LogInAccount());
}

TEST_F(Account, TheWindowInEachLook) {
    WriteLibrary();
    AddAce();
    const TWindowLook looks[] = {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3,
                                 TWindowLook::Purple};
    // The pages keep their height in the grey looks and only move down with the header: 610 - 60,
    // 626 - 76 and 675 - 125 all leave 550. The purple look leaves 540.
    const QSize sizes[] = {{720, 610}, {720, 626}, {720, 675}, {770, 680}};
    const QPoint pages[] = {{5, 60}, {5, 76}, {5, 125}, {30, 140}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SetLook(looks[i]);
        auto* w = new TFAcc1;
        w->show();
        EXPECT_EQ(w->Look(), looks[i]);
        EXPECT_EQ(w->size(), sizes[i]);
        EXPECT_EQ(w->PageControl1->pos(), pages[i]);
        EXPECT_EQ(w->PageControl1->count(), 6);
        EXPECT_EQ(w->PageControl1->tabText(2), QStringLiteral("Top 10"));
        // With nobody signed in, the nick can be edited while the country's name cannot, as it
        // follows from the picker. The date shows its placeholder of zeros.
        EXPECT_TRUE(w->Edit1->isEnabled());
        EXPECT_FALSE(w->Edit3->isEnabled());
        EXPECT_EQ(w->Edit6->text(), QStringLiteral("00.00.0000"));
        EXPECT_EQ(w->Edit3->text(), QStringLiteral("Russia"));
        EXPECT_FALSE(w->CheckBox2->isEnabled());
        EXPECT_TRUE(w->CheckBox1->isChecked());
        EXPECT_EQ(w->Edit2->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->ComboBox2->count(), 49);
        EXPECT_EQ(w->Button2->text(), W::MenuLoginToAccount());
        // Opening the window is enough to read the member count from the service; no log-in has
        // taken place.
        EXPECT_TRUE(Online.MemberCountReadOk);
        w->close();
        // Finishes the closed window before the next look is set, so that two windows never exist
        // side by side.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Account, TypingOffersSavingOnlyAfterTheMouseWasOverTheTab) {
    auto* w = new TFAcc1;
    w->show();
    ASSERT_FALSE(w->Button3->isEnabled());
    Type(w->Edit1, QStringLiteral("Ace"));
    Type(w->Edit2, QStringLiteral("p w12")); // the blank is dropped
    EXPECT_EQ(Online.CurrentUser.Nick, "Ace");
    EXPECT_EQ(Online.CurrentUser.Pw, "pw12");
    EXPECT_EQ(Online.CurrentUser.PwC, ScrambleText("pw12", Servers.ScrambleKeyAccounts));
    EXPECT_FALSE(w->Button3->isEnabled());
    EXPECT_TRUE(w->Button2->isEnabled());  // nick and password are enough to log in
    EXPECT_FALSE(w->Button1->isEnabled()); // no e-mail yet

    // A move with no button pressed, sent directly to the picture on the tab. It clears
    // AccountTabUntouched, and only from then on does a change by the player offer saving; the
    // move itself offers nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImageN1, &move);
    EXPECT_FALSE(Online.AccountTabUntouched);
    // Filling the form in code is no change of the player's.
    w->UpdateAccountControls();
    EXPECT_FALSE(w->Button3->isEnabled());
    // The letter goes to the end of the text, so the nick becomes "Aces", which is what the file
    // must hold below.
    Type(w->Edit1, QStringLiteral("s"));
    EXPECT_TRUE(w->Button3->isEnabled());

    w->Button3->click();
    EXPECT_TRUE(Online.UserFileSaved);
    EXPECT_FALSE(w->Button3->isEnabled());
    EXPECT_TRUE(w->Button4->isEnabled());
    std::string nick, stored;
    ASSERT_TRUE(ReadUserFile(nick, stored));
    EXPECT_EQ(nick, "Aces");
    EXPECT_EQ(UnscrambleText(stored, Servers.ScrambleKeyAccounts), "pw12");

    // Gone already: deleting still clears the flag and offers saving again.
    ASSERT_TRUE(QFile::remove(UserFilePath()));
    w->Button4->click();
    EXPECT_FALSE(Online.UserFileSaved);
    EXPECT_TRUE(w->Button3->isEnabled());
    EXPECT_FALSE(w->Button4->isEnabled());
    w->close();
}

TEST_F(Account, TheOtherTabsAreDrawnThroughTheirSteps) {
    std::vector<std::string> calls;
    struct RecordedTabs final : TTestPorts<TAccountTabPort> {
        std::vector<std::string>& calls;
        explicit RecordedTabs(std::vector<std::string>& c) : calls(c) {}
        void MakeTab(TFAcc1& w, int tab) override {
            // The tab's picture must exist by the time MakeTab is called, since a port may put its
            // content on it.
            EXPECT_TRUE(w.TabPictures[size_t(tab)]);
            calls.push_back("make " + std::to_string(tab));
        }
        void DrawTab(TFAcc1&, int tab) override { calls.push_back("draw " + std::to_string(tab)); }
    } tabs(calls);
    auto* w = new TFAcc1;
    w->show();
    // Pages count from 0 but the port counts tabs from 1, so page 2 is reported as "draw 3".
    // Before that, opening makes tabs 2 to 6 and only then draws them; tab 1, the form itself,
    // never goes through the port.
    w->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"make 2", "make 3", "make 4", "make 5", "make 6", "draw 2",
                                        "draw 3", "draw 4", "draw 5", "draw 6", "draw 3"}));
    w->close();
}

TEST_F(Account, ARatingGameLocksTheAccount) {
    AddAce();
    Online.CurrentUser.Nick = "Ace";
    Online.CurrentUser.Pw = "pw12";
    Game.UserState = 3;
    // The offered rating and the saved user file would normally open CheckBox2 and Button4.
    // Setting them shows that RatingGameOn overrides both. All of it is set before the window is
    // built, which reads the state as it opens.
    Online.RatingCheckEnabled = 1;
    Online.RatingGameOn = true;
    Online.UserFileSaved = true;
    auto* w = new TFAcc1;
    w->show();
    for (QWidget* c : std::initializer_list<QWidget*>{
             w->Edit1, w->Edit2, w->Edit4, w->Edit5, w->ComboBox1, w->ComboBox2, w->ComboBox3,
             w->CheckBox2, w->Button1, w->Button2, w->Button3, w->Button4})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // A locked box still shows its tick, because the state is 3.
    EXPECT_TRUE(w->CheckBox2->isChecked());
    w->close();
}

TEST_F(Account, SlotFiveStartsTheRatingGameFromTheRealWindow) {
    AddAce({"10", "0", "100.4", "0", "3", "70", "0", "#"});
    Online.CurrentUser.Nick = "Ace";
    Online.CurrentUser.Pw = "pw12";
    Game.UserState = 2;
    // The fixture turns sound off; here the failure sound has to reach the hook.
    Core.SoundOn = true;
    ratingGame->showAccountWindow = [] { (new TFAcc1)->exec(); };
    ratingGame->accountChanged = [this](uint8_t s) {
        steps.push_back("changed " + std::to_string(s));
    };
    ModalAnswers answers;
    // Captured by reference, so each round below swaps the player's action without registering a
    // new answer.
    std::function<void(TFAcc1*)> act;
    // Plays the player whenever the account window opens modally. The closing click ends exec;
    // without it CheckRatingGame would never return.
    answers.On(QStringLiteral("FAcc1"), [&act](QDialog* d) {
        auto* w = qobject_cast<TFAcc1*>(d);
        ASSERT_TRUE(w);
        act(w);
        w->ButtonOk->click();
    });
    auto tick = [](TFAcc1* w) {
        EXPECT_TRUE(w->CheckBox2->isEnabled());
        w->CheckBox2->click();
        EXPECT_EQ(Game.UserState, 3);
    };
    // Leaves out ordinary sounds, so the comparisons cover only the failure sound and the changes
    // of account, still in their order.
    auto shown = [this] {
        std::vector<std::string> s;
        for (const auto& x : steps)
            if (x != "sound") s.push_back(x);
        return s;
    };

    // Closing without the box starts nothing and keeps the player in.
    act = [](TFAcc1* w) { EXPECT_TRUE(w->CheckBox2->isEnabled()); };
    EXPECT_FALSE(CheckRatingGame());
    EXPECT_EQ(Game.UserState, 2);
    // No tick, no charge: the service has not received a single record to save.
    EXPECT_EQ(Saves(), 0u);

    act = tick;
    ASSERT_TRUE(CheckRatingGame());
    EXPECT_TRUE(Online.RatingGameOn);
    EXPECT_EQ(Game.PlayerSlot, 7);
    // The game is counted as it starts, before any result exists: 10 games become 11 on the
    // service.
    EXPECT_EQ(service.Account("Ace")->Games["crdzor"][0], "11");
    EXPECT_EQ(Saves(), 1u);
    // The end of the game refunds the charge with the real result.
    EXPECT_FALSE(UpdateRatingGameRecord(28, 98));
    // The rating is the average of the points plus a 25th of the number of games. The old 100.4 is
    // 1000 / 10 + 10 / 25; with 28 more points it becomes 1028 / 11 + 11 / 25, about 93.89. The
    // number of games stays 11, so the finished game is not counted twice.
    EXPECT_NEAR(std::stod(service.Account("Ace")->Games["crdzor"][2]), 1028.0 / 11 + 11.0 / 25,
                1e-4);

    // A charge the service refuses: the record read after it shows the
    // record as it was, so nothing is put back and nothing waits; the
    // player is signed out.
    Game.UserState = 2;
    steps.clear();
    dialogs.Clear();
    service.SetRefuseRecordSaves(true);
    EXPECT_FALSE(CheckRatingGame());
    EXPECT_EQ(shown(), (std::vector<std::string>{"WWrongs", "changed 1"}));
    // The total since the start of the test: the first charge, its correction at the end of the
    // game and the refused charge. A fourth would mean that the program had tried to put the
    // record back.
    EXPECT_EQ(Saves(), 3u);
    EXPECT_EQ(Game.UserState, 1);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, W::CouldNotConnectToServer());

    // Signing out in the window: nothing starts, the menu hears of it.
    service.SetRefuseRecordSaves(false);
    Game.UserState = 2;
    steps.clear();
    // For a signed-in player Button2 signs out, so the window closes with state 1.
    act = [](TFAcc1* w) { w->Button2->click(); };
    EXPECT_FALSE(CheckRatingGame());
    EXPECT_EQ(Game.UserState, 1);
    // No failure sound this time, as leaving was the player's own choice.
    EXPECT_EQ(shown(), (std::vector<std::string>{"changed 1"}));
    // One window for each of the four CheckRatingGame calls; none opened it a second time after a
    // failure.
    EXPECT_EQ(answers.Seen.count(QStringLiteral("FAcc1")), 4);
}

} // namespace
