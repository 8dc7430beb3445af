#pragma once
// One fuzz input through every reader of the web service's replies: shared
// by the fuzz target and the test that replays the saved inputs. Whatever
// the bytes, the readers must return, never crash, and keep their promises.
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/Accounts.h"
#include "online/WebTransport.h"

inline void ReplyParsersFuzzOne(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    auto check = [](bool condition) {
        if (!condition) std::abort();
    };

    // The reply rules.
    check(!ReplyRefused(reply) || ReplyHas(reply, "no"));
    for (const char end : {'$', '*'}) {
        if (const auto block = FirstBlock(reply, end)) {
            check(reply.find(*block) != std::string_view::npos);
            check(block->find(end) == std::string::npos);
        }
    }
    const auto rows = RowBlocks(reply);
    check(rows.size() <= 10);
    for (const std::string& row : rows) {
        check(row.find('*') == std::string::npos);
        for (const char sep : {' ', '~'}) {
            const auto fields = BlockFields(row, sep);
            check(fields.size() >= 2 && fields[0].empty());
            std::string joined;
            for (size_t i = 1; i < fields.size(); ++i)
                joined += std::string(1, sep) + fields[i];
            check(joined == std::string(1, sep) + row);
        }
    }
    if (const auto n = TailNumber(reply)) check(*n >= 0);
    (void)StatusOk(reply);

    // The service's own form: a mark stands in the reply, a block in form
    // is the first block, rows in form are closed rows.
    if (ReplyIs(reply, ReplyMark::Ok)) check(ReplyHas(reply, "ok"));
    if (ReplyIs(reply, ReplyMark::No)) check(ReplyHas(reply, "no"));
    for (const char end : {'$', '*'})
        if (const auto block = ServiceBlock(reply, end)) check(FirstBlock(reply, end) == block);
    // An empty body is a reply that never came: not even an empty table.
    const bool blank = reply.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (const auto inForm = ServiceRows(reply)) {
        check(!blank);
        check(inForm->size() <= 10);
        for (const std::string& row : *inForm)
            check(row.find('*') == std::string::npos);
    }
    if (const auto n = ServiceTailNumber(reply)) check(*n >= 0);
    (void)ServiceStatusOk(reply);
    (void)ParseInt32(reply);

    // The account readers.
    const int registered = ReadRegisterReply(reply);
    check(registered >= 0 && registered <= 2);
    TQivUser user;
    (void)ReadLogInReply(reply, user);
    TQivTop10Rows top;
    (void)ReadTopTenReply(reply, top);
    (void)ReadBalanceReply(reply);
    TInfo14 info;
    info.About = "kept";
    if (!ReadProfileReply(reply, info)) check(info.About == "kept");
    TQivGame game;
    game.Kon = 77;
    game.R2 = "kept";
    const TQivGame before = game;
    if (!ReadGameRecordReply(reply, game)) check(game == before);
}
