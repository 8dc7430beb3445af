#include "online/WebTransport.h"

#include <charconv>
#include <stdexcept>

// ---- Replies ----

bool ReplyHas(std::string_view reply, std::string_view mark) {
    return reply.size() >= 2 && reply.find(mark) != std::string_view::npos;
}

bool ReplyRefused(std::string_view reply) {
    return ReplyHas(reply.substr(0, reply.find('$')), "no");
}

std::optional<std::string> FirstBlock(std::string_view reply, char endMark) {
    const size_t open = reply.find('$');
    if (open == std::string_view::npos || open + 1 >= reply.size()) return std::nullopt;
    // A block without its end mark runs to the end of the reply.
    const size_t end = reply.find(endMark, open + 1);
    return std::string(reply.substr(open + 1, end == std::string_view::npos ? std::string_view::npos
                                                                            : end - open - 1));
}

std::vector<std::string> RowBlocks(std::string_view reply, size_t maxRows) {
    std::vector<std::string> rows;
    for (size_t i = 0; i + 1 < reply.size() && rows.size() < maxRows; ++i) {
        if (reply[i] != '$') continue;
        const size_t end = reply.find('*', i + 1);
        rows.emplace_back(reply.substr(i + 1, end == std::string_view::npos ? std::string_view::npos
                                                                            : end - i - 1));
    }
    return rows;
}

std::vector<std::string> BlockFields(std::string_view block, char separator) {
    std::vector<std::string> fields{std::string()};
    size_t start = 0;
    for (;;) {
        const size_t sep = block.find(separator, start);
        if (sep == std::string_view::npos) {
            fields.emplace_back(block.substr(start));
            return fields;
        }
        fields.emplace_back(block.substr(start, sep - start));
        start = sep + 1;
    }
}

std::optional<std::string> FieldAt(const std::vector<std::string>& fields, size_t n) {
    if (n >= fields.size()) return std::nullopt;
    return fields[n];
}

bool TakeNumberField(const std::vector<std::string>& fields, size_t n, int32_t& out) {
    const std::optional<std::string> v = FieldAt(fields, n);
    if (!v) return true;
    const std::optional<int32_t> x = ParseInt32(*v);
    if (!x) return false;
    out = *x;
    return true;
}

void TakeTextField(const std::vector<std::string>& fields, size_t n, std::string& out) {
    if (const std::optional<std::string> v = FieldAt(fields, n)) out = *v;
}

namespace {

// Position after the last "$" that is followed by a character.
std::optional<size_t> AfterLastMark(std::string_view reply) {
    if (reply.size() < 2) return std::nullopt;
    const size_t mark = reply.rfind('$', reply.size() - 2);
    if (mark == std::string_view::npos) return std::nullopt;
    return mark + 1;
}

} // namespace

std::optional<int32_t> TailNumber(std::string_view reply) {
    const auto from = AfterLastMark(reply);
    if (!from) return std::nullopt;
    size_t end = *from;
    while (end < reply.size() && reply[end] >= '0' && reply[end] <= '9')
        ++end;
    if (end == *from) return std::nullopt;
    return ParseInt32(reply.substr(*from, end - *from));
}

bool StatusOk(std::string_view reply) {
    const auto from = AfterLastMark(reply);
    if (!from) return false;
    std::string_view t = reply.substr(*from);
    t = t.substr(0, t.find('#'));
    return t.size() >= 3 && t[1] == 'o' && t[2] == 'k';
}

// ---- The service's own form ----

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return s;
}

ReplyMark MarkOf(std::string_view head) {
    if (head.empty()) return ReplyMark::None;
    if (head == "ok") return ReplyMark::Ok;
    if (head == "no") return ReplyMark::No;
    if (head == "is") return ReplyMark::Is;
    return ReplyMark::Foreign;
}

} // namespace

ServiceReply ReadServiceReply(std::string_view reply) {
    const std::string_view whole = Trimmed(reply);
    ServiceReply r;
    // An empty body says nothing: not even an empty table.
    if (whole.empty()) return r;
    const size_t dollar = whole.find('$');
    r.Mark = MarkOf(Trimmed(whole.substr(0, dollar)));
    if (dollar != std::string_view::npos) r.Data = whole.substr(dollar);
    return r;
}

bool ReplyIs(std::string_view reply, ReplyMark mark) {
    return ReadServiceReply(reply).Mark == mark;
}

bool ServiceBareMark(std::string_view reply, ReplyMark mark) {
    const ServiceReply r = ReadServiceReply(reply);
    return r.Mark == mark && r.Data.empty();
}

std::optional<std::string> ServiceBlock(std::string_view reply, char endMark) {
    const ServiceReply r = ReadServiceReply(reply);
    if (!r.CarriesData() || r.Data.size() < 2) return std::nullopt;
    const size_t end = r.Data.find(endMark, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(r.Data.substr(1, end - 1));
}

std::optional<std::vector<std::string>> ServiceRows(std::string_view reply, size_t maxRows) {
    // The service's empty table is a lone "$" or a bare "ok"; an empty body
    // is a reply that never came (a dropped connection, a proxy's blank
    // page), and taking it for a table would show an empty board and number
    // the next message 1.
    const ServiceReply r = ReadServiceReply(reply);
    if (!r.CarriesData()) return std::nullopt;
    std::vector<std::string> rows;
    std::string_view rest = r.Data;
    while (!(rest = Trimmed(rest)).empty()) {
        if (rest == "$") break;
        if (rest.front() != '$') {
            // What a "*" inside a message left of its row, up to the row's
            // own end mark: that row is cut there, the rows after it stand.
            // Text that no end mark closes is no row at all.
            const size_t next = rest.find('$');
            const std::string_view stray = Trimmed(rest.substr(0, next));
            if (rows.empty() || stray.back() != '*') return std::nullopt;
            if (next == std::string_view::npos) break;
            rest.remove_prefix(next);
            continue;
        }
        const size_t end = rest.find('*');
        // A row without its end mark: the reply was cut short.
        if (end == std::string_view::npos) return std::nullopt;
        // A "$" inside a row is its text (a message that holds one), not a
        // row of its own: the row still needs its end mark and its fields.
        if (rows.size() < maxRows) rows.emplace_back(rest.substr(1, end - 1));
        rest.remove_prefix(end + 1);
    }
    return rows;
}

std::optional<int32_t> ServiceTailNumber(std::string_view reply) {
    const ServiceReply r = ReadServiceReply(reply);
    if (!r.CarriesData()) return std::nullopt;
    const auto from = AfterLastMark(r.Data);
    if (!from) return std::nullopt;
    size_t end = *from;
    while (end < r.Data.size() && r.Data[end] >= '0' && r.Data[end] <= '9')
        ++end;
    const std::string_view after = r.Data.substr(end);
    if (end == *from || !(after.empty() || after == "$")) return std::nullopt;
    return ParseInt32(r.Data.substr(*from, end - *from));
}

bool ServiceStatusOk(std::string_view reply) {
    const ServiceReply r = ReadServiceReply(reply);
    return r.CarriesData() && StatusOk(r.Data);
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

int32_t ToInt32(std::string_view text) {
    const auto v = ParseInt32(text);
    if (!v) throw std::invalid_argument("not an integer");
    return *v;
}
