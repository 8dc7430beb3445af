/*
 * Imitates a web service that keeps player accounts, answering form posts to one address from an
 * in-memory account map. Serve decodes the fields, lets the test's settings refuse, replace, lose,
 * delay or damage the reply, and otherwise leaves the work to Answer. Answer tells the requests
 * apart by which fields are present and reads or changes the accounts. The setters, Serve and the
 * account getters share their state under mutex_, which Serve holds throughout, Answer included.
 */
#include "fakes/FakeQivService.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/CodePage.h"

namespace {

std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) s += separator;
        s += parts[i];
    }
    return s;
}

// Ratings as the client writes them, "." as the decimal mark.
double Rating(const std::string& s) {
    // from_chars ignores the locale. Text that does not start with a number leaves 0, and reading
    // stops at the first character that does not fit, so "1500,5" gives 1500.
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::string FromUtf8(const std::string& s) {
    return CodePage::FromUnicode(QString::fromUtf8(s.data(), qsizetype(s.size())));
}

// Profile texts in the order the service sends them: the web site before
// Skype, unlike the record.
constexpr size_t kReadOrder[14] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13};
// Form field names for Info[0] to Info[13] in the record's own order: Info[5] is "skype" and
// Info[6] "website", the two that kReadOrder swaps.
const char* const kSaveNames[14] = {"namei",    "name2",   "about",      "telephone", "emailo",
                                    "skype",    "website", "ok",         "vk",        "telegram",
                                    "facebook", "twitter", "instagramm", "youtube"};

} // namespace

FakeQivService::FakeQivService() {
    server_.Handle("/acc.php", [this](const FakeRequest& r) { return Serve(r); });
}

void FakeQivService::AddAccount(const std::string& nick, const FakeAccount& account) {
    std::lock_guard lock(mutex_);
    accounts_[nick] = account;
}

std::optional<FakeAccount> FakeQivService::Account(const std::string& nick) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(nick);
    if (it == accounts_.end()) return std::nullopt;
    return it->second;
}

void FakeQivService::SetPhoto(const std::string& nick, const std::string& jpeg) {
    // Photos are plain pages of the HTTP server and do not pass through Serve, so modes and
    // refusals leave them alone.
    server_.SetPage("/photos/" + nick + ".jpg", jpeg);
}

void FakeQivService::SetMode(Mode mode, int hangMs) {
    std::lock_guard lock(mutex_);
    // hangMs matters in Mode::Hang only.
    mode_ = mode;
    hangMs_ = hangMs;
}

void FakeQivService::SetFixedReply(std::optional<std::string> reply) {
    std::lock_guard lock(mutex_);
    // While set, this answers in place of Answer, so no account is read or changed; nullopt brings
    // the normal answers back.
    fixed_ = std::move(reply);
}

void FakeQivService::SetFixedReplyForRead(std::optional<std::string> reply) {
    std::lock_guard lock(mutex_);
    fixedRead_ = std::move(reply);
}

void FakeQivService::SetRefuseWhen(FieldTest test) {
    std::lock_guard lock(mutex_);
    refuseWhen_ = std::move(test);
}

void FakeQivService::SetRefuseRecordSaves(bool on) {
    std::lock_guard lock(mutex_);
    refuseSaves_ = on;
}

void FakeQivService::LoseRecordSaveReplies(std::vector<std::string> replies) {
    std::lock_guard lock(mutex_);
    // Each record save that succeeds uses up one entry from the front. With two entries the third
    // save gets "ok" again.
    lostSaveReplies_ = std::move(replies);
}

void FakeQivService::LoseRepliesWhen(FieldTest test, int times) {
    std::lock_guard lock(mutex_);
    loseWhen_ = std::move(test);
    loseLeft_ = times;
}

void FakeQivService::StallRepliesWhen(FieldTest test, int times, int stallMs) {
    std::lock_guard lock(mutex_);
    stallWhen_ = std::move(test);
    stallLeft_ = times;
    stallMs_ = stallMs;
}

void FakeQivService::InterfereWhen(Interference interfere) {
    std::lock_guard lock(mutex_);
    interfere_ = std::move(interfere);
}

std::map<std::string, std::string> FakeQivService::LastFields() const {
    std::lock_guard lock(mutex_);
    return last_;
}

FakeReply FakeQivService::Serve(const FakeRequest& request) {
    std::lock_guard lock(mutex_);
    const auto& raw = request.form;
    const auto has = [&](const std::string& k) { return raw.count(k) > 0; };
    // The list requests come form-encoded in UTF-8; the service keeps
    // everything in the 8-bit code page.
    const bool list = has("label0") || has("labelqivread") || has("labelinforead") ||
                      (has(prefix_ + "best") && !has(prefix_ + "kon")) ||
                      (raw.size() == 1 && has(prefix_ + "kon"));
    std::map<std::string, std::string> f;
    for (const auto& [name, value] : raw)
        f[list ? FromUtf8(name) : name] = list ? FromUtf8(value) : value;
    // Stored before any refusal, so LastFields() also shows requests that were turned down.
    last_ = f;
    FakeReply reply;
    // Runs ahead of the other settings and sees the accounts before Answer does; returning true
    // refuses the request.
    if (interfere_ && interfere_(f, accounts_)) {
        reply.body = "no";
        return reply;
    }
    if (refuseWhen_ && refuseWhen_(f)) {
        reply.body = "no";
        return reply;
    }
    switch (mode_) {
    case Mode::Refuse:
        reply.body = "no";
        return reply;
    // Nothing is served here. The body still says "ok", so only the status tells the client of the
    // failure.
    case Mode::Fail:
        reply.status = 500;
        reply.body = "ok";
        return reply;
    case Mode::Hang:
        // Only the reply is late: the request is still answered below, and the HTTP server waits
        // after Serve has returned and released the lock.
        reply.delayMs = hangMs_;
        break;
    case Mode::Normal:
    case Mode::Damage:
        break;
    }
    const bool recordRead = has(prefix_ + "best") && !has(prefix_ + "kon");
    // A fixed reply for everything wins over the one for record reads; Answer runs only when
    // neither applies.
    reply.body = fixed_ ? *fixed_ : fixedRead_ && recordRead ? *fixedRead_ : Answer(f);
    // Checked after Answer, so changes to the accounts stand although the client sees an error.
    // The count drops only for requests that match the test.
    if (loseWhen_ && loseLeft_ > 0 && loseWhen_(f)) {
        // Served, and the answer lost on the way back.
        --loseLeft_;
        reply.status = 504;
        reply.body = "<html>504 Gateway Time-out</html>";
        return reply;
    }
    if (stallWhen_ && stallLeft_ > 0 && stallWhen_(f)) {
        // Served, and the answer held back past the client's patience.
        --stallLeft_;
        reply.delayMs = stallMs_;
    }
    // Hits fixed replies too: "ok$12" becomes "ok$xx". Refusals and lost replies have returned
    // before this point.
    if (mode_ == Mode::Damage)
        std::replace_if(
            reply.body.begin(), reply.body.end(), [](char c) { return c >= '0' && c <= '9'; }, 'x');
    return reply;
}

// The first matching branch wins, so their order matters: a record save also carries the rating
// field and must be caught before the place request further down. The caller holds mutex_.
std::string FakeQivService::Answer(const std::map<std::string, std::string>& f) {
    const auto has = [&](const std::string& k) { return f.count(k) > 0; };
    const auto get = [&](const std::string& k) {
        const auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    const std::string& P = prefix_;
    const auto it = accounts_.find(get("nick"));
    FakeAccount* acc = it == accounts_.end() ? nullptr : &it->second;
    // The pw field has to be present, so a request without it does not match an account whose
    // password is empty.
    const bool signedIn = acc && has("pw") && acc->Pw == get("pw");

    if (has("label0")) {
        if (!signedIn) return "no";
        return "ok$" +
               Join({acc->City, acc->Country1, acc->Country2, acc->Sex, acc->EMail, acc->DateR,
                     acc->R01, acc->R02, acc->R03, std::to_string(acc->R04),
                     std::to_string(acc->R05), std::to_string(acc->R06)},
                    ' ') +
               "$";
    }
    if (has("label1")) return "ok$" + std::to_string(accounts_.size());
    if (has("labelqivread")) return acc ? "ok$" + std::to_string(acc->R04) + "$" : "no";
    if (has("labelqivsave")) {
        if (!acc) return "no";
        // R04 is a change, not a new total: 100 with "-30" becomes 70. A missing or unreadable
        // number adds 0.
        acc->R04 += std::atoi(get("R04").c_str());
        return "ok";
    }
    if (has("labelinforead")) {
        if (!acc) return "no";
        std::vector<std::string> texts;
        for (const size_t i : kReadOrder)
            texts.push_back(acc->Info[i]);
        return "ok$" + Join(texts, '~') + "$";
    }
    if (has("labelinfosave")) {
        if (!acc) return "no";
        // All 14 texts are replaced; a field missing from the request empties its text.
        for (size_t i = 0; i < 14; ++i)
            acc->Info[i] = get(kSaveNames[i]);
        return "ok";
    }
    if (has(P + "best") && !has(P + "kon")) {
        if (!signedIn) return "no";
        const auto g = acc->Games.find(P);
        // A new account has no record for this game yet.
        if (g == acc->Games.end()) return "ok";
        return "ok$" + Join(g->second, ' ') + "$";
    }
    if (has(P + "kon") && has("nick")) {
        if (!signedIn || refuseSaves_) return "no";
        // The order is the record's layout, and the top list and the place request read the rating
        // at index 2. Records put in through AddAccount need at least three values for the same
        // reason.
        std::vector<std::string> v;
        for (const char* k : {"kon", "best", "rating", "ses", "konl", "score", "R1", "R2"})
            v.push_back(get(P + k));
        acc->Games[P] = v;
        // The record is already stored, so the client gets a wrong answer to a save that worked.
        if (!lostSaveReplies_.empty()) {
            const std::string lost = lostSaveReplies_.front();
            lostSaveReplies_.erase(lostSaveReplies_.begin());
            return lost;
        }
        return "ok";
    }
    if (has(P + "kon")) {
        struct Row {
            double rating;
            std::string nick;
            // Points into accounts_, which does not change while the rows are in use.
            const FakeAccount* a;
            std::string ratingText;
        };
        std::vector<Row> rows;
        for (const auto& [nick, a] : accounts_) {
            const auto g = a.Games.find(P);
            if (g != a.Games.end()) rows.push_back({Rating(g->second[2]), nick, &a, g->second[2]});
        }
        // Equal ratings keep the order in which accounts_ listed them.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& x, const Row& y) { return x.rating > y.rating; });
        // Each of the first ten rows adds "$", its fields and "*"; with no records the answer is a
        // bare "ok". The rating goes out as the text that was saved, not reformatted.
        std::string s = "ok";
        for (size_t i = 0; i < rows.size() && i < 10; ++i)
            s += "$" +
                 Join({std::to_string(i + 1), rows[i].nick, rows[i].a->City, rows[i].a->Country1,
                       rows[i].a->Country2, rows[i].a->Sex, rows[i].ratingText},
                      ' ') +
                 "*";
        return s;
    }
    if (has(P + "rating")) {
        const double r = Rating(get(P + "rating"));
        // One more than the number of strictly higher ratings: with 1700, 1600 and 1600 saved,
        // asking for 1600 gives place 2.
        int place = 1;
        for (const auto& [nick, a] : accounts_) {
            const auto g = a.Games.find(P);
            if (g != a.Games.end() && Rating(g->second[2]) > r) ++place;
        }
        return "ok$" + std::to_string(place);
    }
    if (has("dater")) {
        // A taken nick leaves the existing account untouched.
        if (acc) return "is";
        FakeAccount a;
        a.Pw = get("pw");
        a.City = get("city");
        a.Country1 = get("country1");
        a.Country2 = get("country2");
        a.Sex = get("sex");
        a.EMail = get("email");
        a.DateR = get("dater");
        a.R01 = get("R01");
        a.R02 = get("R02");
        a.R03 = get("R03");
        a.R04 = std::atoi(get("R04").c_str());
        a.R05 = std::atoi(get("R05").c_str());
        a.R06 = std::atoi(get("R06").c_str());
        accounts_[get("nick")] = a;
        return "ok";
    }
    return "error";
}
