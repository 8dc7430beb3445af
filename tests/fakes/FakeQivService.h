#pragma once
// A loopback fake of the club's accounts service: one request page that
// answers sign-up, log-in, the rating top ten, places, member count,
// balances, profiles and game records in the service's reply grammar, plus
// a photo folder. Accounts live in memory. It can be told to refuse, fail,
// hang or damage its replies. Runs on FakeHttpServer's thread.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeHttpServer.h"

struct FakeAccount {
    std::string Pw, City, Country1, Country2, Sex = "M", EMail, DateR, R01, R02, R03;
    int R04 = 0, R05 = 0, R06 = 0;                                // R04: the Qivs balance
    std::vector<std::string> Info = std::vector<std::string>(14); // in the record's order
    // Game records by field prefix, the eight values as the client sent
    // them: kon, best, rating, ses, konl, score, R1, R2.
    std::map<std::string, std::vector<std::string>> Games;
};

class FakeQivService {
public:
    enum class Mode {
        Normal,
        Refuse, // "no" to every request
        Fail,   // HTTP 500 (with "ok" in the body)
        Hang,   // answers only after HangMs
        Damage, // the normal reply with every digit turned into "x"
    };

    FakeQivService();
    // The accounts request page and the photo folder (ending in "/").
    std::string Url() const { return server_.Url("/acc.php"); }
    std::string PhotoFolder() const { return server_.Url("/photos/"); }

    // Accounts are keyed by their nick (8-bit).
    void AddAccount(const std::string& nick, const FakeAccount& account);
    std::optional<FakeAccount> Account(const std::string& nick) const;
    void SetPhoto(const std::string& nick, const std::string& jpeg);

    void SetMode(Mode mode, int hangMs = 3000);
    // Answers every request with this text until cleared.
    void SetFixedReply(std::optional<std::string> reply);
    // Answers only the game-record reads with this text until cleared.
    void SetFixedReplyForRead(std::optional<std::string> reply);
    // Refuses ("no") every request whose decoded fields the test picks, and
    // answers the others as usual; an empty function clears it.
    using FieldTest = std::function<bool(const std::map<std::string, std::string>&)>;
    void SetRefuseWhen(FieldTest test);
    // Refuses ("no") the game-record saves while on; the rest answers as
    // the mode says.
    void SetRefuseRecordSaves(bool on);
    // The next game-record saves are stored and then answered with these
    // replies in turn, as when a save arrived and its answer went astray.
    void LoseRecordSaveReplies(std::vector<std::string> replies);

    // The next `times` requests whose decoded fields the test picks are
    // served as usual, and then answered with a gateway's error page, as
    // when the answer went astray.
    void LoseRepliesWhen(FieldTest test, int times = 1);

    // The next `times` requests whose decoded fields the test picks are
    // served as usual (a write is made), and then their answer stalls for
    // `stallMs` before it is sent, as a dropped connection or a busy server
    // does: past the client's time-out, so the client never sees it.
    void StallRepliesWhen(FieldTest test, int times = 1, int stallMs = 1000);

    // Called under the service's lock with each request's decoded fields
    // before it is served, with the accounts to change: other members'
    // writes arriving between the client's requests. True refuses the
    // request ("no", nothing served). Empty clears it.
    using Interference = std::function<bool(const std::map<std::string, std::string>&,
                                            std::map<std::string, FakeAccount>&)>;
    void InterfereWhen(Interference interfere);
    // The requests received, and their fields decoded as the service reads
    // them (list bodies from UTF-8, text bodies as bytes).
    std::vector<FakeRequest> Requests() const { return server_.Requests(); }
    std::map<std::string, std::string> LastFields() const;

    void Stop() { server_.Stop(); }

private:
    FakeReply Serve(const FakeRequest& request);
    std::string Answer(const std::map<std::string, std::string>& f);

    FakeHttpServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, FakeAccount> accounts_;
    Mode mode_ = Mode::Normal;
    int hangMs_ = 3000;
    std::optional<std::string> fixed_;
    std::optional<std::string> fixedRead_;
    FieldTest refuseWhen_;
    bool refuseSaves_ = false;
    std::vector<std::string> lostSaveReplies_;
    FieldTest loseWhen_;
    int loseLeft_ = 0;
    FieldTest stallWhen_;
    Interference interfere_;
    int stallLeft_ = 0;
    int stallMs_ = 1000;
    std::map<std::string, std::string> last_;
    std::string prefix_ = "crdzor";
};
