#pragma once
// Writes to the club's service whose outcome is not known yet. A write
// whose reply is lost may have been made all the same, so each write that
// matters (a Qivs transfer, a rating game's charge and result, a closed
// series, a score sent) is kept in a small journal in the program folder
// before it goes out, with what the service held before it. Whatever a
// click cannot settle in its time is finished or undone at the next chance
// (a click that reaches the service, the start-up, a sign-in): the service
// is read first, nothing is written twice, and the entry goes once the
// service shows the outcome.
//
// The journal is plain text, one "[Write]" section per entry and
// "name=value" lines under it (values percent-encoded outside printable
// ASCII), replaced whole on every change. The file starts with a
// "Format=2" line and each entry ends with "End=1", so that an entry cut
// off or run together with the next one (a field twice) cannot be read as
// whole; a file without the format line (an older program's) is read by
// the fields each kind needs. A damaged file is reported in the log and
// kept aside; the entries that still read are used.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/RatingRules.h"

struct TPendingWrite {
    std::string Kind; // see the kinds below
    std::map<std::string, std::string> Values;

    std::string Get(const std::string& name) const;
    // The value as a 32-bit integer, or nothing when absent or no number.
    std::optional<int32_t> Int(const std::string& name) const;
    void Set(const std::string& name, const std::string& value) { Values[name] = value; }
    void Set(const std::string& name, int32_t value) { Values[name] = std::to_string(value); }
    // A game record under `prefix` ("Read.Kon", ...), and back.
    void SetRecord(const std::string& prefix, const TQivGame& game);
    std::optional<TQivGame> Record(const std::string& prefix) const;
    std::string Id() const { return Get("Id"); }
};

// The kinds of entry.
namespace PendingKind {
inline constexpr char Transfer[] = "transfer"; // From, To, Amount, FromBefore, ToBefore, Step
inline constexpr char Charge[] = "charge";     // Nick, Read.*, Charged.*
inline constexpr char Result[] = "result";     // Nick, Read.*, Settled.*, Closes, series fields
inline constexpr char Series[] = "series";     // Nick, City, Country, Sex, Score, Step, ...
inline constexpr char Score[] = "score";       // Nick, City, Country, Sex, Score, Before
} // namespace PendingKind

// The journal of the running program: one object holds the file of the
// program folder, loaded once and kept in memory, and every change is
// stored whole through Folders::CommitSave. What it holds in memory is
// what its file holds: a change that could not be stored is not made. It
// works only while this process holds the program folder (FolderLock,
// taken by the start-up): a copy that does not may neither store nor send.
// Ids grow and are never given twice, also across restarts (they start
// from the clock's milliseconds and stand above every Id the file holds).
class TPendingJournal {
public:
    explicit TPendingJournal(QString path);
    const QString& Path() const { return path_; }
    // Every entry that read whole, once each.
    const std::vector<TPendingWrite>& Entries() const { return writes_; }
    // Entries of the file that could not be read whole at load (kept aside
    // in the ".damaged" copy), and whether the file itself could not be
    // read (too large, a folder, unreadable). Told to the member once: a
    // damaged file that was kept aside as it stands already was told.
    int Unreadable() const { return unreadable_; }
    bool FileUnusable() const { return fileUnusable_; }
    bool Told() const { return told_; }
    void SetTold() { told_ = true; }
    // A new entry: given an Id and stored before anything is sent; empty
    // when it could not be stored, and then the write must not go out.
    std::string Add(TPendingWrite write);
    // Replaces the entry of its Id; false (and nothing changed) when there
    // is none or it could not be stored.
    bool Update(const TPendingWrite& write);
    // False (and the entry kept) when it could not be stored.
    bool Drop(const std::string& id);
    // Replaces every entry (no entries removes the file).
    bool Replace(std::vector<TPendingWrite> writes);
    // True when the journal can be stored now: this process holds the
    // folder and the file can be replaced (it is written again as it is).
    bool CanStore();
    // How many stores failed in this run.
    int StoreFailures() const { return storeFailures_; }
    // True the first time it is asked (that club writes cannot be stored
    // is told once a run).
    bool FirstBlocked() { return !std::exchange(blockedTold_, true); }

private:
    void Read();
    bool Store();

    QString path_;
    std::vector<TPendingWrite> writes_;
    int64_t lastId_ = 0;
    int unreadable_ = 0;
    int storeFailures_ = 0;
    bool fileUnusable_ = false;
    bool told_ = false;
    bool blockedTold_ = false;
};

namespace PendingWrites {
inline constexpr char FileName[] = "Pending.ini";
// The journal in the program folder.
QString Path();
// The program's journal of the current program folder: opened at start-up
// (and on first use), opened again from its file when the program folder
// changes or Load is called.
TPendingJournal& Journal();
// Opens the journal from its file again and returns every entry that read;
// a damaged file is logged and copied aside.
std::vector<TPendingWrite> Load();
// Replaces the journal; no entries removes the file. False when it could
// not be written.
bool Store(const std::vector<TPendingWrite>& writes);
// Adds the entry (it has no Id) or replaces the one with its Id; returns
// its Id, or nothing when it could not be stored (or its Id is not in the
// journal): then the flow it belongs to goes no further.
std::string Keep(TPendingWrite write);
bool Drop(const std::string& id);
std::optional<TPendingWrite> Find(const std::string& id);
// The entries of `kind` whose owner (`ownerField`) is `owner`.
std::vector<TPendingWrite> OfKind(const std::string& kind, const std::string& ownerField,
                                  const std::string& owner);
// An entry other than `except` that moves the balance of `nick` is still to
// be settled: a transfer from or to it, its series, a result closing one.
bool BalancePending(const std::string& nick, const std::string& except = {});
// Says once a run, in plain words and in the log, that club writes are not
// possible while the program folder cannot be written.
void TellBlocked();
// What waits because the service cannot be read is tried at most this
// often, and given up (told) once it could not be read for this long. A
// week outlasts a service outage or a weekend without network, after which
// the service's figures still tell the write exactly, unless others moved
// them; past it the entry, which holds back the member's transfers and
// rating games, would cost more than the doubt it keeps.
inline constexpr int64_t RetryMs = 60 * 1000;
inline constexpr int64_t GiveUpDays = 7;
} // namespace PendingWrites

// What the service shows of one write.
enum class TWriteOutcome {
    Landed,     // exactly what it held before plus the write
    NotLanded,  // exactly what it held before
    CannotTell, // something else: other changes moved it too
    Unknown,    // it could not be read (or the flow stopped at a store)
};

// The one rule by which every witness tells a write (a balance, a game
// record, a count of table rows): what the service shows `now` is exactly
// `after` (made), exactly `before` (not made), or anything else (cannot
// tell); nothing read is Unknown.
template <class T, class Same = std::equal_to<T>>
TWriteOutcome WitnessShows(const std::optional<T>& now, const T& before, const T& after,
                           Same same = {}) {
    if (!now) return TWriteOutcome::Unknown;
    if (same(*now, after)) return TWriteOutcome::Landed;
    if (same(*now, before)) return TWriteOutcome::NotLanded;
    return TWriteOutcome::CannotTell;
}
// A balance: `before` and `before + change`.
TWriteOutcome BalanceShows(int32_t before, int32_t now, int32_t change);

// ---- The flows, shared by the clicks and by FinishPendingWrites ----
// A click runs a flow with `resumed` false (its write has not gone out
// yet); FinishPendingWrites runs it with `resumed` true: the write may
// have gone out already, so the service is read first and a write goes
// out only when what is read shows exactly that it did not arrive. A
// step goes on only once its entry is stored; what cannot be told ends
// the entry at once, told to the member with what is known, and is never
// sent again.

// A transfer entry from its current step: the credit of the recipient
// ("credit"), then the debit of the sender ("debit": the credit is shown
// made, and the debit may have gone out).
// Untold: the entry is ended and the member told (by the flow itself).
enum class TTransferEnd { Done, NoCredit, Pending, Untold };
TTransferEnd AdvanceTransfer(TPendingWrite write, bool resumed);

// A game record write (charge or result): the record is read and compared
// with the one the entry wants (`wanted`: "Charged" or "Settled") and the
// one read before ("Read"). A record of no games where there were games is
// no record read.
TWriteOutcome SettleRecord(const TPendingWrite& write, const std::string& wanted);

// A rating game's charge: kept, sent, and told by the record when its reply
// is lost. Landed: the game may start. NotLanded: the record is as it was.
// Unknown: put back when the record shows the charge, else left to the
// next chance. CannotTell: ended and told. A charge whose entry cannot be
// stored is not sent.
TWriteOutcome SendCharge(const TQivGame& asRead, const TQivGame& charge);
// A charge whose game never started: put back what was read, only when
// the record shows the charge. True once nothing is left of it.
bool UndoCharge(const TPendingWrite& write);

// A game's result: saved (a resumed one only when the record shows exactly
// what it held before). Once the record holds it, a result that closes a
// series is turned into the series' entry in the same store, so that no
// moment is without one of them.
TWriteOutcome AdvanceResult(const TPendingWrite& write, bool resumed);

// A closed series: the row on table 332 ("count", "write"), then the Qivs
// of its place ("credit"). The rows of this nick, city and score are
// counted before the write, and the row counts as written when the table
// holds exactly one more. Place and Qivs go to Game.LastSessionPlace and
// Game.QivsEarned once the row is there (Qivs -1: the credit is left to
// the next chance). `write` is updated. CannotTell: the row could not be
// told; ended and told.
TWriteOutcome AdvanceSeries(TPendingWrite& write, bool resumed);

// A score for the desktop table: the row counts as sent when the table
// holds exactly one more row of this nick, city and score than before the
// send (the count kept as "Before"); without that count it cannot be told.
// `place` is the row's place then.
TWriteOutcome SettleScore(const TPendingWrite& write, int32_t& place);
// The rows of the entry's nick, city and score that the table shows around
// the own row; -1 when it could not be read.
int32_t ScoreRowsHeld(const TPendingWrite& write, int32_t* place = nullptr);

// Finishes or undoes what earlier clicks and runs left: the transfers, the
// rating game's records and the series of the signed-in member, and the
// scores. Nothing is resumed while the journal cannot be stored. An entry
// whose settling read failed is tried again at most once a minute and
// given up after PendingWrites::GiveUpDays (told), never by a count of
// tries; one whose next write is known not to have gone (a series row not
// written, its credit without the balance before) waits for the service
// however long. What a resumed write came to, entries that could not be read, and
// a journal that cannot be used are told to the member in plain words.
// Returns false when something of the signed-in member is left pending.
bool FinishPendingWrites();
