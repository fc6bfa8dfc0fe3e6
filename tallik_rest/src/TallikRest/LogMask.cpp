/*
 * Replaces secret values with kMask in headers, URLs, form bodies and JSON on their way to a log.
 * The key predicates decide what is secret, and the other methods differ only in how they find
 * keys and values. url and form bodies go through maskPairs, body scans other text with a regular
 * expression so that a cut-off body works too, and masked walks a parsed value. Page addresses are
 * shortened by pageAddress instead of being hidden whole.
 */
#include "TallikRest/LogMask.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace TallikRest {

namespace {

// Matches the whole key or its last part after _ or -: access_token and X-Token match token,
// tokenizer does not.
bool endsWithPart(const QString& key, const QString& word)
{
    return key.compare(word, Qt::CaseInsensitive) == 0 || key.endsWith('_' + word, Qt::CaseInsensitive) ||
           key.endsWith('-' + word, Qt::CaseInsensitive);
}

// Whether a value of key never shows; text tells whether the value is text.
bool hidden(const QString& key, bool text)
{
    return LogMask::secretBodyKey(key) || (text && LogMask::codeKey(key));
}

QString maskPairs(const QString& text, bool query)
{
    // a=b&c=d: mask the secret fields' values (form values are text).
    QStringList parts = text.split('&');
    for (QString& p : parts) {
        const qsizetype eq = p.indexOf('=');
        // A part without = or with an empty name has no key to judge and stays as it is.
        if (eq <= 0) continue;
        // Only the comparison uses the decoded name, so %74oken counts as token while the output
        // keeps the spelling it came with.
        const QString key = QUrl::fromPercentEncoding(p.left(eq).toUtf8());
        if (query ? LogMask::secretQueryKey(key) : hidden(key, true)) p = p.left(eq + 1) + LogMask::kMask;
    }
    return parts.join('&');
}

} // namespace

bool LogMask::secretQueryKey(const QString& key)
{
    // Codes need no check for text here, since query values are text.
    return key.compare("key", Qt::CaseInsensitive) == 0 || secretBodyKey(key) || codeKey(key);
}

bool LogMask::secretBodyKey(const QString& key)
{
    for (const char* word : {"token", "password", "secret"})
        if (endsWithPart(key, QString::fromLatin1(word))) return true;
    return key.compare("authorization", Qt::CaseInsensitive) == 0 ||
           key.compare("g-recaptcha-response-data", Qt::CaseInsensitive) == 0;
}

bool LogMask::pageUrlKey(const QString& key)
{
    return key.compare("url", Qt::CaseInsensitive) == 0 || key.endsWith("_url", Qt::CaseInsensitive);
}

QString LogMask::pageAddress(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty()) return url;
    const QString base = u.scheme() + "://" + u.host();
    // A path of "/" alone does not count as more, so a bare host with a trailing slash is returned
    // unchanged.
    const bool more = (!u.path().isEmpty() && u.path() != "/") || u.hasQuery() || u.hasFragment();
    return more ? base + "/" + kMask : url;
}

bool LogMask::codeKey(const QString& key)
{
    // Whole names only, unlike the secret words: retcode or error_code does not match.
    for (const char* name : {"code", "auth_code", "verification_code"})
        if (key.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString LogMask::header(const QString& name, const QString& value)
{
    if (name.compare("Authorization", Qt::CaseInsensitive) == 0 ||
        name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0) {
        // Keeps the scheme word so the kind of authorization stays readable: "Bearer abc" becomes
        // "Bearer***". A value without a space is masked whole.
        const qsizetype space = value.indexOf(' ');
        return space > 0 ? value.left(space) + kMask : kMask;
    }
    if (name.compare("Cookie", Qt::CaseInsensitive) == 0 || name.compare("Set-Cookie", Qt::CaseInsensitive) == 0 ||
        secretBodyKey(name))
        return kMask;
    return value;
}

QString LogMask::url(const QString& url)
{
    const qsizetype q = url.indexOf('?');
    if (q < 0) return url;
    // The fragment is cut off first, or it would be taken for part of the last query value and
    // vanish with it; it is put back unchanged.
    const qsizetype hash = url.indexOf('#', q);
    const QString query = hash < 0 ? url.mid(q + 1) : url.mid(q + 1, hash - q - 1);
    return url.left(q + 1) + maskPairs(query, true) + (hash < 0 ? QString() : url.mid(hash));
}

Json LogMask::masked(Json value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Tested before descending, so an object or array under a secret key is replaced whole
            // by the mask text. Null stays, showing that no value was there.
            if (!it.value().is_null() && hidden(QString::fromStdString(it.key()), it.value().is_string()))
                it.value() = kMask.toStdString();
            else if (it.value().is_string() && pageUrlKey(QString::fromStdString(it.key())))
                it.value() = pageAddress(QString::fromStdString(it.value().get<std::string>())).toStdString();
            else
                it.value() = masked(std::move(it.value()));
        }
    } else if (value.is_array()) {
        for (auto& v : value) v = masked(std::move(v));
    }
    return value;
}

QString LogMask::body(const QString& text)
{
    // An encoded form has no raw space, quote or brace; text with one of these is scanned as JSON
    // instead.
    if (text.contains('=') && !text.contains(' ') && !text.contains('"') && !text.contains('{'))
        return maskPairs(text, false);
    // "key": then a text value (to its closing quote or the end of a cut-off body) or a scalar.
    const QRegularExpression pair(R"re("((?:[^"\\]|\\.)*)"\s*:\s*("(?:[^"\\]|\\.)*(?:"|$)|[^\s,{}\[\]"]+))re");
    QString out;
    // Start of the text not yet copied to out. A match left as it is does not move it, so that
    // stretch is copied later with the next replacement or the tail.
    qsizetype at = 0;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString value = m.captured(2);
        const bool isText = value.startsWith('"');
        if (isText && pageUrlKey(m.captured(1))) {
            // A cut-off value has only its opening quote to strip: "abc" with both quotes has size
            // 5 and "abc without the last has size 4, and both give the 3 characters abc. A lone
            // quote has size 1 and gives an empty address.
            const bool closed = value.size() > 1 && value.endsWith('"');
            const QString address = value.mid(1, value.size() - (closed ? 2 : 1));
            const QString shown = pageAddress(address);
            if (shown == address) continue;
            out += text.mid(at, m.capturedStart(2) - at);
            out += '"' + shown + '"';
            at = m.capturedEnd(2);
            continue;
        }
        if (value == "null" || !hidden(m.captured(1), isText)) continue;
        out += text.mid(at, m.capturedStart(2) - at);
        // The mask of a text is quoted and that of a scalar is bare; a cut-off text gains a
        // closing quote.
        out += isText ? '"' + kMask + '"' : kMask;
        at = m.capturedEnd(2);
    }
    return out + text.mid(at);
}

} // namespace TallikRest
