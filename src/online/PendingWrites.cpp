#include "online/PendingWrites.h"

#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "engine/GameState.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "words/Words.generated.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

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
    return BalanceShows(before, now, change);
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

namespace {

std::optional<int64_t> IdNumber(const std::string& id) {
    if (id.empty() || id.size() > 18) return std::nullopt;
    int64_t n = 0;
    for (const char c : id) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

QString DamagedPath(const QString& path) {
    return path + QLatin1String(".damaged");
}

} // namespace

TPendingJournal::TPendingJournal(QString path) : path_(std::move(path)) {
    Read();
}

void TPendingJournal::Read() {
    writes_.clear();
    unreadable_ = 0;
    fileUnusable_ = false;
    told_ = false;
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink()) return;
    QFile file(path_);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPendingWrites) << "the journal of pending writes cannot be read:" << path_;
        fileUnusable_ = true;
        return;
    }
    // Bounded: a file larger than any journal of ours is read as far as a
    // journal goes, and the rest counts as damage.
    QByteArray bytes = file.read(MaxJournalBytes + 1);
    file.close();
    bool damaged = false;
    if (bytes.size() > MaxJournalBytes) {
        qCWarning(lcPendingWrites) << "the journal of pending writes is too large to be ours";
        bytes.truncate(MaxJournalBytes);
        damaged = true;
    }
    std::optional<TPendingWrite> current;
    bool currentDamaged = false;
    auto finish = [&] {
        if (current) {
            const bool twice =
                std::any_of(writes_.begin(), writes_.end(),
                            [&](const TPendingWrite& w) { return w.Id() == current->Id(); });
            if (currentDamaged || !Complete(*current)) {
                ++unreadable_;
                damaged = true;
            } else if (twice) {
                // The same entry twice is carried out once.
                qCWarning(lcPendingWrites) << "an entry stands twice in the journal; kept once";
                damaged = true;
            } else {
                writes_.push_back(*current);
            }
        }
        current.reset();
        currentDamaged = false;
    };
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Every line of ours ends in a line break: the last one without is
        // cut off, and so is the value it holds.
        const bool cut = i == lines.size() - 1 && !line.isEmpty();
        if (line.endsWith('\r')) line.chop(1);
        const std::string text = line.trimmed().toStdString();
        if (text.empty() || text[0] == ';') continue;
        if (text == SectionLine && !cut) {
            finish();
            current = TPendingWrite{};
            continue;
        }
        const size_t eq = text.find('=');
        if (!current || eq == std::string::npos || !IsName(text.substr(0, eq))) {
            // A line that is no "name=value": no field of an entry, so the
            // entry around it still reads (what it lacks shows as missing).
            damaged = true;
            continue;
        }
        const std::optional<std::string> value = Unescape(text.substr(eq + 1));
        if (!value || cut) {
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
    for (const TPendingWrite& w : writes_)
        lastId_ = std::max(lastId_, IdNumber(w.Id()).value_or(0));
    if (damaged) {
        // Kept aside for a look; what still reads is used.
        qCWarning(lcPendingWrites)
            << "the journal of pending writes is damaged; kept as" << DamagedPath(path_) << ","
            << writes_.size() << "entries read," << unreadable_ << "could not be read";
        QFile::remove(DamagedPath(path_));
        QFile::copy(path_, DamagedPath(path_));
    }
}

bool TPendingJournal::Store() {
    if (!FolderLock::Held() && !FolderLock::Take()) {
        qCWarning(lcPendingWrites) << "the program folder is another copy's: nothing is stored";
        return false;
    }
    const QFileInfo info(path_);
    if (writes_.empty()) {
        if ((info.exists() || info.isSymLink()) && (info.isDir() || !QFile::remove(path_))) {
            qCWarning(lcPendingWrites) << "the journal of pending writes cannot be removed";
            return false;
        }
        return true;
    }
    std::string text = "; Writes to the club's service whose outcome is not known yet\n";
    for (const TPendingWrite& w : writes_) {
        text += std::string("\n") + SectionLine + "\n";
        text += "Kind=" + Escape(w.Kind) + "\n";
        for (const auto& [name, value] : w.Values)
            text += name + "=" + Escape(value) + "\n";
    }
    QSaveFile file(path_);
    if (info.isDir() || !file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !Folders::CommitSave(file)) {
        qCWarning(lcPendingWrites) << "the journal of pending writes cannot be written:" << path_;
        return false;
    }
    return true;
}

std::string TPendingJournal::Add(TPendingWrite write) {
    if (fileUnusable_) {
        qCWarning(lcPendingWrites) << "no journal to keep a write in: it is not sent";
        return {};
    }
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const int64_t id = std::max(lastId_ + 1, now);
    write.Set("Id", std::to_string(id));
    writes_.push_back(write);
    if (!Store()) {
        writes_.pop_back();
        qCWarning(lcPendingWrites) << "a write that could not be kept is not sent";
        return {};
    }
    lastId_ = id;
    return write.Id();
}

bool TPendingJournal::Update(const TPendingWrite& write) {
    const auto it = std::find_if(writes_.begin(), writes_.end(),
                                 [&](const TPendingWrite& w) { return w.Id() == write.Id(); });
    if (it != writes_.end())
        *it = write;
    else
        writes_.push_back(write);
    lastId_ = std::max(lastId_, IdNumber(write.Id()).value_or(0));
    return Store();
}

bool TPendingJournal::Drop(const std::string& id) {
    const auto end = std::remove_if(writes_.begin(), writes_.end(),
                                    [&](const TPendingWrite& w) { return w.Id() == id; });
    if (end == writes_.end()) return true;
    writes_.erase(end, writes_.end());
    return Store();
}

bool TPendingJournal::Replace(std::vector<TPendingWrite> writes) {
    writes_ = std::move(writes);
    for (const TPendingWrite& w : writes_)
        lastId_ = std::max(lastId_, IdNumber(w.Id()).value_or(0));
    return Store();
}

namespace {

std::unique_ptr<TPendingJournal>& TheJournal() {
    static std::unique_ptr<TPendingJournal> journal;
    return journal;
}

} // namespace

QString PendingWrites::Path() {
    return Folders::ProgramFolder() + QLatin1String(FileName);
}

namespace {

// The journal is opened by the process that holds the program folder (the
// start-up took it; a process that did not takes it here when it is free).
void Open() {
    if (!FolderLock::Held()) FolderLock::Take();
    TheJournal() = std::make_unique<TPendingJournal>(PendingWrites::Path());
}

} // namespace

TPendingJournal& PendingWrites::Journal() {
    if (!TheJournal() || TheJournal()->Path() != Path()) Open();
    return *TheJournal();
}

std::vector<TPendingWrite> PendingWrites::Load() {
    Open();
    return TheJournal()->Entries();
}

bool PendingWrites::Store(const std::vector<TPendingWrite>& writes) {
    return Journal().Replace(writes);
}

std::string PendingWrites::Keep(TPendingWrite write) {
    if (write.Id().empty()) return Journal().Add(std::move(write));
    Journal().Update(write);
    return write.Id();
}

bool PendingWrites::Drop(const std::string& id) {
    return Journal().Drop(id);
}

std::optional<TPendingWrite> PendingWrites::Find(const std::string& id) {
    for (const TPendingWrite& w : Journal().Entries())
        if (w.Id() == id) return w;
    return std::nullopt;
}

std::vector<TPendingWrite> PendingWrites::OfKind(const std::string& kind,
                                                 const std::string& ownerField,
                                                 const std::string& owner) {
    std::vector<TPendingWrite> out;
    for (const TPendingWrite& w : Journal().Entries())
        if (w.Kind == kind && w.Get(ownerField) == owner) out.push_back(w);
    return out;
}

bool PendingWrites::BalancePending(const std::string& nick) {
    for (const TPendingWrite& w : Journal().Entries()) {
        if (w.Kind == PendingKind::Transfer && (w.Get("From") == nick || w.Get("To") == nick))
            return true;
        if (w.Kind == PendingKind::Series && w.Get("Nick") == nick) return true;
        if (w.Kind == PendingKind::Result && w.Get("Nick") == nick && w.Get("Closes") == "1")
            return true;
    }
    return false;
}

// ---- The rule of a balance ----

TWriteOutcome BalanceShows(int32_t before, int32_t now, int32_t change) {
    const int64_t moved = int64_t(now) - int64_t(before);
    const bool made = change > 0 ? moved >= change : moved <= change;
    if (moved != 0 && moved != change)
        qCWarning(lcPendingWrites)
            << "a balance moved by other changes too:" << before << "to" << now << "for a change of"
            << change << "; taken as" << (made ? "made" : "not made");
    return made ? TWriteOutcome::Landed : TWriteOutcome::NotLanded;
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
        // Holds for this run even when it cannot be stored; a later run
        // reads the sender's balance before it debits.
        PendingWrites::Keep(w);
    }
    // A resumed debit may have gone out already: it is sent only when the
    // sender's balance shows it did not arrive.
    TWriteOutcome debit = resumed ? SettleBalance(from, *fromBefore, -*amount)
                                  : ChangeBalance(from, *fromBefore, -*amount);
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
    if (!ok) return TWriteOutcome::Unknown;
    if (SameRecord(now, *want)) return TWriteOutcome::Landed;
    if (SameRecord(now, *before)) return TWriteOutcome::NotLanded;
    // A record of no games where there were games is no record read.
    if (now.Kon == 0) return TWriteOutcome::Unknown;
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

TPendingWrite SeriesOf(const TPendingWrite& result) {
    TPendingWrite series;
    series.Kind = PendingKind::Series;
    series.Set("Id", result.Id());
    for (const char* name : {"Nick", "City", "Country", "Sex", "Score"})
        series.Set(name, result.Get(name));
    series.Set("Step", "count");
    return series;
}

} // namespace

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
    // The record shows the charge: put back what was read, told by the
    // record when the reply is lost.
    if (!SaveRecord(*w.Record("Read")) && SettleRecord(w, "Charged") != TWriteOutcome::NotLanded)
        return false;
    PendingWrites::Drop(w.Id());
    return true;
}

TWriteOutcome SendCharge(const TQivGame& asRead, const TQivGame& charge) {
    TPendingWrite pending;
    pending.Kind = PendingKind::Charge;
    pending.Set("Nick", Online.CurrentUser.Nick);
    pending.SetRecord("Read", asRead);
    pending.SetRecord("Charged", charge);
    const std::string id = PendingWrites::Keep(pending);
    // Not kept, not sent: the record stays as read.
    if (id.empty()) return TWriteOutcome::NotLanded;
    pending.Set("Id", id);
    const TQivUser& u = Online.CurrentUser;
    TWriteOutcome o =
        SaveGameRecord(SharedWebClient(), Url(), u.Nick, u.Pw, Online.GameKeyPrefix, charge)
            ? TWriteOutcome::Landed
            : SettleRecord(pending, "Charged");
    if (o == TWriteOutcome::Landed || o == TWriteOutcome::NotLanded) {
        // A charge made is the game's from here on; one not made left
        // nothing to undo.
        PendingWrites::Drop(id);
        return o;
    }
    // Untold: put back now if the record shows it, or at the next chance.
    UndoCharge(pending);
    return TWriteOutcome::Unknown;
}

TWriteOutcome AdvanceResult(const TPendingWrite& w, bool resumed) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    const std::optional<TQivGame> settled = w.Record("Settled");
    if (!settled) return TWriteOutcome::Unknown;
    bool movedOn = false;
    TWriteOutcome o = resumed ? SettleRecord(w, "Settled", &movedOn) : TWriteOutcome::NotLanded;
    if (movedOn) {
        // Played on since (elsewhere): saving it now would undo that.
        qCWarning(lcPendingWrites) << "a result is given up: the record was played on elsewhere";
        PendingWrites::Drop(w.Id());
        return TWriteOutcome::NotLanded;
    }
    if (o == TWriteOutcome::NotLanded)
        o = SaveRecord(*settled) ? TWriteOutcome::Landed : SettleRecord(w, "Settled");
    if (o != TWriteOutcome::Landed) return o;
    if (w.Get("Closes") == "1")
        // The series takes the result's place in one store.
        PendingWrites::Keep(SeriesOf(w));
    else
        PendingWrites::Drop(w.Id());
    return TWriteOutcome::Landed;
}

// ---- Series ----

TWriteOutcome AdvanceSeries(TPendingWrite& w, bool resumed) {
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
        std::optional<int32_t> before = w.Int("Rows");
        if (w.Get("Step") == "count" || (!before && !resumed)) {
            // The rows of this nick, city and score from before the write;
            // nothing is written while the table cannot be read.
            const int32_t n = MatchingRows(TableAccount, nick, city, *score);
            if (n < 0) return TWriteOutcome::Unknown;
            before = n;
            w.Set("Rows", n);
            w.Set("Step", "write");
            PendingWrites::Keep(w);
        } else if (!before) {
            // Kept without its count (an older journal): a row of it at all
            // is taken as this one.
            const int32_t n = MatchingRows(TableAccount, nick, city, *score, &place);
            if (n < 0) return TWriteOutcome::Unknown;
            there = n > 0;
        } else if (resumed) {
            const int32_t n = MatchingRows(TableAccount, nick, city, *score, &place, *before);
            if (n < 0) return TWriteOutcome::Unknown;
            there = n > *before;
        }
        if (!there) {
            bool ok = false;
            place = WriteServerRecord(SharedWebClient(), Core.TopTenServer, TableAccount, nick,
                                      city, w.Get("Country"), *score, w.Get("Sex"), "#", "#", ok);
            if (!ok) {
                const int32_t n =
                    MatchingRows(TableAccount, nick, city, *score, &place, before.value_or(0));
                if (n < 0) return TWriteOutcome::Unknown;
                if (n <= before.value_or(0)) return TWriteOutcome::NotLanded;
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
        // the balance, so the balance before is read when the credit goes.
        w.Set("Step", "credit");
        w.Set("Place", place);
        w.Set("Qivs", Game.QivsEarned);
        PendingWrites::Keep(w);
        resumed = false;
    }
    const std::optional<int32_t> qivs = w.Int("Qivs"), place = w.Int("Place");
    if (!qivs || !place) {
        PendingWrites::Drop(w.Id());
        return TWriteOutcome::Landed;
    }
    Game.LastSessionPlace = *place;
    Game.LastSessionScore = *score;
    Game.QivsEarned = *qivs;
    std::optional<int32_t> before = w.Int("Before");
    if (!before) {
        // Another write of this balance still to be settled would leave
        // both untold: the credit waits for it.
        bool other = false;
        for (const TPendingWrite& e : PendingWrites::Journal().Entries())
            if (e.Id() != w.Id() && e.Kind == PendingKind::Transfer &&
                (e.Get("From") == nick || e.Get("To") == nick))
                other = true;
        bool ok = false;
        const int32_t b = other ? 0 : ReadQivsBalance(SharedWebClient(), Url(), nick, ok);
        if (!ok) {
            Game.QivsEarned = -1; // told to the end-of-cycle window; finished later
            return TWriteOutcome::Landed;
        }
        before = b;
        w.Set("Before", b);
        // The credit goes only with the balance it is told by kept: a later
        // run could not tell it otherwise.
        if (!PendingWrites::Journal().Update(w)) {
            Game.QivsEarned = -1;
            return TWriteOutcome::Landed;
        }
        resumed = false;
    }
    TWriteOutcome credit =
        resumed ? SettleBalance(nick, *before, *qivs) : ChangeBalance(nick, *before, *qivs);
    if (credit == TWriteOutcome::NotLanded) credit = ChangeBalance(nick, *before, *qivs);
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

namespace {

// A settling read that failed counts against the entry; true when the entry
// is given up with it.
bool CountTry(const std::string& id) {
    std::optional<TPendingWrite> w = PendingWrites::Find(id);
    if (!w) return false;
    const int32_t tries = w->Int("Tries").value_or(0) + 1;
    if (tries < PendingWrites::MaxSettleTries) {
        w->Set("Tries", tries);
        PendingWrites::Keep(*w);
        return false;
    }
    qCWarning(lcPendingWrites) << "a write of kind" << QString::fromStdString(w->Kind)
                               << "could not be settled in" << tries
                               << "tries and is given up; nothing more is sent for it";
    PendingWrites::Drop(id);
    ShowLinkMessage(W::PendingGivenUp().arg(tries));
    return true;
}

void TellTransfer(const TPendingWrite& w, TTransferEnd end) {
    const QString amount = QString::fromStdString(w.Get("Amount"));
    const QString to = CodePage::ToUnicode(w.Get("To"));
    if (end == TTransferEnd::Done)
        ShowLinkMessage(W::PendingTransferDone().arg(amount, to));
    else if (end == TTransferEnd::NoCredit)
        ShowLinkMessage(W::PendingTransferNotMade().arg(amount, to));
}

} // namespace

bool FinishPendingWrites() {
    TPendingJournal& journal = PendingWrites::Journal();
    if ((journal.Unreadable() > 0 || journal.FileUnusable()) && !journal.Told()) {
        journal.SetTold();
        qCWarning(lcPendingWrites)
            << "entries of the journal that could not be read:" << journal.Unreadable()
            << "; the file can be used:" << !journal.FileUnusable();
        ShowLinkMessage(W::PendingUnreadable());
    }
    const std::vector<TPendingWrite> writes = journal.Entries();
    if (writes.empty()) return true;
    const std::string& me = Online.CurrentUser.Nick;
    bool mineLeft = false, balanceMoved = false;
    for (const TPendingWrite& w : writes) {
        if (!PendingWrites::Find(w.Id())) continue; // finished by one before it
        if (w.Kind == PendingKind::Score) {
            // No automatic send: a score that is not there was not sent.
            int32_t place = -1;
            if (SettleScore(w, place) != TWriteOutcome::Unknown)
                PendingWrites::Drop(w.Id());
            else
                CountTry(w.Id());
            continue;
        }
        const std::string owner = w.Kind == PendingKind::Transfer ? w.Get("From") : w.Get("Nick");
        if (!SignedInAs(owner)) continue;
        if (w.Kind == PendingKind::Transfer) {
            const TTransferEnd end = AdvanceTransfer(w, true);
            if (end != TTransferEnd::Pending) TellTransfer(w, end);
            balanceMoved = true;
        } else if (w.Kind == PendingKind::Charge) {
            UndoCharge(w);
        } else if (w.Kind == PendingKind::Result) {
            if (AdvanceResult(w, true) == TWriteOutcome::Landed && w.Get("Closes") == "1") {
                std::optional<TPendingWrite> series = PendingWrites::Find(w.Id());
                if (series) AdvanceSeries(*series, false);
            }
            balanceMoved = true;
        } else if (w.Kind == PendingKind::Series) {
            TPendingWrite series = w;
            AdvanceSeries(series, true);
            balanceMoved = true;
        } else {
            qCWarning(lcPendingWrites)
                << "an entry of an unknown kind is dropped:" << QString::fromStdString(w.Kind);
            PendingWrites::Drop(w.Id());
        }
        // Still there: its outcome could not be read this time.
        if (PendingWrites::Find(w.Id()) && !CountTry(w.Id())) mineLeft = true;
    }
    if (balanceMoved && Game.UserState >= UserStates::SignedIn) {
        const HttpSettling settling;
        bool ok = false;
        const int32_t balance = ReadQivsBalance(SharedWebClient(), Url(), me, ok);
        if (ok) Online.CurrentUser.R04 = balance;
    }
    return !mineLeft;
}
