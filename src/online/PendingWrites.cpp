#include "online/PendingWrites.h"

#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "engine/GameState.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/HttpClient.h"
#include "platform/SteadyClock.h"
#include "words/Words.generated.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

Q_LOGGING_CATEGORY(lcPendingWrites, "zorvak.online.pendingwrites")

namespace {

constexpr char SectionLine[] = "[Write]";
// The line a journal of this format starts with, and the last field of each
// of its entries.
constexpr char FormatLine[] = "Format=2";
constexpr char EndField[] = "End";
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

// The balance of `nick` as the service holds it now; nothing when it could
// not be read.
std::optional<int32_t> BalanceNow(const std::string& nick) {
    const HttpSettling settling;
    bool ok = false;
    const int32_t now = ReadQivsBalance(SharedWebClient(), Url(), nick, ok);
    if (!ok) return std::nullopt;
    return now;
}

// The balance as the service holds it now, against what it held before a
// change of `change`; `seen` gets what was read.
TWriteOutcome SettleBalance(const std::string& nick, int32_t before, int32_t change,
                            std::optional<int32_t>& seen) {
    seen = BalanceNow(nick);
    if (!seen) return TWriteOutcome::Unknown;
    return BalanceShows(before, *seen, change);
}

// Sends a change of a balance whose state before is known; a reply that is
// lost is settled by the balance.
TWriteOutcome ChangeBalance(const std::string& nick, int32_t before, int32_t change,
                            std::optional<int32_t>& seen) {
    bool ok = false;
    ChangeQivsBalance(SharedWebClient(), Url(), nick, change, ok);
    if (ok) return TWriteOutcome::Landed;
    return SettleBalance(nick, before, change, seen);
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
    const QByteArray asRead = bytes;
    bool damaged = false;
    if (bytes.size() > MaxJournalBytes) {
        qCWarning(lcPendingWrites) << "the journal of pending writes is too large to be ours";
        bytes.truncate(MaxJournalBytes);
        damaged = true;
    }
    // A file that says its format ends every entry with its end line: an
    // entry without it was cut off. Files without the line (of an older
    // program) are read by the fields each kind needs.
    bool withEnds = false;
    std::optional<TPendingWrite> current;
    std::set<std::string> seen;
    bool currentDamaged = false, ended = false;
    auto finish = [&] {
        if (current) {
            const bool twice =
                std::any_of(writes_.begin(), writes_.end(),
                            [&](const TPendingWrite& w) { return w.Id() == current->Id(); });
            if (currentDamaged || (withEnds && !ended) || !Complete(*current)) {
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
        seen.clear();
        currentDamaged = false;
        ended = false;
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
        if (!current && text == FormatLine && !cut) {
            withEnds = true;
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
        // A field twice, or one after the end line, is a damaged section
        // line between two entries: neither can be told apart any more.
        if (ended || !seen.insert(name).second) {
            currentDamaged = true;
            continue;
        }
        if (name == EndField)
            ended = true;
        else if (name == "Kind")
            current->Kind = *value;
        else
            current->Values[name] = *value;
    }
    finish();
    for (const TPendingWrite& w : writes_)
        lastId_ = std::max(lastId_, IdNumber(w.Id()).value_or(0));
    if (damaged) {
        // Kept aside for a look; what still reads is used. A file kept
        // aside as it stands was told at the start that kept it.
        QFile kept(DamagedPath(path_));
        if (kept.open(QIODevice::ReadOnly) && kept.read(MaxJournalBytes + 2) == asRead) {
            told_ = true;
            return;
        }
        kept.close();
        qCWarning(lcPendingWrites)
            << "the journal of pending writes is damaged; kept as" << DamagedPath(path_) << ","
            << writes_.size() << "entries read," << unreadable_ << "could not be read";
        QFile::remove(DamagedPath(path_));
        QFile::copy(path_, DamagedPath(path_));
    }
}

bool TPendingJournal::Store() {
    const bool stored = [this] {
        // The start-up takes the program folder; a process that does not
        // hold it is another copy's guest there, or cannot lock it at all.
        if (!FolderLock::Held()) {
            qCWarning(lcPendingWrites) << "the program folder is not held: nothing is stored";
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
        text += std::string(FormatLine) + "\n";
        for (const TPendingWrite& w : writes_) {
            text += std::string("\n") + SectionLine + "\n";
            text += "Kind=" + Escape(w.Kind) + "\n";
            for (const auto& [name, value] : w.Values)
                text += name + "=" + Escape(value) + "\n";
            text += std::string(EndField) + "=1\n";
        }
        QSaveFile file(path_);
        if (info.isDir() || !file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
            !Folders::CommitSave(file)) {
            qCWarning(lcPendingWrites)
                << "the journal of pending writes cannot be written:" << path_;
            return false;
        }
        return true;
    }();
    if (!stored) {
        ++storeFailures_;
        PendingWrites::TellBlocked();
    }
    return stored;
}

bool TPendingJournal::CanStore() {
    return !fileUnusable_ && Store();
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
    if (it == writes_.end()) {
        // Dropped already (finished by another flow): a stale copy must
        // not bring it back.
        qCWarning(lcPendingWrites) << "an entry that is no longer kept is not stored again";
        return false;
    }
    const TPendingWrite was = *it;
    *it = write;
    if (Store()) return true;
    *it = was;
    return false;
}

bool TPendingJournal::Drop(const std::string& id) {
    const auto it = std::find_if(writes_.begin(), writes_.end(),
                                 [&](const TPendingWrite& w) { return w.Id() == id; });
    if (it == writes_.end()) return true;
    const TPendingWrite was = *it;
    const auto at = it - writes_.begin();
    writes_.erase(it);
    if (Store()) return true;
    writes_.insert(writes_.begin() + at, was);
    return false;
}

bool TPendingJournal::Replace(std::vector<TPendingWrite> writes) {
    std::swap(writes_, writes);
    if (!Store()) {
        std::swap(writes_, writes);
        return false;
    }
    for (const TPendingWrite& w : writes_)
        lastId_ = std::max(lastId_, IdNumber(w.Id()).value_or(0));
    return true;
}

namespace {

std::unique_ptr<TPendingJournal>& TheJournal() {
    static std::unique_ptr<TPendingJournal> journal;
    return journal;
}

// When each entry was last left waiting for the service in this run.
std::map<std::string, qint64>& LastTries() {
    static std::map<std::string, qint64> tries;
    return tries;
}

} // namespace

QString PendingWrites::Path() {
    return Folders::ProgramFolder() + QLatin1String(FileName);
}

namespace {

// The journal of the program folder; whether it may be stored is the
// folder lock's, taken by the start-up.
void Open() {
    TheJournal() = std::make_unique<TPendingJournal>(PendingWrites::Path());
}

} // namespace

TPendingJournal& PendingWrites::Journal() {
    if (!TheJournal() || TheJournal()->Path() != Path()) Open();
    return *TheJournal();
}

std::vector<TPendingWrite> PendingWrites::Load() {
    // A run's start: what waits is tried at once.
    LastTries().clear();
    Open();
    return TheJournal()->Entries();
}

bool PendingWrites::Store(const std::vector<TPendingWrite>& writes) {
    return Journal().Replace(writes);
}

std::string PendingWrites::Keep(TPendingWrite write) {
    if (write.Id().empty()) return Journal().Add(std::move(write));
    return Journal().Update(write) ? write.Id() : std::string();
}

void PendingWrites::TellBlocked() {
    if (!Journal().FirstBlocked()) return;
    const QString folder = QDir::toNativeSeparators(Folders::ProgramFolder());
    qCWarning(lcPendingWrites) << "club writes are not possible: the program folder" << folder
                               << "cannot be written or is not held";
    ShowLinkMessage(W::PendingBlocked().arg(folder));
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

bool PendingWrites::BalancePending(const std::string& nick, const std::string& except) {
    for (const TPendingWrite& w : Journal().Entries()) {
        if (w.Id() == except) continue;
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
    const TWriteOutcome o =
        WitnessShows<int64_t>(int64_t(now), int64_t(before), int64_t(before) + change);
    if (o == TWriteOutcome::CannotTell)
        qCWarning(lcPendingWrites) << "a balance moved by other changes too:" << before << "to"
                                   << now << "for a change of" << change << "; it cannot tell";
    return o;
}

namespace {

QString Figure(std::optional<int32_t> value) {
    return value ? QString::number(*value) : QStringLiteral("?");
}

// A write that cannot be told ends here, for good: nothing of it is sent
// again, and the member is told what is known.
void EndUntold(const TPendingWrite& w, const QString& told) {
    qCWarning(lcPendingWrites) << "a write of kind" << QString::fromStdString(w.Kind)
                               << "cannot be told; it is ended and not sent again:" << told;
    PendingWrites::Drop(w.Id());
    ShowLinkMessage(told);
}

// Stores the entry at its next step; the flow goes on only when it held.
bool KeepStep(TPendingWrite& w, const char* step) {
    w.Set("Step", step);
    w.Values.erase("Since");
    return !PendingWrites::Keep(w).empty();
}

// The rows of the entry's nick, city and score that `table` holds, against
// the count of them kept as `field` before the write; `place` as for
// MatchingRows, `seen` gets the count read (-1: none).
TWriteOutcome RowsShow(int32_t table, const TPendingWrite& w, const char* field, int32_t* place,
                       int32_t* seen) {
    const std::optional<int32_t> score = w.Int("Score"), before = w.Int(field);
    const int32_t n = score ? MatchingRows(table, w.Get("Nick"), w.Get("City"), *score, place,
                                           std::max(before.value_or(0), 0))
                            : -1;
    if (seen) *seen = n;
    if (n < 0) return score ? TWriteOutcome::Unknown : TWriteOutcome::CannotTell;
    // Without the count from before, no number of rows tells this write.
    if (!before || *before < 0) return TWriteOutcome::CannotTell;
    return WitnessShows<int32_t>(n, *before, *before + 1);
}

} // namespace

// ---- Transfers ----

TTransferEnd AdvanceTransfer(TPendingWrite w, bool resumed) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    const std::string from = w.Get("From"), to = w.Get("To");
    const std::optional<int32_t> amount = w.Int("Amount"), fromRead = w.Int("FromBefore"),
                                 toBefore = w.Int("ToBefore");
    if (!amount || !fromRead || !toBefore || from.empty() || to.empty() || *amount <= 0) {
        qCWarning(lcPendingWrites) << "a transfer entry without its figures is dropped";
        PendingWrites::Drop(w.Id());
        return TTransferEnd::NoCredit;
    }
    const int32_t fromBefore = *fromRead;
    const QString amountText = QString::number(*amount), toText = CodePage::ToUnicode(to);
    std::optional<int32_t> seen;
    if (w.Get("Step") != "debit") {
        // The recipient first: a debit never goes out for a credit that is
        // not shown to have arrived.
        const TWriteOutcome credit = resumed ? SettleBalance(to, *toBefore, *amount, seen)
                                             : ChangeBalance(to, *toBefore, *amount, seen);
        if (credit == TWriteOutcome::Unknown) return TTransferEnd::Pending;
        if (credit == TWriteOutcome::NotLanded) {
            // Exactly as before: the transfer did not happen.
            PendingWrites::Drop(w.Id());
            return TTransferEnd::NoCredit;
        }
        if (credit == TWriteOutcome::CannotTell) {
            EndUntold(w, W::PendingTransferUntold().arg(amountText, toText,
                                                        QString::number(*toBefore), Figure(seen)));
            return TTransferEnd::Untold;
        }
        // The debit goes only once its step is kept. A resumed one is told
        // by the sender's balance from before the credit, like one of the
        // debit step: an entry kept by an older run may have gone on to
        // the debit without storing its step.
        if (!KeepStep(w, "debit")) return TTransferEnd::Pending;
    }
    // A resumed debit may have gone out already: it is sent only when the
    // sender's balance shows exactly that it did not arrive.
    TWriteOutcome debit = resumed ? SettleBalance(from, fromBefore, -*amount, seen)
                                  : ChangeBalance(from, fromBefore, -*amount, seen);
    if (debit == TWriteOutcome::NotLanded) debit = ChangeBalance(from, fromBefore, -*amount, seen);
    if (debit == TWriteOutcome::CannotTell) {
        EndUntold(w, W::PendingDebitUntold().arg(amountText, toText, QString::number(fromBefore),
                                                 Figure(seen)));
        return TTransferEnd::Untold;
    }
    if (debit != TWriteOutcome::Landed) return TTransferEnd::Pending;
    PendingWrites::Drop(w.Id());
    return TTransferEnd::Done;
}

// ---- Game records ----

namespace {

TWriteOutcome RecordShows(const TPendingWrite& w, const std::string& wanted, TQivGame& seen) {
    const std::optional<TQivGame> want = w.Record(wanted), before = w.Record("Read");
    if (!want || !before) return TWriteOutcome::Unknown;
    const HttpSettling settling;
    const TQivUser& u = Online.CurrentUser;
    bool ok = false;
    ReadGameRecord(SharedWebClient(), Url(), u.Nick, u.Pw, Online.GameKeyPrefix, seen, ok);
    const TWriteOutcome o = WitnessShows<TQivGame>(
        ok ? std::optional<TQivGame>(seen) : std::nullopt, *before, *want, SameRecord);
    // A record of no games where there were games is no record read.
    if (o == TWriteOutcome::CannotTell && seen.Kon == 0) return TWriteOutcome::Unknown;
    if (o == TWriteOutcome::CannotTell)
        qCWarning(lcPendingWrites)
            << "the game record holds neither the write nor what it replaced";
    return o;
}

void EndRecordUntold(const TPendingWrite& w, const std::string& wanted, const TQivGame& seen) {
    EndUntold(w, W::PendingRecordUntold().arg(QString::number(seen.Kon),
                                              QString::number(w.Record("Read")->Kon),
                                              QString::number(w.Record(wanted)->Kon)));
}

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

TWriteOutcome SettleRecord(const TPendingWrite& w, const std::string& wanted) {
    TQivGame seen;
    return RecordShows(w, wanted, seen);
}

bool UndoCharge(const TPendingWrite& w) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    TQivGame seen;
    const TWriteOutcome o = RecordShows(w, "Charged", seen);
    if (o == TWriteOutcome::NotLanded) return PendingWrites::Drop(w.Id());
    if (o == TWriteOutcome::CannotTell) {
        // Played on since, or changed elsewhere: putting it back would
        // undo more than the charge.
        EndRecordUntold(w, "Charged", seen);
        return true;
    }
    if (o != TWriteOutcome::Landed) return false;
    // The record shows the charge: put back what was read, told by the
    // same record the other way round when the reply is lost.
    if (!SaveRecord(*w.Record("Read"))) {
        const TWriteOutcome back = RecordShows(w, "Charged", seen);
        if (back == TWriteOutcome::CannotTell) {
            EndRecordUntold(w, "Charged", seen);
            return true;
        }
        if (back != TWriteOutcome::NotLanded) return false;
    }
    return PendingWrites::Drop(w.Id());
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
    TQivGame seen;
    const TWriteOutcome o =
        SaveGameRecord(SharedWebClient(), Url(), u.Nick, u.Pw, Online.GameKeyPrefix, charge)
            ? TWriteOutcome::Landed
            : RecordShows(pending, "Charged", seen);
    if (o == TWriteOutcome::Landed) {
        // A charge made is the game's from here on, once its entry is gone:
        // one that stays would be put back at the next chance, so the game
        // does not start.
        return PendingWrites::Drop(id) ? TWriteOutcome::Landed : TWriteOutcome::Unknown;
    }
    if (o == TWriteOutcome::NotLanded) {
        // Nothing to undo.
        PendingWrites::Drop(id);
        return o;
    }
    if (o == TWriteOutcome::CannotTell) {
        EndRecordUntold(pending, "Charged", seen);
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
    // Ended already (told), or without its record: nothing more is sent.
    if (!settled || !PendingWrites::Find(w.Id())) return TWriteOutcome::CannotTell;
    TQivGame seen;
    TWriteOutcome o = resumed ? RecordShows(w, "Settled", seen) : TWriteOutcome::NotLanded;
    if (o == TWriteOutcome::NotLanded)
        o = SaveRecord(*settled) ? TWriteOutcome::Landed : RecordShows(w, "Settled", seen);
    if (o == TWriteOutcome::CannotTell) {
        // Played on since (elsewhere): saving it now would undo that.
        EndRecordUntold(w, "Settled", seen);
        return o;
    }
    if (o != TWriteOutcome::Landed) return o;
    // The series takes the result's place in one store; when that store
    // fails the result stays and hands over at the next chance.
    if (w.Get("Closes") == "1")
        PendingWrites::Keep(SeriesOf(w));
    else
        PendingWrites::Drop(w.Id());
    return TWriteOutcome::Landed;
}

// ---- Series ----

namespace {

// The row: counted before ("count"), written and told by the count
// ("write"). Landed once the row is there, with its place and Qivs in Game;
// the entry is then at its credit step (or gone: a place without Qivs).
TWriteOutcome SeriesRow(TPendingWrite& w, int32_t score, bool resumed) {
    const std::string nick = w.Get("Nick"), city = w.Get("City");
    if (w.Get("Step") == "count" || (!resumed && !w.Int("Rows"))) {
        // Nothing is written while the table cannot be read or the count
        // cannot be kept.
        const int32_t n = MatchingRows(TableAccount, nick, city, score);
        if (n < 0) return TWriteOutcome::Unknown;
        w.Set("Rows", n);
        if (!KeepStep(w, "write")) return TWriteOutcome::Unknown;
        resumed = false;
    }
    int32_t place = -1, seen = -1;
    TWriteOutcome o =
        resumed ? RowsShow(TableAccount, w, "Rows", &place, &seen) : TWriteOutcome::NotLanded;
    if (o == TWriteOutcome::NotLanded) {
        bool ok = false;
        place = WriteServerRecord(SharedWebClient(), Core.TopTenServer, TableAccount, nick, city,
                                  w.Get("Country"), score, w.Get("Sex"), "#", "#", ok);
        if (!ok)
            o = RowsShow(TableAccount, w, "Rows", &place, &seen);
        else
            o = TWriteOutcome::Landed;
    }
    if (o == TWriteOutcome::CannotTell) {
        EndUntold(w, W::PendingSeriesRowUntold().arg(
                         QString::number(score), Figure(w.Int("Rows")),
                         Figure(seen < 0 ? std::nullopt : std::optional(seen))));
        return o;
    }
    if (o != TWriteOutcome::Landed) return o;
    Game.LastSessionPlace = place;
    Game.LastSessionScore = score;
    Game.QivsEarned = SeriesQivs(place);
    if (Game.QivsEarned <= 0) {
        PendingWrites::Drop(w.Id());
        return TWriteOutcome::Landed;
    }
    w.Set("Place", place);
    w.Set("Qivs", Game.QivsEarned);
    // Not stored: the row is told again at the next chance, then credited.
    if (!KeepStep(w, "credit")) Game.QivsEarned = -1;
    return TWriteOutcome::Landed;
}

// The Qivs of the place, told by the balance read just before the credit
// and kept with the entry: without it on file the credit does not go.
// Game.QivsEarned is -1 while the credit is left to the next chance.
void SeriesCredit(TPendingWrite& w, int32_t score, bool resumed) {
    const std::string nick = w.Get("Nick");
    const std::optional<int32_t> qivs = w.Int("Qivs"), place = w.Int("Place");
    if (!qivs || !place) {
        PendingWrites::Drop(w.Id());
        return;
    }
    Game.LastSessionPlace = *place;
    Game.LastSessionScore = score;
    Game.QivsEarned = *qivs;
    std::optional<int32_t> before = w.Int("Before");
    if (!before) {
        // Not made yet: it waits for the service, and for any other write of
        // this balance, which would leave both untold.
        if (!PendingWrites::BalancePending(nick, w.Id())) before = BalanceNow(nick);
        if (before) {
            w.Set("Before", *before);
            if (PendingWrites::Keep(w).empty()) {
                w.Values.erase("Before");
                before.reset();
            }
        }
        if (!before) {
            Game.QivsEarned = -1; // told to the end-of-cycle window; finished later
            return;
        }
        resumed = false;
    }
    std::optional<int32_t> seen;
    TWriteOutcome credit = resumed ? SettleBalance(nick, *before, *qivs, seen)
                                   : ChangeBalance(nick, *before, *qivs, seen);
    if (credit == TWriteOutcome::NotLanded) credit = ChangeBalance(nick, *before, *qivs, seen);
    if (credit == TWriteOutcome::Landed) {
        PendingWrites::Drop(w.Id());
        return;
    }
    if (credit == TWriteOutcome::CannotTell)
        EndUntold(w,
                  W::PendingSeriesQivsUntold().arg(QString::number(*qivs), QString::number(*place),
                                                   QString::number(*before), Figure(seen)));
    Game.QivsEarned = -1;
}

} // namespace

TWriteOutcome AdvanceSeries(TPendingWrite& w, bool resumed) {
    // Finishing a write whose reply was lost: its steps are not refused
    // for a time-out earlier in the action, which bounds them still.
    const HttpSettling settling;
    // Ended already (told): nothing more is sent.
    if (!PendingWrites::Find(w.Id())) return TWriteOutcome::CannotTell;
    const std::optional<int32_t> score = w.Int("Score");
    if (!score) {
        PendingWrites::Drop(w.Id());
        return TWriteOutcome::NotLanded;
    }
    if (w.Get("Step") != "credit") {
        const TWriteOutcome row = SeriesRow(w, *score, resumed);
        if (row != TWriteOutcome::Landed) return row;
        if (Game.QivsEarned <= 0) return row;
        resumed = false;
    }
    SeriesCredit(w, *score, resumed);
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
    return RowsShow(TableDesktop, w, "Before", &place, nullptr);
}

// ---- At the next chance ----

namespace {

bool TriedLately(const std::string& id) {
    const auto it = LastTries().find(id);
    if (it == LastTries().end()) return false;
    const qint64 since = Clock::SteadyMs() - it->second;
    return since >= 0 && since < PendingWrites::RetryMs;
}

// A write that may have gone out and could not be read, as against one whose
// next write is known not to have gone (a row not written, a credit without
// its balance before).
bool IsDoubt(const TPendingWrite& w) {
    const std::string step = w.Get("Step");
    if (w.Kind == PendingKind::Series)
        return step == "write" || (step == "credit" && w.Int("Before").has_value());
    return true;
}

QString WhatIsKept(const TPendingWrite& w) {
    if (w.Kind == PendingKind::Transfer)
        return W::PendingWhatTransfer().arg(QString::fromStdString(w.Get("Amount")),
                                            CodePage::ToUnicode(w.Get("To")),
                                            QString::fromStdString(w.Get("FromBefore")));
    if (w.Kind == PendingKind::Series)
        return W::PendingWhatSeries().arg(QString::fromStdString(w.Get("Score")));
    const char* wanted = w.Kind == PendingKind::Charge ? "Charged" : "Settled";
    const std::optional<TQivGame> before = w.Record("Read"), after = w.Record(wanted);
    if (!before || !after) return {};
    return W::PendingWhatRecord().arg(QString::number(before->Kon), QString::number(after->Kon));
}

// The entry was left waiting for the service: it is tried again in a minute
// at the earliest. A doubt whose service could not be read for
// PendingWrites::GiveUpDays (by the calendar clock, across runs) is ended
// and told; true then.
bool LeftWaiting(const std::string& id) {
    LastTries()[id] = Clock::SteadyMs();
    std::optional<TPendingWrite> w = PendingWrites::Find(id);
    if (!w || !IsDoubt(*w)) return false;
    const int64_t now = Clock::Now().toMSecsSinceEpoch();
    const std::optional<int64_t> since = IdNumber(w->Get("Since"));
    if (!since) {
        w->Set("Since", std::to_string(now));
        PendingWrites::Keep(*w);
        return false;
    }
    if (now - *since < PendingWrites::GiveUpDays * 24 * 3600 * 1000) return false;
    qCWarning(lcPendingWrites) << "a write of kind" << QString::fromStdString(w->Kind)
                               << "could not be read for" << PendingWrites::GiveUpDays
                               << "days and is given up; nothing more is sent for it";
    if (!PendingWrites::Drop(id)) return false;
    const QString what = WhatIsKept(*w);
    if (w->Kind != PendingKind::Score && !what.isEmpty())
        ShowLinkMessage(W::PendingTimedOut().arg(QString::number(PendingWrites::GiveUpDays), what));
    return true;
}

std::string OwnerOf(const TPendingWrite& w) {
    return w.Kind == PendingKind::Transfer ? w.Get("From") : w.Get("Nick");
}

void TellTransfer(const TPendingWrite& w, TTransferEnd end) {
    const QString amount = QString::fromStdString(w.Get("Amount"));
    const QString to = CodePage::ToUnicode(w.Get("To"));
    if (end == TTransferEnd::Done)
        ShowLinkMessage(W::PendingTransferDone().arg(amount, to));
    else if (end == TTransferEnd::NoCredit)
        ShowLinkMessage(
            W::PendingTransferNotMade().arg(amount, to, QString::fromStdString(w.Get("ToBefore"))));
}

void FinishScore(const TPendingWrite& w) {
    // No automatic send: a score that is not there was not sent.
    int32_t place = -1, seen = -1;
    const TWriteOutcome o = RowsShow(TableDesktop, w, "Before", &place, &seen);
    if (o == TWriteOutcome::Unknown) return;
    if (o == TWriteOutcome::CannotTell)
        EndUntold(w, W::PendingScoreUntold().arg(
                         QString::fromStdString(w.Get("Score")), Figure(w.Int("Before")),
                         Figure(seen < 0 ? std::nullopt : std::optional(seen))));
    else
        PendingWrites::Drop(w.Id());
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
    const auto mine = [](const TPendingWrite& w) {
        return w.Kind != PendingKind::Score && SignedInAs(OwnerOf(w));
    };
    // Nothing is resumed where its next step could not be kept (and where
    // another copy might resume the same entries); told once.
    if (!journal.CanStore()) return std::none_of(writes.begin(), writes.end(), mine);
    const int failures = journal.StoreFailures();
    bool mineLeft = false, balanceMoved = false;
    for (const TPendingWrite& w : writes) {
        if (!PendingWrites::Find(w.Id())) continue; // finished by one before it
        if (w.Kind != PendingKind::Score && !mine(w)) continue;
        if (TriedLately(w.Id())) {
            mineLeft = mineLeft || mine(w);
            continue;
        }
        if (w.Kind == PendingKind::Score) {
            FinishScore(w);
        } else if (w.Kind == PendingKind::Transfer) {
            const TTransferEnd end = AdvanceTransfer(w, true);
            TellTransfer(w, end);
            balanceMoved = true;
        } else if (w.Kind == PendingKind::Charge) {
            UndoCharge(w);
        } else if (w.Kind == PendingKind::Result) {
            if (AdvanceResult(w, true) == TWriteOutcome::Landed && w.Get("Closes") == "1") {
                std::optional<TPendingWrite> series = PendingWrites::Find(w.Id());
                if (series && series->Kind == PendingKind::Series) AdvanceSeries(*series, false);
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
        // A step whose store failed: nothing more is sent in this run of it.
        if (journal.StoreFailures() != failures) {
            mineLeft = true;
            break;
        }
        // Still there: it waits for the service.
        if (PendingWrites::Find(w.Id()) && !LeftWaiting(w.Id()) && mine(w)) mineLeft = true;
    }
    if (balanceMoved && Game.UserState >= UserStates::SignedIn) {
        const HttpSettling settling;
        bool ok = false;
        const int32_t balance =
            ReadQivsBalance(SharedWebClient(), Url(), Online.CurrentUser.Nick, ok);
        if (ok) Online.CurrentUser.R04 = balance;
    }
    return !mineLeft;
}
