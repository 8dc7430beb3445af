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
// ASCII), replaced whole on every change. A damaged file is reported in the
// log and kept aside; the entries that still read are used.
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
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
// stored whole through Folders::CommitSave. It works only while this
// process holds the program folder (FolderLock): a copy that does not may
// neither store nor send. Ids grow and are never given twice, also across
// restarts (they start from the clock's milliseconds and stand above every
// Id the file holds).
class TPendingJournal {
public:
    explicit TPendingJournal(QString path);
    const QString& Path() const { return path_; }
    // Every entry that read whole, once each.
    const std::vector<TPendingWrite>& Entries() const { return writes_; }
    // Entries of the file that could not be read whole at load (kept aside
    // in the ".damaged" copy), and whether the file itself could not be
    // read (too large, a folder, unreadable). Told to the member once.
    int Unreadable() const { return unreadable_; }
    bool FileUnusable() const { return fileUnusable_; }
    bool Told() const { return told_; }
    void SetTold() { told_ = true; }
    // A new entry: given an Id and stored before anything is sent; empty
    // when it could not be stored, and then the write must not go out.
    std::string Add(TPendingWrite write);
    // Replaces the entry of its Id. The change holds for the running
    // program either way; false when it could not be stored.
    bool Update(const TPendingWrite& write);
    bool Drop(const std::string& id);
    // Replaces every entry (no entries removes the file).
    bool Replace(std::vector<TPendingWrite> writes);

private:
    void Read();
    bool Store();

    QString path_;
    std::vector<TPendingWrite> writes_;
    int64_t lastId_ = 0;
    int unreadable_ = 0;
    bool fileUnusable_ = false;
    bool told_ = false;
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
// Adds the entry or replaces the one with its Id (a new Id when it has
// none); returns its Id, or nothing when a new entry could not be stored.
std::string Keep(TPendingWrite write);
bool Drop(const std::string& id);
std::optional<TPendingWrite> Find(const std::string& id);
// The entries of `kind` whose owner (`ownerField`) is `owner`.
std::vector<TPendingWrite> OfKind(const std::string& kind, const std::string& ownerField,
                                  const std::string& owner);
// An entry that moves the balance of `nick` is still to be settled.
bool BalancePending(const std::string& nick);
// A settling read that could not be made counts once against the entry;
// after this many the entry is given up (see FinishPendingWrites).
inline constexpr int32_t MaxSettleTries = 5;
} // namespace PendingWrites

// What the service shows of one write.
enum class TWriteOutcome {
    Landed,    // the service holds it
    NotLanded, // the service holds what it held before
    Unknown,   // it could not be read
};

// The one rule by which a balance tells whether a change of `change` was
// made, `before` being what it held before: made when the balance moved by
// at least the change in its direction, else not made. Without other
// changes this is exact. A balance moved by other changes as well is
// decided by the same rule (and logged): a change that arrived and was
// then partly spent elsewhere counts as not made, one that did not arrive
// while as much or more came from elsewhere counts as made.
TWriteOutcome BalanceShows(int32_t before, int32_t now, int32_t change);

// ---- The flows, shared by the clicks and by FinishPendingWrites ----
// A click runs a flow with `resumed` false (its write has not gone out
// yet); FinishPendingWrites runs it with `resumed` true: the write may
// have gone out already, so the service is read first and a write goes
// out only when what is read shows it did not arrive.

// A transfer entry from its current step: the credit of the recipient,
// then the debit of the sender.
enum class TTransferEnd { Done, NoCredit, Pending };
TTransferEnd AdvanceTransfer(TPendingWrite write, bool resumed);

// A game record write (charge or result): the record is read and compared
// with the one the entry wants (`wanted`: "Charged" or "Settled") and the
// one read before ("Read"). A record of no games is a record when the one
// read before had none either.
// `movedOn`, when given, is set when the record read holds neither: the
// account was played on elsewhere, and neither can be put back.
TWriteOutcome SettleRecord(const TPendingWrite& write, const std::string& wanted,
                           bool* movedOn = nullptr);

// A rating game's charge: kept, sent, and told by the record when its reply
// is lost. Landed: the game may start. NotLanded: the record is as it was.
// Unknown: put back when the record shows the charge, else left to the
// next chance. A charge whose entry cannot be stored is not sent.
TWriteOutcome SendCharge(const TQivGame& asRead, const TQivGame& charge);
// A charge whose game never started: put back what was read, only when
// the record shows the charge. True once nothing is left of it.
bool UndoCharge(const TPendingWrite& write);

// A game's result: saved (a resumed one only when the record does not
// hold it yet). Once the record holds it, a result that closes a series is
// turned into the series' entry in the same store, so that no moment is
// without one of them.
TWriteOutcome AdvanceResult(const TPendingWrite& write, bool resumed);

// A closed series: the row on table 332, then the Qivs of its place. The
// rows of this nick, city and score are counted before the write, and the
// row counts as written when the table holds more of them. Place and Qivs
// go to Game.LastSessionPlace and Game.QivsEarned once the row is there
// (Qivs -1: the credit is left to the next chance). `write` is updated.
TWriteOutcome AdvanceSeries(TPendingWrite& write, bool resumed);

// A score for the desktop table: the row counts as sent when the table
// holds more rows of this nick, city and score than before the send.
// `place` is the row's place then.
TWriteOutcome SettleScore(const TPendingWrite& write, int32_t& place);
// The rows of the entry's nick, city and score that the table shows around
// the own row; -1 when it could not be read.
int32_t ScoreRowsHeld(const TPendingWrite& write, int32_t* place = nullptr);

// Finishes or undoes what earlier clicks and runs left: the transfers, the
// rating game's records and the series of the signed-in member, and the
// scores. An entry whose settling read fails counts a try; after
// PendingWrites::MaxSettleTries it is given up, logged and told. What a
// resumed transfer came to, entries that could not be read, and a journal
// that cannot be used are told to the member in plain words.
// Returns false when something of the signed-in member is left pending.
bool FinishPendingWrites();
