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

namespace PendingWrites {
inline constexpr char FileName[] = "Pending.ini";
// The journal in the program folder.
QString Path();
// Every entry that reads; a damaged file is logged and copied aside.
std::vector<TPendingWrite> Load();
// Replaces the journal (written beside it and renamed into place); no
// entries removes it. False when it could not be written.
bool Store(const std::vector<TPendingWrite>& writes);
// Adds the entry or replaces the one with its Id (a new Id when it has
// none); returns its Id.
std::string Keep(TPendingWrite write);
void Drop(const std::string& id);
std::optional<TPendingWrite> Find(const std::string& id);
// The entries of `kind` whose owner (`ownerField`) is `owner`.
std::vector<TPendingWrite> OfKind(const std::string& kind, const std::string& ownerField,
                                  const std::string& owner);
} // namespace PendingWrites

// What the service shows of one write.
enum class TWriteOutcome {
    Landed,    // the service holds it
    NotLanded, // the service holds what it held before
    Unknown,   // it could not be read, or it holds something else
};

// ---- The flows, shared by the clicks and by FinishPendingWrites ----

// A transfer entry from its current step. `resumed`: the step's write may
// have gone out already, so the service is read first and nothing the
// click did not send is sent (a credit never made is not made later).
enum class TTransferEnd { Done, NoCredit, Pending };
TTransferEnd AdvanceTransfer(TPendingWrite write, bool resumed);

// A game record write (charge or result): the record is read and compared
// with the one the entry wants (`wanted`: "Charged" or "Settled") and the
// one read before ("Read").
// `movedOn`, when given, is set when the record read holds neither: the
// account was played on elsewhere, and neither can be put back.
TWriteOutcome SettleRecord(const TPendingWrite& write, const std::string& wanted,
                           bool* movedOn = nullptr);

// A closed series: the row on table 332, then the Qivs of its place.
// `resumed` as for a transfer. Place and Qivs go to Game.LastSessionPlace
// and Game.QivsEarned once the row is known to be there.
TWriteOutcome AdvanceSeries(TPendingWrite write, bool resumed);

// A score for the desktop table: the row counts as sent when the table
// holds more rows of this nick, city and score than before the send.
// `place` is the row's place then.
TWriteOutcome SettleScore(const TPendingWrite& write, int32_t& place);
// The rows of the entry's nick, city and score that the table shows around
// the own row; -1 when it could not be read.
int32_t ScoreRowsHeld(const TPendingWrite& write, int32_t* place = nullptr);

// Finishes or undoes what earlier clicks left: the transfers, the rating
// game's records and the series of the signed-in member, and the scores.
// Returns false when something of the signed-in member is left pending.
bool FinishPendingWrites();
