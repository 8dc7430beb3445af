// Turns the word tables (resources/words/*.tsv) into typed constants.
//
// Table format, UTF-8, one word a line:
//   Id <TAB> English <TAB> Russian <TAB> German <TAB> French <TAB> Spanish
//      <TAB> Chinese <TAB> Italian <TAB> Czech <TAB> Japanese <TAB> Korean
// Lines starting with '#' and blank lines are skipped. In a field, "\n" is
// the word's line break (stored as LF CR), "\t" a tab and "\\" a backslash.
// A field wrapped in double quotes is taken as it stands inside them, which
// shows leading and trailing blanks; "" is a deliberately empty entry. An
// unquoted empty field is an error, so no row is left empty by mistake;
// so is an unquoted field that begins or ends with a blank (a blank that
// matters must be visible to the translator) and text that is not UTF-8.
//
// Usage: zorvak_wordgen OUT.h TABLE.tsv...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string id;
    std::vector<std::string> text;
    std::string where;
};

bool Fail(const std::string& where, const std::string& msg) {
    std::cerr << where << ": " << msg << "\n";
    return false;
}

bool ValidId(const std::string& id) {
    if (id.empty() || !(isalpha((unsigned char)id[0]) || id[0] == '_')) return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return isalnum((unsigned char)c) || c == '_'; });
}

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (n == 9 || (n == 1 && c < 0xC2) || i + n >= s.size()) return false;
        uint32_t cp = n ? c & (0x3F >> n) : c;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char t = (unsigned char)s[i + k];
            if ((t >> 6) != 2) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values above U+10FFFF.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool Unescape(const std::string& field, std::string& out, const std::string& where) {
    std::string f = field;
    bool quoted = f.size() >= 2 && f.front() == '"' && f.back() == '"';
    if (quoted)
        f = f.substr(1, f.size() - 2);
    else if (f.empty())
        return Fail(where, "empty field (write \"\" for an empty entry)");
    else if (f.front() == ' ' || f.back() == ' ')
        return Fail(where, "blank at the start or end of an unquoted field (wrap it in \"\")");
    out.clear();
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '\\') {
            out += f[i];
            continue;
        }
        if (++i >= f.size()) return Fail(where, "backslash at end of field");
        switch (f[i]) {
        case 'n':
            out += "\n\r";
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        default:
            return Fail(where, std::string("unknown escape \\") + f[i]);
        }
    }
    return true;
}

std::string CLiteral(const std::string& s) {
    std::string o = "\"";
    char buf[8];
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            o += '\\';
            o += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            o += buf;
        } else {
            o += char(c);
        }
    }
    return o + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: zorvak_wordgen OUT.h TABLE.tsv...\n";
        return 2;
    }
    std::vector<std::string> files(argv + 2, argv + argc);
    std::sort(files.begin(), files.end());
    std::vector<Row> rows;
    std::map<std::string, std::string> seen;
    bool ok = true;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return Fail(file, "cannot open"), 1;
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string where = file + ":" + std::to_string(n);
            if (!ValidUtf8(line)) {
                ok = Fail(where, "not UTF-8");
                continue;
            }
            std::vector<std::string> fields;
            size_t start = 0;
            while (true) {
                size_t tab = line.find('\t', start);
                fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
            if (fields.size() != 11) {
                ok = Fail(where, "expected an id and 10 texts, found " +
                                     std::to_string(fields.size()) + " fields");
                continue;
            }
            Row r{fields[0], {}, where};
            if (!ValidId(r.id)) ok = Fail(where, "bad id '" + r.id + "'");
            if (seen.count(r.id)) ok = Fail(where, "id '" + r.id + "' also at " + seen[r.id]);
            seen[r.id] = where;
            for (int i = 1; i <= 10; ++i) {
                std::string t;
                if (!Unescape(fields[i], t, where + " column " + std::to_string(i + 1))) ok = false;
                r.text.push_back(t);
            }
            rows.push_back(std::move(r));
        }
    }
    if (!ok) return 1;

    std::ostringstream o;
    o << "// Generated from resources/words/*.tsv. Do not edit.\n#pragma once\n"
         "#include \"core/Word.h\"\n\nnamespace W {\n";
    for (const auto& r : rows) {
        o << "inline constexpr Word " << r.id << "{{";
        for (int i = 0; i < 10; ++i)
            o << (i ? ", " : "") << CLiteral(r.text[size_t(i)]);
        o << "}, \"" << r.id << "\"};\n";
    }
    o << "\n// Every word, for checks over the whole table.\ninline constexpr const Word* "
         "AllWords[] = {\n";
    for (const auto& r : rows)
        o << "    &" << r.id << ",\n";
    if (rows.empty()) o << "    nullptr,\n";
    o << "};\n} // namespace W\n";

    // Write only when changed, so an unchanged table rebuilds nothing.
    std::string text = o.str();
    {
        std::ifstream old(argv[1], std::ios::binary);
        std::stringstream cur;
        cur << old.rdbuf();
        if (old && cur.str() == text) return 0;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
