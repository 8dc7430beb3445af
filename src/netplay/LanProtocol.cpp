/*
 * Builds the messages of a two-player LAN game, cuts the received byte stream back into messages
 * and acts on them. Bytes enter a StreamFramer through Append; its peeler, such as PeelLanMessage,
 * says where the message at the front ends, and Next or TakeHeld hands it out. DispatchLanMessage
 * then checks role and handshake stage, changes the shared Game state and reports through
 * LanPeerEvents. Messages carry no length field, so the cutting rests on known heads, fixed sizes
 * and pauses between arrivals.
 */
#include "netplay/LanProtocol.h"

#include "core/ClubState.h"
#include "engine/DealMessage.h"
#include "engine/GameState.h"
#include "engine/RoundRules.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>
#include <array>

Q_LOGGING_CATEGORY(lcLan, "zorvak.netplay.lan", QtInfoMsg)

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// "qiv" + the game id in two digits + "25" + "connect1".
std::string HandshakeHead(int gameId) {
    // The double remainder keeps the id within two digits even when it is negative: 107 gives "07"
    // and -3 gives "97".
    const int id = ((gameId % 100) + 100) % 100;
    std::string head = "qiv";
    head += char('0' + id / 10);
    head += char('0' + id % 10);
    head += "25connect1";
    return head;
}

const std::string AnswerHead = "connect2";
const std::string MoveHead = "hhod";

// The forms with a fixed head and a fixed length.
struct FixedForm {
    // Only enough to recognise the form. A handshake for another game id is still cut off whole
    // here and is refused later by ParseHandshake.
    std::string_view head;
    size_t length;
};
constexpr std::array<FixedForm, 5> FixedForms = {{
    {"qiv", Lan::HandshakeSize},
    {"connect2", Lan::HandshakeAnswerSize},
    {"hhod", Lan::MoveSize},
    {"hsitkon2", 8},
    {"abort", 5},
}};

// A deal begins with "b" and the code of the deck's first card.
bool BeginsDeal(std::string_view s) {
    return s.size() >= 3 && s[0] == 'b' && Cards::IsCard(s.substr(1, 2));
}

// Where a chat line stops short of the end of what arrived: the rest
// begins another message that the chat text can hardly hold by chance.
bool BeginsOtherMessage(std::string_view rest) {
    for (const FixedForm& f : FixedForms)
        if (StartsWith(rest, f.head)) return true;
    return BeginsDeal(rest);
}

} // namespace

namespace Lan {

// Cuts or pads with spaces to exactly NameSize bytes, which gives the handshake and its answer
// their fixed lengths.
std::string WireName(const std::string& name) {
    std::string n = name.substr(0, NameSize);
    n.resize(NameSize, ' ');
    return n;
}

std::string BuildHandshake(int gameId, const std::string& name) {
    return HandshakeHead(gameId) + WireName(name);
}

std::string BuildHandshakeAnswer(const std::string& name) {
    return AnswerHead + WireName(name);
}

std::string BuildMove(const TStr2& card) {
    return MoveHead + std::string(card);
}

std::string ChatBytes(const QString& text) {
    std::string bytes = CodePage::FromUnicode(text);
    // The limit counts bytes after the conversion from Unicode, not characters of the text.
    if (bytes.size() > ChatTextMax) bytes.resize(ChatTextMax);
    return bytes;
}

namespace {
bool EndsInO(const std::string& bytes) {
    return !bytes.empty() && (bytes.back() == 'o' || bytes.back() == 'O');
}
} // namespace

// The line sent never ends in "o" or "O": a space follows such a letter. In a text that already
// fills ChatTextMax the letter gives way to the space, so the limit holds.
std::string BuildChat(const QString& text) {
    std::string bytes = ChatBytes(text);
    if (EndsInO(bytes)) {
        if (bytes.size() == ChatTextMax) bytes.pop_back();
        bytes += ' ';
    }
    return "s" + bytes;
}

// Mirrors BuildChat and must change with it. A text of exactly ChatTextMax bytes goes whole unless
// its last letter would be replaced; a shorter one only gains a space.
bool ChatGoesWhole(const QString& text) {
    const std::string bytes = CodePage::FromUnicode(text);
    return bytes.size() < ChatTextMax || (bytes.size() == ChatTextMax && !EndsInO(bytes));
}

bool ParseHandshake(std::string_view message, int gameId, std::string& name) {
    const std::string head = HandshakeHead(gameId);
    if (!StartsWith(message, head)) return false;
    const std::string_view rest = message.substr(head.size());
    // The last byte of the name field is left out, and padding spaces before it stay in the name.
    // When the head does not match, name is left untouched.
    name = std::string(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
    return true;
}

bool ParseHandshakeAnswer(std::string_view message, std::string& name) {
    if (!StartsWith(message, AnswerHead)) return false;
    const std::string_view rest = message.substr(AnswerHead.size());
    name = std::string(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
    return true;
}

} // namespace Lan

// ---- Framing ----

void StreamFramer::Add(std::string_view bytes, bool newPiece, bool gap, qint64 ms) {
    if (bytes.empty()) return;
    // Bytes that enter an empty buffer begin a fresh piece at 0 without a gap, since nothing
    // unread stands before them.
    if (pieces_.empty() || buffer_.empty()) {
        pieces_.clear();
        pieces_.push_back({0, ms, false});
    } else if (newPiece) {
        pieces_.push_back({buffer_.size(), ms, gap});
    }
    buffer_.append(bytes);
    // Past the cap everything unread goes, the new bytes included, because a cut in the middle
    // would leave half a message. The size is counted before Clear.
    if (buffer_.size() > cap_) {
        qCWarning(lcLan) << "dropping" << buffer_.size() << "bytes of unread messages";
        dropped_ += buffer_.size();
        ++overflows_;
        Clear();
    }
}

void StreamFramer::Append(std::string_view bytes) {
    // Without an arrival time the bytes join the last piece and the clock stays where it was.
    Add(bytes, false, false, lastMs_);
}

void StreamFramer::Append(std::string_view bytes, qint64 arrivalMs) {
    // A gap counts only while unread bytes are waiting. With a gapMs_ of 300, an arrival at 1300
    // after one at 1000 has a gap and one at 1299 has none. It must be worked out before lastMs_
    // moves on; the maximum below keeps that time from going back.
    const bool gap = !buffer_.empty() && arrivalMs - lastMs_ >= gapMs_;
    Add(bytes, true, gap, arrivalMs);
    lastMs_ = std::max(lastMs_, arrivalMs);
}

// The end of the bytes that came without a long pause from this offset on: the start of the next
// piece with a gap, or else the end of the buffer.
size_t StreamFramer::RunEnd(size_t from) const {
    for (const Piece& p : pieces_)
        if (p.gap && p.start > from) return p.start;
    return buffer_.size();
}

// True only when one piece covers exactly this range, neither joined to others nor split.
bool StreamFramer::ArrivedAlone(size_t offset, size_t length) const {
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (pieces_[i].start == offset) {
            const size_t end = i + 1 < pieces_.size() ? pieces_[i + 1].start : buffer_.size();
            return end == offset + length;
        }
    return false;
}

bool StreamFramer::GapAt(size_t offset) const {
    if (offset == 0 || offset >= buffer_.size()) return false;
    for (const Piece& p : pieces_)
        if (p.start == offset) return p.gap;
    return false;
}

void StreamFramer::Erase(size_t n) {
    n = std::min(n, buffer_.size());
    if (n == 0) return;
    buffer_.erase(0, n);
    // A piece goes once the next one begins at or before the cut. With pieces at 0, 5 and 9,
    // erasing 7 bytes drops the first and leaves starts of 0 and 2.
    while (pieces_.size() > 1 && pieces_[1].start <= n)
        pieces_.pop_front();
    if (buffer_.empty()) {
        pieces_.clear();
        return;
    }
    // The piece now at the front may have begun inside what was erased: what
    // is left of it begins the buffer.
    for (Piece& p : pieces_)
        p.start = p.start > n ? p.start - n : 0;
    // A gap parts a piece from unread bytes before it, and none are left.
    if (!pieces_.empty()) pieces_[0].gap = false;
}

void StreamFramer::PutBack(const std::string& message) {
    if (message.empty()) return;
    buffer_.insert(0, message);
    if (pieces_.empty()) {
        pieces_.push_back({0, lastMs_, false});
        return;
    }
    // Every piece moves back by the message's length before the message becomes a piece of its own
    // at the front, so the starts stay in ascending order.
    for (Piece& p : pieces_)
        p.start += message.size();
    pieces_.push_front({0, pieces_.front().ms, false});
}

// Returns the length of the message that now begins the buffer, or 0 when none is complete.
size_t StreamFramer::Front() {
    // Garbage is stepped over a byte at a time (a known form may begin right
    // after it) and erased at once, so a long run of it costs no more than
    // one pass.
    size_t start = 0, length = 0;
    while (start < buffer_.size()) {
        const std::string_view rest = std::string_view(buffer_).substr(start);
        const size_t end = RunEnd(start) - start;
        // The peeler first sees only the bytes up to the next gap, so a chat line does not swallow
        // what came after a pause.
        PeelResult r = peeler_(rest.substr(0, end));
        // A pause ends a held line, which makes it a message. A message of known length may have
        // been split by the pause, so a waiting one is tried again with all the bytes.
        if (end < rest.size()) {
            if (r.kind == PeelResult::Held)
                r.kind = PeelResult::Message;
            else if (r.kind == PeelResult::Wait)
                r = peeler_(rest);
        }
        if (r.kind == PeelResult::Wait || r.kind == PeelResult::Held) break;
        // A length of 0 or past the end counts as garbage too, so the loop always moves on or
        // stops.
        if (r.kind == PeelResult::Garbage || r.length == 0 || r.length > rest.size()) {
            ++dropped_;
            ++start;
            continue;
        }
        length = r.length;
        break;
    }
    Erase(start);
    return length;
}

// The message stays in the buffer, but garbage before it is already erased, so even a peek can
// change the buffer.
bool StreamFramer::Peek(std::string& message) {
    const size_t n = Front();
    if (n == 0) return false;
    message = buffer_.substr(0, n);
    return true;
}

bool StreamFramer::Next(std::string& message) {
    if (!Peek(message)) return false;
    Erase(message.size());
    return true;
}

// A held line is one whose end cannot be told yet. It counts only while no gap follows in the
// buffer, since Front turns a line before a gap into a message.
bool StreamFramer::Holding() {
    return !buffer_.empty() && RunEnd(0) == buffer_.size() &&
           peeler_(buffer_).kind == PeelResult::Held;
}

bool StreamFramer::PeekHeld(std::string& message, qint64 nowMs) {
    // The line is given out only after gapMs_ of silence since the last arrival; until then more
    // of it may come.
    if (!Holding() || nowMs - lastMs_ < gapMs_) return false;
    const PeelResult r = peeler_(buffer_);
    if (r.length == 0 || r.length > buffer_.size()) return false;
    message = buffer_.substr(0, r.length);
    return true;
}

bool StreamFramer::TakeHeld(std::string& message, qint64 nowMs) {
    if (!PeekHeld(message, nowMs)) return false;
    Erase(message.size());
    return true;
}

bool StreamFramer::TakeHeld(std::string& message) {
    // Passing the earliest time that meets the silence check takes the held line without waiting.
    return TakeHeld(message, lastMs_ + gapMs_);
}

PeelResult PeelLanMessage(std::string_view b) {
    if (b.empty()) return {PeelResult::Wait};
    for (const FixedForm& f : FixedForms) {
        // Compares as much of the head as has arrived, so "abor" waits while "abort" is a message
        // of 5 bytes. "ho" fits neither head that begins with "h" and falls through to garbage.
        const size_t n = std::min(b.size(), f.head.size());
        if (b.substr(0, n) != f.head.substr(0, n)) continue;
        if (b.size() < f.length) return {PeelResult::Wait};
        if (n == f.head.size()) return {PeelResult::Message, f.length};
    }
    switch (b[0]) {
    case 'o':
        return {PeelResult::Message, 1};
    case 'b':
        // The first card's code needs three bytes to check; with fewer the deal waits.
        if (b.size() >= 3 && !BeginsDeal(b)) return {PeelResult::Garbage};
        if (b.size() < DealMessageSize) return {PeelResult::Wait};
        return {PeelResult::Message, DealMessageSize};
    case 's': {
        // "shiabort" is cut after "shi", because "abort" begins another message. A single "o" is
        // not looked for, since ordinary text is full of them. If nothing cuts the line and it is
        // below the maximum, it is held, as more text may follow.
        const size_t most = std::min(b.size(), Lan::ChatMessageMax);
        for (size_t i = 1; i < most; ++i)
            if (BeginsOtherMessage(b.substr(i))) return {PeelResult::Message, i};
        if (most < Lan::ChatMessageMax) return {PeelResult::Held, most};
        return {PeelResult::Message, most};
    }
    default:
        return {PeelResult::Garbage};
    }
}

// ---- Acting on a message ----

namespace {

void TakeMove(const std::string& m, LanPeerEvents& events) {
    // The card's code follows the four bytes of the head; callers have checked the length.
    const TStr2 card(m.substr(4, 2));
    // A card player 1 does not hold, or a move out of turn, is no move.
    if (TakeRemoteMove(card, MoveSource::LanPeer) != MoveResult::Played) {
        qCInfo(lcLan) << "ignoring the move" << QByteArray::fromStdString(m);
        return;
    }
    events.RoundChanged();
}

void TakeStep(LanPeerEvents& events) {
    // The engine decides whether a step is due. RoundChanged is raised only for what it accepted,
    // here as in the move and round start handlers.
    if (!TakeRemoteStep()) {
        qCInfo(lcLan) << "ignoring a step where none is due";
        return;
    }
    events.RoundChanged();
}

void TakeRoundStart(LanPeerEvents& events) {
    if (!TakeRemoteRoundStart()) {
        qCInfo(lcLan) << "ignoring a round start out of place";
        return;
    }
    events.RoundChanged();
}

void HostMessage(const std::string& m, int gameId, LanPeerEvents& events) {
    if (Game.ConnectStage == 1) {
        std::string name;
        if (m.size() == Lan::HandshakeSize && Lan::ParseHandshake(m, gameId, name)) {
            // The stage moves on before the answer is sent, so a repeated handshake is not
            // answered again. On both sides the peer is player 1 and the own player is 2.
            Game.ConnectStage = 2;
            Game.PlayerNames[1] = name;
            Game.PlayerNames[2] = Club.CurrentSlot[0];
            events.HandshakeAccepted();
            events.Send(Lan::BuildHandshakeAnswer(Club.CurrentSlot[0]));
            return;
        }
    }
    if (StartsWith(m, MoveHead) && m.size() == Lan::MoveSize) return TakeMove(m, events);
    if (m == Lan::YourStep) return TakeStep(events);
}

void ClientMessage(const std::string& m, LanPeerEvents& events) {
    // Only a whole answer: a longer one would bring a longer name.
    if (Game.ConnectStage == 1 && m.size() == Lan::HandshakeAnswerSize &&
        StartsWith(m, AnswerHead)) {
        std::string name;
        // The result can be ignored, because the head was checked in the condition above.
        Lan::ParseHandshakeAnswer(m, name);
        Game.ConnectStage = 2;
        Game.PlayerNames[1] = name;
        Game.PlayerNames[2] = Club.CurrentSlot[0];
        // LanGameInProgress relies on this to count a client that still waits for its first deal.
        Game.StartConfirmed = true;
        events.HandshakeAnswered();
        return;
    }
    // Reading the first byte is allowed because DispatchLanMessage has turned empty messages away.
    if (m[0] == 'b') {
        // Only the host we shook hands with deals, and only a well-formed
        // deal is taken.
        if (Game.ConnectStage < 2 || !ReadDealMessage(m)) {
            qCInfo(lcLan) << "ignoring a deal of" << m.size() << "bytes";
            return;
        }
        events.DealReceived();
        return;
    }
    if (StartsWith(m, MoveHead) && m.size() == Lan::MoveSize) return TakeMove(m, events);
    if (m == Lan::RoundStart) return TakeRoundStart(events);
    if (m == Lan::YourStep) return TakeStep(events);
}

} // namespace

// The order of the checks matters: role first, then the handshake, then chat, which both roles
// treat alike. Chat before the handshake is therefore dropped too.
void DispatchLanMessage(const std::string& m, int gameId, LanPeerEvents& events) {
    if (m.empty()) return;
    const int role = Game.NetRole;
    if (role != NetRoles::Host && role != NetRoles::Client) return;
    // A peer that has not shaken hands is heard only for its handshake: what
    // else it sends is nobody's game.
    if (Game.ConnectStage < 2 && !StartsWith(m, role == NetRoles::Host ? "qiv" : AnswerHead)) {
        qCInfo(lcLan) << "ignoring a message before the handshake";
        return;
    }
    if (m[0] == 's') {
        if (m.size() > Lan::ChatMessageMax) return;
        events.ChatReceived(role, m);
        return;
    }
    // An abort raises no event here and changes nothing in the game.
    if (m == Lan::Abort) return;
    if (role == NetRoles::Host)
        HostMessage(m, gameId, events);
    else
        ClientMessage(m, events);
}

// True for a client whose table is still busy with a round in state 2, up to and including the
// phase in which it is scored.
bool LanDealMustWait() {
    return Game.NetRole == NetRoles::Client && Game.TableActive && Game.RoundNumber > 0 &&
           Game.RoundState == 2 && Game.Phase <= Phases::RoundScored;
}

bool LanGameInProgress(int role) {
    if (Game.NetRole != role || (role != NetRoles::Host && role != NetRoles::Client)) return false;
    // Once a side has reached TargetPoints the match is decided and no longer counts as in
    // progress.
    if (Game.TableActive)
        return Game.MatchPoints[1] < Game.TargetPoints && Game.MatchPoints[2] < Game.TargetPoints;
    // A client that shook hands and sits at the table waiting for the
    // host's first deal is in the game too: without the message it would
    // wait for ever.
    return role == NetRoles::Client && Game.ConnectStage >= 2 && Game.StartConfirmed &&
           Game.RoundNumber == 0;
}

// The role is the reader's own, so the host's text names the client and the client's text names
// the server.
QString InterruptedGameText(int role) {
    return (role == NetRoles::Host ? W::PeerClient() : W::PeerServer()) + QLatin1Char(' ') +
           W::HasInterruptedGame() + QStringLiteral("\n\r") + W::PressOkForMainMenu();
}

bool FaceUpKeyBuffer::Type(QChar c) {
    text_ += c;
    // The whole buffer is checked, not just the new key, so a non-digit makes every call fail for
    // as long as it stays in the text. A match empties the buffer, and the next entry starts
    // afresh.
    for (QChar d : text_)
        if (d < QLatin1Char('0') || d > QLatin1Char('9')) return false;
    bool ok = false;
    const qlonglong n = text_.toLongLong(&ok);
    if (!ok || n != 58142) return false;
    text_.clear();
    return true;
}
