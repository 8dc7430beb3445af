#pragma once
// The one kind of exchange the web service knows: a POST of a few named
// fields, answered by a short plain-text reply in which "ok", "no" and "is"
// mark success, refusal and a taken nick, and "$" ... "$"/"*" enclose data.
// The body builders and the reply rules are pure functions over bytes; the
// client is the shared one every request goes through (no request runs
// beside another, so it needs no lock).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Field name and value, both 8-bit (Windows-1251). A fixed text such as
// "label0=0" is the field {"label0", "0"}.
using WebFields = std::vector<std::pair<std::string, std::string>>;

// ---- Bodies ----

enum class WebBody {
    Text, // "n=v&n=v" in Windows-1251, values percent-encoded
    List, // each field form-encoded in UTF-8, fields joined by "&&"
};

// "n1=v1&n2=v2": names as they are, values percent-encoded byte by byte
// (letters, digits and "-._~" stay), so a typed "&" or "=" never makes a
// field of its own.
std::string BuildTextBody(const WebFields& fields);
// The service's list form: each line "name=value" is converted to UTF-8 and
// form-encoded (letters, digits and "*-._" stay, a blank becomes "+", other
// bytes "%XX"), and the lines are joined by "&&" (an empty field between
// each two). One field is sent alone.
std::string BuildListBody(const WebFields& fields);
// Form-field encoding of one part (already UTF-8).
std::string FormFieldEncode(std::string_view utf8);

// ---- Replies (positions count from 1; "$" marks followed by nothing are passed over) ----

// Pair test: the two-character mark stands anywhere in the text
// (case-sensitive; a text shorter than two characters holds none).
bool ReplyHas(std::string_view reply, std::string_view mark);
// Refusal: "no" in the reply outside its data, that is before the first
// "$" (the whole reply when it has none). A city or profile holding "no"
// is data, not a refusal.
bool ReplyRefused(std::string_view reply);
// The first block: after the first "$" that is followed by a character, up
// to the next `endMark`; without an end mark, the rest of the reply.
// Nothing when no "$" opens a block.
std::optional<std::string> FirstBlock(std::string_view reply, char endMark);
// Row blocks: every "$" followed by a character opens a row that runs to the
// next "*" (or the end of the reply); at most `maxRows`, in order.
std::vector<std::string> RowBlocks(std::string_view reply, size_t maxRows = 10);
// Fields of a block: [0] is always the empty text, [1] the first value and
// so on; two separators in a row give an empty field.
std::vector<std::string> BlockFields(std::string_view block, char separator = ' ');
// Field `n` of `fields`, or nothing when the block does not hold it.
std::optional<std::string> FieldAt(const std::vector<std::string>& fields, size_t n);
// Field `n` as a 32-bit integer into `out`: true when the field is absent
// (out unchanged) or a number; false when it holds anything else.
bool TakeNumberField(const std::vector<std::string>& fields, size_t n, int32_t& out);
// Field `n` as text into `out`, unchanged when the block does not hold it.
void TakeTextField(const std::vector<std::string>& fields, size_t n, std::string& out);
// Tail number: the digits right after the last "$" that is followed by a
// character. Nothing when there are none (a "-" is no digit) or the number
// does not fit in 32 bits.
std::optional<int32_t> TailNumber(std::string_view reply);
// Status test of the statistics service: the text after the last "$" that
// is followed by a character, up to the next "#", has "ok" as its second and
// third characters.
bool StatusOk(std::string_view reply);

// ---- The service's own form: every request's success test reads through these ----
//
// The service answers with a short text of its own making: a mark ("ok",
// "no", "is") or nothing, then its "$" data. A proxy's page, a captive
// portal or a half-sent reply holds those letters too ("cookies", "<p>no
// connection</p>"), so a mark counts only as the whole head of the reply:
// the text before its first "$" (the whole reply without one), with the
// blanks and line breaks around it left off. Anything else in the head makes
// the reply foreign, whatever it holds further on.
enum class ReplyMark {
    None,    // no head: data alone ("$12$7")
    Ok,      // "ok"
    No,      // "no": a refusal
    Is,      // "is": the nick is taken
    Foreign, // anything else, an empty body too: not the service's reply
};

struct ServiceReply {
    ReplyMark Mark = ReplyMark::Foreign;
    // From the first "$" to the end (blanks and line breaks after the last
    // character left off); empty when the reply has no "$".
    std::string_view Data;
    // The head is a mark, or empty, so data may follow.
    bool CarriesData() const { return Mark == ReplyMark::None || Mark == ReplyMark::Ok; }
};

// The one reader: splits a reply into its head mark and its data.
ServiceReply ReadServiceReply(std::string_view reply);
// The reply's head is exactly this mark.
bool ReplyIs(std::string_view reply, ReplyMark mark);
// The first block in the service's form: the head carries data, a "$" opens
// the block and `endMark` closes it. Nothing for a refusal, a foreign reply,
// a reply without a block or a block cut off before its end mark.
std::optional<std::string> ServiceBlock(std::string_view reply, char endMark);
// True when the reply carries no block at all: the head alone, a bare mark
// ("ok") with nothing after it.
bool ServiceBareMark(std::string_view reply, ReplyMark mark);
// The rows of a table reply in the service's form: the head carries data
// and what follows is rows "$" ... "*" (blanks and line breaks between them
// allowed; a "$" inside a row is part of its text). The first `maxRows`
// rows. A lone "$" and a head without rows are an empty table; an empty
// body is no table. A row whose text held a "*" ends there, and what is left of it up
// to its own "*" is passed over. Nothing when a row is cut off before its
// "*" or other text stands where a row should.
std::optional<std::vector<std::string>> ServiceRows(std::string_view reply, size_t maxRows = 10);
// The tail number in the service's form: the head carries data and the
// digits after the last "$" that is followed by a character run to the end
// of the reply (or to a "$" that ends it).
std::optional<int32_t> ServiceTailNumber(std::string_view reply);
// The statistics service's status in its form: the head carries data and
// the status test holds.
bool ServiceStatusOk(std::string_view reply);

// The integer conversion of reply fields: optional sign and decimal digits,
// 32-bit range, nothing else (no blanks).
std::optional<int32_t> ParseInt32(std::string_view text);
// The same, throwing std::invalid_argument for a text that is no number.
int32_t ToInt32(std::string_view text);

// ---- The shared client ----

// How the reply bytes become the 8-bit reply text.
enum class WebCharset {
    Declared, // by the charset the reply declares: UTF-8 is converted, others kept
    CodePage, // the bytes as they are (Windows-1251)
};

struct WebReply {
    bool ok = false;  // a 200 reply arrived
    long status = 0;  // the HTTP status, 0 when none arrived
    std::string text; // the reply as 8-bit text
    std::string error;
};

class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Time to connect; the longest wait for the next byte of a reply (a slow
    // reply that keeps coming is not cut); the time for the whole request.
    // 0 takes the HTTP layer's interactive policy, which a value here can
    // only shorten: a read that waits less for its reply alone uses
    // WebTimeouts.
    long ConnectTimeoutMs = 0;
    long ReadTimeoutMs = 0;
    long TotalTimeoutMs = 0;
    void SetReadTimeout(long ms) { ReadTimeoutMs = ms; }

    // POSTs the fields to `url` (http or https only) with the program's
    // user agent (Online.UserAgent) and "application/x-www-form-urlencoded",
    // as HTTP/1.0 with the accept header "text/html, */*" and the cookies
    // this client has been given. List bodies take their reply in the code
    // page, text bodies by its declared charset, unless `charset` says.
    // Never throws; the body is never logged.
    WebReply Post(const std::string& url, WebBody form, const WebFields& fields,
                  std::optional<WebCharset> charset = std::nullopt);
    // The same with a body built already.
    WebReply PostBody(const std::string& url, const std::string& body, WebCharset charset);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The client every web-service request of the program goes through.
WebClient& SharedWebClient();

// Other time-outs for the requests made on `client` while it lives (0 keeps
// the client's value); the client's own come back after, so a short wait
// set for one read never carries over to the requests after it.
class WebTimeouts {
public:
    WebTimeouts(WebClient& client, long readTimeoutMs, long connectTimeoutMs = 0)
        : client_(client), read_(client.ReadTimeoutMs), connect_(client.ConnectTimeoutMs) {
        if (readTimeoutMs > 0) client.ReadTimeoutMs = readTimeoutMs;
        if (connectTimeoutMs > 0) client.ConnectTimeoutMs = connectTimeoutMs;
    }
    ~WebTimeouts() {
        client_.ReadTimeoutMs = read_;
        client_.ConnectTimeoutMs = connect_;
    }
    WebTimeouts(const WebTimeouts&) = delete;
    WebTimeouts& operator=(const WebTimeouts&) = delete;

private:
    WebClient& client_;
    long read_, connect_;
};
