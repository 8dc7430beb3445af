// The pure part of the accounts client: number texts, the rating formulas
// and the readers of the service's replies. Kept apart from the requests so
// that the fuzz target can build them alone.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/Numbers.h"
#include "online/Accounts.h"

// ---- Number helpers ----

std::string FormatDecimalDot(double x) {
    if (!std::isfinite(x) || std::fabs(x) < 0.00001) return "0";
    // to_chars writes "." whatever the locale says.
    char buf[400];
    // The decimal exponent after rounding to 15 significant digits.
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    auto trim = [](std::string s) {
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s;
    };
    // Past 15 digits before the point: mantissa and exponent.
    if (exponent >= 15) return trim(sci.substr(0, e)) + "E" + std::to_string(exponent);
    r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed,
                      exponent >= 14 ? 0 : 14 - exponent);
    return trim(std::string(buf, r.ptr));
}

// ---- Replies ----

namespace {

void Text(const std::vector<std::string>& f, size_t n, std::string& out) {
    TakeTextField(f, n, out);
}

void Number(const std::vector<std::string>& f, size_t n, int32_t& out) {
    if (const auto v = FieldAt(f, n)) out = ToInt32(*v);
}

void Decimal(const std::vector<std::string>& f, size_t n, double& out) {
    if (const auto v = FieldAt(f, n)) out = ParseDecimal(*v, 0);
}

// The first character of a field that is not empty.
void FirstChar(const std::vector<std::string>& f, size_t n, char& out) {
    if (const auto v = FieldAt(f, n); v && !v->empty()) out = (*v)[0];
}

} // namespace

int ReadRegisterReply(std::string_view reply) {
    switch (ReadServiceReply(reply).Mark) {
    case ReplyMark::Is:
        return 1;
    case ReplyMark::Ok:
        return 0;
    default:
        return 2;
    }
}

bool ReadLogInReply(std::string_view reply, TQivUser& user) {
    // Only the account's block signs in: a bare "ok", an empty body or a
    // page of someone else's would sign in an account of "#" fields.
    const auto block = ServiceBlock(reply, '$');
    if (!block) return false;
    const auto f = BlockFields(*block, ' ');
    if (f.size() <= 12) return false;
    TQivUser u = user;
    try {
        Text(f, 1, u.City);
        Text(f, 2, u.Country1);
        Text(f, 3, u.Country2);
        if ((*FieldAt(f, 4)).empty()) return false;
        u.Sex = (*FieldAt(f, 4))[0];
        Text(f, 5, u.EMail);
        Text(f, 6, u.DateR);
        Text(f, 7, u.R01);
        Text(f, 8, u.R02);
        Text(f, 9, u.R03);
        Number(f, 10, u.R04);
        Number(f, 11, u.R05);
        Number(f, 12, u.R06);
    } catch (const std::exception&) {
        return false;
    }
    user = std::move(u);
    return true;
}

bool ReadTopTenReply(std::string_view reply, TQivTop10Rows& rows) {
    rows.Fill(TQivTop10{});
    const auto blocks = ServiceRows(reply, 10);
    if (!blocks) return false;
    TQivTop10Rows read = rows;
    int i = 0;
    // A row without its fields among rows that read costs that row alone.
    for (const std::string& row : *blocks) {
        const auto f = BlockFields(row, ' ');
        if (f.size() <= 7) continue;
        TQivTop10 r;
        try {
            Text(f, 2, r.Nick);
            Text(f, 3, r.City);
            // Field 4 holds the country key, field 5 its code: the code stays.
            Text(f, 4, r.Country);
            Text(f, 5, r.Country);
            FirstChar(f, 6, r.Sex);
            Decimal(f, 7, r.Rating);
        } catch (const std::exception&) {
            continue;
        }
        read[++i] = r;
    }
    // Rows of which not one reads are no table of the service's.
    if (i == 0 && !blocks->empty()) return false;
    rows = read;
    return true;
}

std::optional<int32_t> ReadBalanceReply(std::string_view reply) {
    const auto block = ServiceBlock(reply, '$');
    if (!block) return std::nullopt;
    return ParseInt32(*block);
}

bool ReadProfileReply(std::string_view reply, TInfo14& info) {
    const auto block = ServiceBlock(reply, '$');
    if (!block) return false;
    const auto f = BlockFields(*block, '~');
    if (f.size() <= 14) return false;
    // The service sends the web site before Skype.
    std::string* order[] = {&info.Name1,      &info.Name2,    &info.About,    &info.Telephone,
                            &info.EMailO,     &info.WebSite,  &info.Skype,    &info.OK,
                            &info.VK,         &info.Telegram, &info.FaceBook, &info.Twitter,
                            &info.Instagramm, &info.YouTube};
    for (size_t n = 1; n <= 14; ++n)
        Text(f, n, *order[n - 1]);
    return true;
}

bool ReadGameRecordReply(std::string_view reply, TQivGame& game) {
    // Filled on a copy: a damaged reply must not leave a half-wiped record
    // that the end of a game could save over the account's real one.
    TQivGame g = game;
    g.Kon = g.Score = g.Sessions = g.R1 = 0;
    g.Rating = 0.0;
    g.PlayNow = 'N';
    g.R2 = '#';
    // A new account has no record yet: the service answers a bare "ok" and
    // the record stays cleared. Any other reply without a whole block (an
    // empty body, an error page, a cut-off block) is no record at all, and
    // taking it for a new account would let the end of a game save zeros
    // over the real one.
    if (!ServiceBareMark(reply, ReplyMark::Ok)) {
        const auto block = ServiceBlock(reply, '$');
        if (!block) return false;
        const auto f = BlockFields(*block, ' ');
        if (f.size() <= 8) return false;
        try {
            Number(f, 1, g.Kon);
            Number(f, 2, g.Best);
            Decimal(f, 3, g.Rating);
            Number(f, 4, g.Sessions);
            Number(f, 5, g.KonL);
            Number(f, 6, g.Score);
            Number(f, 7, g.R1);
            Text(f, 8, g.R2);
        } catch (const std::exception&) {
            return false;
        }
    }
    game = std::move(g);
    return true;
}
