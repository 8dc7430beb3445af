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
    if (ReplyHas(reply, "is")) return 1;
    if (ReplyHas(reply, "ok")) return 0;
    return 2;
}

bool ReadLogInReply(std::string_view reply, TQivUser& user) {
    if (ReplyRefused(reply)) return false;
    const auto block = FirstBlock(reply, '$');
    if (!block) return true;
    const auto f = BlockFields(*block, ' ');
    try {
        Text(f, 1, user.City);
        Text(f, 2, user.Country1);
        Text(f, 3, user.Country2);
        if (const auto sex = FieldAt(f, 4)) {
            if (sex->empty()) return false;
            user.Sex = (*sex)[0];
        }
        Text(f, 5, user.EMail);
        Text(f, 6, user.DateR);
        Text(f, 7, user.R01);
        Text(f, 8, user.R02);
        Text(f, 9, user.R03);
        Number(f, 10, user.R04);
        Number(f, 11, user.R05);
        Number(f, 12, user.R06);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ReadTopTenReply(std::string_view reply, TQivTop10Rows& rows) {
    rows.Fill(TQivTop10{});
    int i = 1;
    try {
        for (const std::string& row : RowBlocks(reply, 10)) {
            const auto f = BlockFields(row, ' ');
            TQivTop10& r = rows[i++];
            Text(f, 2, r.Nick);
            Text(f, 3, r.City);
            // Field 4 holds the country key, field 5 its code: the code stays.
            Text(f, 4, r.Country);
            Text(f, 5, r.Country);
            FirstChar(f, 6, r.Sex);
            Decimal(f, 7, r.Rating);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::optional<int32_t> ReadBalanceReply(std::string_view reply) {
    if (ReplyRefused(reply)) return std::nullopt;
    const auto block = FirstBlock(reply, '$');
    if (!block) return std::nullopt;
    return ParseInt32(*block);
}

bool ReadProfileReply(std::string_view reply, TInfo14& info) {
    if (ReplyRefused(reply)) return false;
    const auto block = FirstBlock(reply, '$');
    if (!block) return true;
    const auto f = BlockFields(*block, '~');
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
    if (ReplyRefused(reply)) return false;
    // Filled on a copy: a damaged reply must not leave a half-wiped record
    // that the end of a game could save over the account's real one.
    TQivGame g = game;
    g.Kon = g.Score = g.Sessions = g.R1 = 0;
    g.Rating = 0.0;
    g.PlayNow = 'N';
    g.R2 = "#";
    // A new account has no record yet: the service answers a bare "ok" and
    // the record stays cleared. Any other reply without a block (an empty
    // body, an error page) is no record at all, and taking it for a new
    // account would let the end of a game save zeros over the real one.
    const auto block = FirstBlock(reply, '$');
    if (!block) {
        const size_t first = reply.find_first_not_of(" \t\r\n");
        const size_t last = reply.find_last_not_of(" \t\r\n");
        if (first == std::string_view::npos || reply.substr(first, last - first + 1) != "ok")
            return false;
    }
    if (block) {
        const auto f = BlockFields(*block, ' ');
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
