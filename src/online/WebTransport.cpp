#include "online/WebTransport.h"

#include <QLoggingCategory>
#include <QString>

#include "online/OnlineState.h"
#include "platform/CodePage.h"
#include "platform/HttpClient.h"

Q_LOGGING_CATEGORY(lcWeb, "zorvak.online.web")

// ---- Bodies ----

std::string BuildTextBody(const WebFields& fields) {
    return EncodeFormBody(fields);
}

std::string FormFieldEncode(std::string_view utf8) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '*' || c == '-' || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BuildListBody(const WebFields& fields) {
    auto utf8 = [](const std::string& s) { return CodePage::ToUnicode(s).toUtf8().toStdString(); };
    // The service reads the fields of a list with an empty one between each
    // two. Each field is encoded as one unit, so a line break typed into a
    // value cannot start a field of its own.
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += "&&";
        body += FormFieldEncode(utf8(name));
        body += '=';
        body += FormFieldEncode(utf8(value));
    }
    return body;
}

// ---- The client ----

namespace {

bool DeclaresUtf8(const std::string& contentType) {
    const QString t = QString::fromLatin1(contentType).toLower().remove(u' ');
    return t.contains(QLatin1String("charset=utf-8")) ||
           t.contains(QLatin1String("charset=\"utf-8\"")) ||
           t.contains(QLatin1String("charset=utf8"));
}

} // namespace

struct WebClient::Impl {
    HttpClient http{true}; // keeps the cookies from one request to the next
};

WebClient::WebClient() : d_(std::make_unique<Impl>()) {}

WebClient::~WebClient() = default;

WebReply WebClient::Post(const std::string& url, WebBody form, const WebFields& fields,
                         std::optional<WebCharset> charset) {
    if (form == WebBody::Text)
        return PostBody(url, BuildTextBody(fields), charset.value_or(WebCharset::Declared));
    return PostBody(url, BuildListBody(fields), charset.value_or(WebCharset::CodePage));
}

WebReply WebClient::PostBody(const std::string& url, const std::string& body, WebCharset charset) {
    HttpOptions o;
    o.connectTimeoutMs = ConnectTimeoutMs;
    o.readTimeoutMs = ReadTimeoutMs;
    o.totalTimeoutMs = TotalTimeoutMs;
    o.userAgent = Online.UserAgent;
    o.headers = {"Accept: text/html, */*"};
    o.http10 = true;
    o.followRedirects = false;
    HttpResponse h = d_->http.PostBody(url, body, o);
    WebReply r;
    r.status = h.status;
    r.ok = h.ok;
    r.error = h.error;
    // The service answers every request with a page of text: a reply that
    // says it has none (204) is no answer, or an empty one would pass for
    // the service's "done" (a sign-in that checked nothing).
    if (r.ok && h.status != 200) {
        r.ok = false;
        r.error = "HTTP status " + std::to_string(h.status) + " from the service";
    }
    if (h.ok)
        r.text =
            charset == WebCharset::Declared && DeclaresUtf8(h.contentType)
                ? CodePage::FromUnicode(QString::fromUtf8(h.body.data(), qsizetype(h.body.size())))
                : std::move(h.body);
    // Only the outcome: bodies carry passwords.
    if (!r.ok) qCDebug(lcWeb) << "request failed:" << QString::fromStdString(r.error);
    return r;
}

WebClient& SharedWebClient() {
    static WebClient client;
    return client;
}
