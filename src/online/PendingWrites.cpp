#include "online/PendingWrites.h"

#include "core/CoreState.h"
#include "engine/GameState.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>

Q_LOGGING_CATEGORY(lcPendingWrites, "zorvak.online.pendingwrites")

namespace {

constexpr char SectionLine[] = "[Write]";
// A journal larger than this is no journal of ours.
constexpr qint64 MaxJournalBytes = 1 << 20;

std::string Escape(const std::string& value) {
    std::string out;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x21 || c > 0x7E || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = Hex(text[i + 1]), lo = Hex(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool IsName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_';
    });
}

// An entry of a kind we know, with the figures its kind is finished by: a
// damaged one could never be settled and would hold the member's writes
// back for good.
bool Complete(const TPendingWrite& w) {
    if (w.Id().empty()) return false;
    const auto has = [&w](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (w.Get(n).empty()) return false;
        return true;
    };
    const auto numbers = [&w](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!w.Int(n)) return false;
        return true;
    };
    if (w.Kind == PendingKind::Transfer)
        return has({"From", "To"}) && numbers({"Amount", "FromBefore", "ToBefore"});
    if (w.Kind == PendingKind::Charge)
        return has({"Nick"}) && w.Record("Read") && w.Record("Charged");
    if (w.Kind == PendingKind::Result)
        return has({"Nick"}) && w.Record("Read") && w.Record("Settled") && numbers({"Score"});
    if (w.Kind == PendingKind::Series || w.Kind == PendingKind::Score)
        return has({"Nick"}) && numbers({"Score"});
    return false;
}

std::string Url() {
    return AccountServerAddress();
}

bool SignedInAs(const std::string& nick) {
    return Game.UserState >= UserStates::SignedIn && !nick.empty() &&
           Online.CurrentUser.Nick == nick;
}

// The balance as the service holds it now, against what it held before a
// change of `change`.
TWriteOutcome SettleBalance(const std::string& nick, int32_t before, int32_t change) {
    const HttpSettling settling;
    bool ok = false;
    const int32_t now = ReadQivsBalance(SharedWebClient(), Url(), nick, ok);
    if (!ok) return TWriteOutcome::Unknown;
    if (now == before + change) return TWriteOutcome::Landed;
    if (now == before) return TWriteOutcome::NotLanded;
    qCWarning(lcPendingWrites) << "a balance moved by another change than ours:" << before << "to"
                               << now << "for a change of" << change;
    return TWriteOutcome::Unknown;
}

// Sends a change of a balance whose state before is known; a reply that is
// lost is settled by the balance.
TWriteOutcome ChangeBalance(const std::string& nick, int32_t before, int32_t change) {
    bool ok = false;
    ChangeQivsBalance(SharedWebClient(), Url(), nick, change, ok);
    if (ok) return TWriteOutcome::Landed;
    return SettleBalance(nick, before, change);
}

// The record a write left and the one it replaced always differ in a count
// (games, games of the session, sessions), so the rating is compared only
// to the thousandth the service may keep of it.
bool SameRecord(const TQivGame& a, const TQivGame& b) {
    return a.Kon == b.Kon && a.Best == b.Best && a.Sessions == b.Sessions && a.KonL == b.KonL &&
           a.Score == b.Score && std::fabs(a.Rating - b.Rating) < 0.0005;
}

// Rows of `table` under this nick, city and score, as the service shows
// them around the own row; -1 when the table could not be read. `place`
// gets the place of the row after the first `skip` of them (a row written
// after them stands below those of the same score), or of the last.
int32_t MatchingRows(int32_t table, const std::string& nick, const std::string& city, int32_t score,
                     int32_t* place = nullptr, int32_t skip = 0) {
    const HttpSettling settling;
    TQivRecords rows;
    bool ok = false;
    ReadServerTableNear(SharedWebClient(), Core.TopTenServer, nick, city, table, rows, ok);
    if (!ok) return -1;
    int32_t n = 0;
    for (int i = 1; i <= TQivRecords::Count; ++i) {
        const TQivRecord& r = rows[i];
        if (r.Nick == nick && r.City == city && r.Score == score && r.Place >= 1) {
            if (place && n <= skip) *place = r.Place;
            ++n;
        }
    }
    return n;
}

int32_t SeriesQivs(int32_t place) {
    return place == 1 ? 25 : (place >= 2 && place <= 10) ? 10 : 0;
}

} // namespace

// ---- The entry ----

std::string TPendingWrite::Get(const std::string& name) const {
    const auto it = Values.find(name);
    return it == Values.end() ? std::string() : it->second;
}

std::optional<int32_t> TPendingWrite::Int(const std::string& name) const {
    const auto it = Values.find(name);
    if (it == Values.end()) return std::nullopt;
    return ParseInt32(it->second);
}

void TPendingWrite::SetRecord(const std::string& prefix, const TQivGame& g) {
    Set(prefix + ".Kon", g.Kon);
    Set(prefix + ".Best", g.Best);
    char rating[40];
    std::snprintf(rating, sizeof rating, "%.17g", g.Rating);
    Set(prefix + ".Rating", rating);
    Set(prefix + ".Sessions", g.Sessions);
    Set(prefix + ".KonL", g.KonL);
    Set(prefix + ".Score", g.Score);
    Set(prefix + ".R1", g.R1);
    Set(prefix + ".R2", g.R2);
}

std::optional<TQivGame> TPendingWrite::Record(const std::string& prefix) const {
    TQivGame g;
    int32_t* fields[] = {&g.Kon, &g.Best, &g.Sessions, &g.KonL, &g.Score, &g.R1};
    const char* names[] = {".Kon", ".Best", ".Sessions", ".KonL", ".Score", ".R1"};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const std::optional<int32_t> v = Int(prefix + names[i]);
        if (!v) return std::nullopt;
        *fields[i] = *v;
    }
    const std::string rating = Get(prefix + ".Rating");
    char* end = nullptr;
    g.Rating = std::strtod(rating.c_str(), &end);
    if (rating.empty() || !end || *end != '\0' || !std::isfinite(g.Rating)) return std::nullopt;
    g.R2 = Get(prefix + ".R2");
    if (g.R2.empty()) g.R2 = "#";
    return g;
}

// ---- The journal ----

QString PendingWrites::Path() {
    return Folders::ProgramFolder() + QLatin1String(FileName);
}

std::vector<TPendingWrite> PendingWrites::Load() {
    std::vector<TPendingWrite> writes;
    QFile file(Path());
    if (!file.exists()) return writes;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPendingWrites) << "the journal of pending writes cannot be read:" << Path();
        return writes;
    }
    if (file.size() > MaxJournalBytes) {
        qCWarning(lcPendingWrites) << "the journal of pending writes is too large to be ours";
        file.close();
        QFile::remove(Path() + QLatin1String(".damaged"));
        QFile::rename(Path(), Path() + QLatin1String(".damaged"));
        return writes;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    bool damaged = false;
    std::optional<TPendingWrite> current;
    bool currentDamaged = false;
    auto finish = [&] {
        if (current) {
            if (!currentDamaged && Complete(*current))
                writes.push_back(*current);
            else
                damaged = true;
        }
        current.reset();
        currentDamaged = false;
    };
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const std::string text = line.trimmed().toStdString();
        if (text.empty() || text[0] == ';') continue;
        if (text == SectionLine) {
            finish();
            current = TPendingWrite{};
            continue;
        }
        const size_t eq = text.find('=');
        if (!current || eq == std::string::npos || !IsName(text.substr(0, eq))) {
            // A line outside an entry, or one that is no "name=value".
            if (current)
                currentDamaged = true;
            else
                damaged = true;
            continue;
        }
        const std::optional<std::string> value = Unescape(text.substr(eq + 1));
        if (!value) {
            currentDamaged = true;
            continue;
        }
        const std::string name = text.substr(0, eq);
        if (name == "Kind")
            current->Kind = *value;
        else
            current->Values[name] = *value;
    }
    finish();
    if (damaged) {
        // Kept aside for a look; what still reads is used.
        qCWarning(lcPendingWrites)
            << "the journal of pending writes is damaged; kept as"
            << Path() + QLatin1String(".damaged") << "," << writes.size() << "entries read";
        QFile::remove(Path() + QLatin1String(".damaged"));
        QFile::copy(Path(), Path() + QLatin1String(".damaged"));
    }
    return writes;
}

bool PendingWrites::Store(const std::vector<TPendingWrite>& writes) {
    if (writes.empty()) {
        if (QFile::exists(Path()) && !QFile::remove(Path())) {
            qCWarning(lcPendingWrites) << "the journal of pending writes cannot be removed";
            return false;
        }
        return true;
    }
    std::string text = "; Writes to the club's service whose outcome is not known yet\n";
    for (const TPendingWrite& w : writes) {
        text += std::string("\n") + SectionLine + "\n";
        text += "Kind=" + Escape(w.Kind) + "\n";
        for (const auto& [name, value] : w.Values)
            text += name + "=" + Escape(value) + "\n";
    }
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        qCWarning(lcPendingWrites) << "the journal of pending writes cannot be written:" << Path();
        return false;
    }
    return true;
}

std::string PendingWrites::Keep(TPendingWrite write) {
    std::vector<TPendingWrite> writes = Load();
    if (write.Id().empty()) {
        int32_t top = 0;
        for (const TPendingWrite& w : writes)
            top = std::max(top, w.Int("Id").value_or(0));
        write.Set("Id", top + 1);
    }
    const auto it = std::find_if(writes.begin(), writes.end(),
                                 [&](const TPendingWrite& w) { return w.Id() == write.Id(); });
    if (it != writes.end())
        *it = write;
    else
        writes.push_back(write);
    Store(writes);
    return write.Id();
}

void PendingWrites::Drop(const std::string& id) {
    std::vector<TPendingWrite> writes = Load();
    const auto end = std::remove_if(writes.begin(), writes.end(),
                                    [&](const TPendingWrite& w) { return w.Id() == id; });
    if (end == writes.end()) return;
    writes.erase(end, writes.end());
    Store(writes);
}

std::optional<TPendingWrite> PendingWrites::Find(const std::string& id) {
    for (TPendingWrite& w : Load())
        if (w.Id() == id) return w;
    return std::nullopt;
}

std::vector<TPendingWrite> PendingWrites::OfKind(const std::string& kind,
                                                 const std::string& ownerField,
                                                 const std::string& owner) {
    std::vector<TPendingWrite> out;
    for (TPendingWrite& w : Load())
        if (w.Kind == kind && w.Get(ownerField) == owner) out.push_back(w);
    return out;
}

// ---- Transfers ----

TTransferEnd AdvanceTransfer(TPendingWrite w, bool resumed) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    const std::string from = w.Get("From"), to = w.Get("To");
    const std::optional<int32_t> amount = w.Int("Amount"), fromBefore = w.Int("FromBefore"),
                                 toBefore = w.Int("ToBefore");
    if (!amount || !fromBefore || !toBefore || from.empty() || to.empty() || *amount <= 0) {
        qCWarning(lcPendingWrites) << "a transfer entry without its figures is dropped";
        PendingWrites::Drop(w.Id());
        return TTransferEnd::NoCredit;
    }
    bool debitMaySent = resumed;
    if (w.Get("Step") != "debit") {
        // The recipient first: a debit never goes out for a credit that did
        // not arrive.
        const TWriteOutcome credit =
            resumed ? SettleBalance(to, *toBefore, *amount) : ChangeBalance(to, *toBefore, *amount);
        if (credit == TWriteOutcome::Unknown) return TTransferEnd::Pending;
        if (credit == TWriteOutcome::NotLanded) {
            // Nothing moved: the transfer did not happen.
            PendingWrites::Drop(w.Id());
            return TTransferEnd::NoCredit;
        }
        w.Set("Step", "debit");
        PendingWrites::Keep(w);
        debitMaySent = false;
    }
    TWriteOutcome debit = debitMaySent ? SettleBalance(from, *fromBefore, -*amount)
                                       : ChangeBalance(from, *fromBefore, -*amount);
    // The balance shows the debit did not arrive: it is sent (once more).
    if (debit == TWriteOutcome::NotLanded) debit = ChangeBalance(from, *fromBefore, -*amount);
    if (debit != TWriteOutcome::Landed) return TTransferEnd::Pending;
    PendingWrites::Drop(w.Id());
    return TTransferEnd::Done;
}

// ---- Game records ----

TWriteOutcome SettleRecord(const TPendingWrite& w, const std::string& wanted, bool* movedOn) {
    if (movedOn) *movedOn = false;
    const std::optional<TQivGame> want = w.Record(wanted), before = w.Record("Read");
    if (!want || !before) return TWriteOutcome::Unknown;
    const HttpSettling settling;
    const TQivUser& u = Online.CurrentUser;
    TQivGame now;
    bool ok = false;
    ReadGameRecord(SharedWebClient(), Url(), u.Nick, u.Pw, Online.GameKeyPrefix, now, ok);
    // The charge counted the game, so a record of no games is no record read.
    if (!ok || now.Kon == 0) return TWriteOutcome::Unknown;
    if (SameRecord(now, *want)) return TWriteOutcome::Landed;
    if (SameRecord(now, *before)) return TWriteOutcome::NotLanded;
    qCWarning(lcPendingWrites) << "the game record holds neither the write nor what it replaced";
    if (movedOn) *movedOn = true;
    return TWriteOutcome::Unknown;
}

namespace {

bool SaveRecord(const TQivGame& g) {
    const HttpSettling settling;
    const TQivUser& u = Online.CurrentUser;
    return SaveGameRecord(SharedWebClient(), Url(), u.Nick, u.Pw, Online.GameKeyPrefix, g);
}

// A charge whose game never started: put back what was read.
bool UndoCharge(const TPendingWrite& w) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    bool movedOn = false;
    const TWriteOutcome o = SettleRecord(w, "Charged", &movedOn);
    // Played on since (elsewhere): putting it back would undo more than
    // the charge.
    if (o == TWriteOutcome::NotLanded || movedOn) {
        PendingWrites::Drop(w.Id());
        return true;
    }
    if (o != TWriteOutcome::Landed) return false;
    if (!SaveRecord(*w.Record("Read")) || SettleRecord(w, "Charged") != TWriteOutcome::NotLanded)
        return false;
    PendingWrites::Drop(w.Id());
    return true;
}

// A game's result that did not reach the record: saved now, and a series
// it closed goes on to the table.
bool FinishResult(TPendingWrite w) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    bool movedOn = false;
    TWriteOutcome o = SettleRecord(w, "Settled", &movedOn);
    if (movedOn) {
        // Played on since (elsewhere): saving it now would undo that.
        PendingWrites::Drop(w.Id());
        return true;
    }
    if (o == TWriteOutcome::NotLanded) {
        SaveRecord(*w.Record("Settled"));
        o = SettleRecord(w, "Settled");
    }
    if (o != TWriteOutcome::Landed) return false;
    if (w.Get("Closes") != "1") {
        PendingWrites::Drop(w.Id());
        return true;
    }
    TPendingWrite series;
    series.Kind = PendingKind::Series;
    series.Set("Id", w.Id());
    for (const char* name : {"Nick", "City", "Country", "Sex", "Score"})
        series.Set(name, w.Get(name));
    series.Set("Step", "write");
    PendingWrites::Keep(series);
    return AdvanceSeries(series, false) == TWriteOutcome::Landed;
}

} // namespace

// ---- Series ----

TWriteOutcome AdvanceSeries(TPendingWrite w, bool resumed) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    const std::string nick = w.Get("Nick"), city = w.Get("City");
    const std::optional<int32_t> score = w.Int("Score");
    if (!score) {
        PendingWrites::Drop(w.Id());
        return TWriteOutcome::NotLanded;
    }
    if (w.Get("Step") != "credit") {
        int32_t place = -1;
        bool there = false;
        if (resumed) {
            const int32_t n = MatchingRows(TableAccount, nick, city, *score, &place);
            // Nothing is written while the table cannot be read.
            if (n < 0) return TWriteOutcome::Unknown;
            there = n > 0;
        }
        if (!there) {
            bool ok = false;
            place = WriteServerRecord(SharedWebClient(), Core.TopTenServer, TableAccount, nick,
                                      city, w.Get("Country"), *score, w.Get("Sex"), "#", "#", ok);
            if (!ok) {
                const int32_t n = MatchingRows(TableAccount, nick, city, *score, &place);
                if (n < 0) return TWriteOutcome::Unknown;
                if (n == 0) return TWriteOutcome::NotLanded;
            }
        }
        Game.LastSessionPlace = place;
        Game.LastSessionScore = *score;
        Game.QivsEarned = SeriesQivs(place);
        if (Game.QivsEarned <= 0) {
            PendingWrites::Drop(w.Id());
            return TWriteOutcome::Landed;
        }
        // The Qivs of the place: a credit whose reply is lost is told by
        // the balance, so the balance before is kept with it.
        bool ok = false;
        const int32_t before = ReadQivsBalance(SharedWebClient(), Url(), nick, ok);
        w.Set("Step", "credit");
        w.Set("Place", place);
        w.Set("Qivs", Game.QivsEarned);
        if (!ok) {
            // Without the balance a lost reply could not be told: sent once,
            // as it stands.
            PendingWrites::Drop(w.Id());
            bool credited = false;
            ChangeQivsBalance(SharedWebClient(), Url(), nick, Game.QivsEarned, credited);
            if (!credited) Game.QivsEarned = -1;
            return TWriteOutcome::Landed;
        }
        w.Set("Before", before);
        PendingWrites::Keep(w);
        resumed = false;
    }
    const std::optional<int32_t> qivs = w.Int("Qivs"), before = w.Int("Before"),
                                 place = w.Int("Place");
    if (!qivs || !before || !place) {
        PendingWrites::Drop(w.Id());
        return TWriteOutcome::Landed;
    }
    Game.LastSessionPlace = *place;
    Game.LastSessionScore = *score;
    Game.QivsEarned = *qivs;
    TWriteOutcome credit =
        resumed ? SettleBalance(nick, *before, *qivs) : ChangeBalance(nick, *before, *qivs);
    if (credit == TWriteOutcome::NotLanded && resumed) credit = ChangeBalance(nick, *before, *qivs);
    if (credit == TWriteOutcome::Landed)
        PendingWrites::Drop(w.Id());
    else
        Game.QivsEarned = -1; // told to the end-of-cycle window; finished later
    // The row is there either way.
    return TWriteOutcome::Landed;
}

// ---- Scores ----

int32_t ScoreRowsHeld(const TPendingWrite& w, int32_t* place) {
    const std::optional<int32_t> score = w.Int("Score");
    if (!score) return -1;
    return MatchingRows(TableDesktop, w.Get("Nick"), w.Get("City"), *score, place,
                        std::max(w.Int("Before").value_or(0), 0));
}

TWriteOutcome SettleScore(const TPendingWrite& w, int32_t& place) {
    if (!w.Int("Score")) return TWriteOutcome::NotLanded;
    const int32_t before = w.Int("Before").value_or(-1);
    const int32_t n = ScoreRowsHeld(w, &place);
    if (n < 0) return TWriteOutcome::Unknown;
    // Without a count before, a row of it at all is taken as this one.
    return n > std::max(before, 0) ? TWriteOutcome::Landed : TWriteOutcome::NotLanded;
}

// ---- At the next chance ----

bool FinishPendingWrites() {
    const std::vector<TPendingWrite> writes = PendingWrites::Load();
    if (writes.empty()) return true;
    const std::string& me = Online.CurrentUser.Nick;
    bool mineLeft = false, balanceMoved = false;
    for (const TPendingWrite& w : writes) {
        if (w.Kind == PendingKind::Score) {
            // No automatic send: a score that is not there was not sent.
            int32_t place = -1;
            if (SettleScore(w, place) != TWriteOutcome::Unknown) PendingWrites::Drop(w.Id());
            continue;
        }
        const std::string owner = w.Kind == PendingKind::Transfer ? w.Get("From") : w.Get("Nick");
        if (!SignedInAs(owner)) continue;
        bool done = false;
        if (w.Kind == PendingKind::Transfer) {
            done = AdvanceTransfer(w, true) != TTransferEnd::Pending;
            balanceMoved = true;
        } else if (w.Kind == PendingKind::Charge) {
            done = UndoCharge(w);
        } else if (w.Kind == PendingKind::Result) {
            done = FinishResult(w);
            balanceMoved = true;
        } else if (w.Kind == PendingKind::Series) {
            AdvanceSeries(w, true);
            done = !PendingWrites::Find(w.Id());
            balanceMoved = true;
        } else {
            qCWarning(lcPendingWrites)
                << "an entry of an unknown kind is dropped:" << QString::fromStdString(w.Kind);
            PendingWrites::Drop(w.Id());
            done = true;
        }
        if (!done) mineLeft = true;
    }
    if (balanceMoved && Game.UserState >= UserStates::SignedIn) {
        const HttpSettling settling;
        bool ok = false;
        const int32_t balance = ReadQivsBalance(SharedWebClient(), Url(), me, ok);
        if (ok) Online.CurrentUser.R04 = balance;
    }
    return !mineLeft;
}
