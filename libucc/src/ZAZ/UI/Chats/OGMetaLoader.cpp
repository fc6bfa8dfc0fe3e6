/*
 * Loads the start of a web page and scans it for preview texts without building a document tree.
 * start() applies URL, policy and time-out, and onBodyData() gathers the pieces in m_page, closing
 * early on a large or non-HTML answer. The end of the load reaches finishLoad() through
 * onStateChanged(); it parses what has arrived and calls onCompleted() or onFailure(). m_reported
 * keeps that to one report, also when start() itself fails. m_rules is handed to the loader in
 * start(), so setServiceOrigin() has to come earlier.
 */
#include "ZAZ/UI/Chats/OGMetaLoader.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"
#include "Utils/unicode.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace ZAZ::UI {

namespace {

bool isSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const char* skipSpace(const char* p, const char* end) noexcept
{
    while (p < end && isSpace(*p)) ++p;
    return p;
}

const char* findChar(const char* p, const char* end, char c) noexcept
{
    return p < end ? static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p))) : nullptr;
}

bool containsNoCase(Utils::StrSlice text, const char* word) noexcept
{
    const int32_t n = static_cast<int32_t>(std::strlen(word));
    for (int32_t i = 0; i + n <= text.size(); ++i)
        if (text.sub(i, n).equalsNoCase(Utils::StrSlice(word, n))) return true;
    return false;
}

// RFC 3629 UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isStrictUtf8(Utils::StrSlice text) noexcept
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* end = p + text.size();
    while (p < end) {
        const uint8_t b = *p++;
        if (b < 0x80) continue;
        int tail;
        // Only the first continuation byte can have a narrower range: E0 80 80 would be an
        // overlong NUL, ED A0 80 the surrogate U+D800, F4 90 80 80 a value above U+10FFFF.
        uint8_t lo = 0x80, hi = 0xBF; // range of the first continuation byte
        if (b >= 0xC2 && b <= 0xDF) {
            tail = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            tail = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            tail = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The length test comes first, so a sequence cut off at the end is refused without reading
        // past it.
        if (end - p < tail || *p < lo || *p > hi) return false;
        for (int k = 1; k < tail; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += tail;
    }
    return true;
}

struct NamedReference {
    const char* name; // with its ';'
    const char* text; // UTF-8
};

// The ';' in each name is required and also stops one name from matching as the start of another.
constexpr NamedReference kNamedReferences[] = {
    {"nbsp;", " "},        {"lt;", "<"},
    {"gt;", ">"},          {"amp;", "&"},
    {"quot;", "\""},       {"apos;", "'"},
    {"cent;", "\xC2\xA2"}, {"pound;", "\xC2\xA3"},
    {"yen;", "\xC2\xA5"},  {"euro;", "\xE2\x82\xAC"},
    {"copy;", "\xC2\xA9"}, {"reg;", "\xC2\xAE"},
};

int digitValue(char c, bool hex) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A numeric reference at p (just after "&#") up to its ';': the code point to write, U+FFFD for
// NUL, a surrogate or a value above U+10FFFF; false when it is not one (then copied as written).
bool readNumericReference(const char*& p, const char* end, uint32_t& codePoint) noexcept
{
    // q runs ahead and p moves only on success, so a refused reference can be copied as written.
    // For "x41;" the value goes 4, then 4 * 16 + 1 = 65, the letter A.
    const char* q = p;
    const bool hex = q < end && (*q == 'x' || *q == 'X');
    if (hex) ++q;
    const char* digits = q;
    uint32_t value = 0;
    for (int d; q < end && (d = digitValue(*q, hex)) >= 0; ++q) {
        // This cannot overflow: value is at most 0x110000 here, and 16 times that plus 15 fits in
        // 32 bits.
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(d);
        if (value > 0x10FFFF) value = 0x110000; // saturates: the result is out of range whatever follows
    }
    if (q == digits || q >= end || *q != ';') return false;
    p = q + 1;
    const bool invalid = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
    codePoint = invalid ? 0xFFFD : value;
    return true;
}

// Appends text with its character references replaced, in one pass.
void appendReferencesDecoded(Utils::StrSlice text, std::string& out)
{
    const char* p = text.begin();
    const char* end = text.end();
    // Output is not scanned again, so an ampersand that comes from a decoded reference does not
    // start another one.
    while (p < end) {
        const char* amp = findChar(p, end, '&');
        if (!amp) {
            out.append(p, end);
            return;
        }
        out.append(p, amp);
        p = amp + 1;
        if (p < end && *p == '#') {
            const char* q = p + 1;
            uint32_t cp;
            if (readNumericReference(q, end, cp)) {
                Utils::appendUtf8(out, static_cast<int32_t>(cp));
                p = q;
                continue;
            }
        } else {
            const Utils::StrSlice rest(p, static_cast<int32_t>(end - p));
            bool matched = false;
            for (const NamedReference& r : kNamedReferences) {
                const int32_t n = static_cast<int32_t>(std::strlen(r.name));
                if (rest.size() >= n && rest.sub(0, n).equalsNoCase(Utils::StrSlice(r.name, n))) {
                    out.append(r.text);
                    p += n;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        out.push_back('&'); // starts no known reference: stays as written
    }
}

} // namespace

OGMetaLoader::OGMetaLoader(ASIO::EventLoop& loop, uint32_t timeoutSeconds)
    : ASIO::BaseHTTPLoader(loop, kReadStep), m_timeout(timeoutSeconds)
{
    LOG_MA1("ZAZ::UI::OGMetaLoader[%p]::OGMetaLoader()", static_cast<void*>(this));
    // Body pieces go to onBodyData() as they arrive, which makes the early close possible.
    setStreamBody(true);
    // A link's page may be plain http, as links are.
    m_rules.httpsOnly = false;
}

OGMetaLoader::~OGMetaLoader()
{
    LOG_MA1("ZAZ::UI::OGMetaLoader[%p]::~OGMetaLoader()", static_cast<void*>(this));
}

std::string OGMetaLoader::schemeAndHost(const std::string& url)
{
    const size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0 || sep > 16) return "a URL without scheme";
    const size_t start = sep + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // The last '@' ends the user part, so a password with an '@' in it is dropped whole.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    const size_t portColon = authority.rfind(':');
    // A colon with a ']' after it lies inside an IPv6 address: "[::1]" stays, "[::1]:80" loses its
    // port.
    if (portColon != std::string::npos && authority.find(']', portColon) == std::string::npos)
        authority.erase(portColon);
    std::string out = url.substr(0, start) + authority.substr(0, 255);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

void OGMetaLoader::setServiceOrigin(const std::string& serviceURL)
{
    m_rules = ASIO::HTTPPeerPolicy::forService(serviceURL);
    // forService() has replaced the whole rule set, so plain http is allowed again here.
    m_rules.httpsOnly = false;
}

void OGMetaLoader::start(const std::string& url)
{
    // Set first, since logName() reads it in the failure path below.
    pageURL = url;
    try {
        try {
            setURL(url);
        } catch (const std::exception&) {
            // The exception's text would carry the whole URL.
            throwExceptionf("Malformed URL of %u bytes", static_cast<uint32_t>(url.size()));
        }
        setPeerPolicy(m_rules);
        setIOTimeout(m_timeout);
        run();
        armDeadline();
    } catch (const std::exception& e) {
        LOG_PNC("Fail start OGMetaLoader for [%s]: %s", logName().c_str(), e.what());
        if (m_reported) return;
        // Set before posting, so a later state change does not report a second time. Posting keeps
        // onFailure() out of the caller's stack and puts it on the loop.
        m_reported = true;
        RefObj::Ptr<OGMetaLoader> self(this);
        loop.post([self] { self->onFailure(); });
    }
}

void OGMetaLoader::armDeadline()
{
    if (!m_timeout) return;
    RefObj::Ptr<OGMetaLoader> self(this);
    // m_deadline is created on the loop, where onStateChanged() stops it; the load may be over by
    // then, hence the test.
    loop.dispatch([self] {
        if (self->m_reported) return;
        self->m_deadline = makeRef<ASIO::Timer>(self->loop.ioContext());
        // The callback's reference goes with the timer's stop() at the end of the load.
        const uint64_t ms = std::min<uint64_t>(uint64_t{self->m_timeout} * 1000, UINT32_MAX);
        self->m_deadline->start(static_cast<uint32_t>(ms), [self] {
            if (self->isFinished()) return;
            LOG_DG2("OGMetaLoader time-out of %u s for [%s], close connection", self->m_timeout,
                    self->logName().c_str());
            // m_closedBySelf is not set here, unlike in the closes on size and type, so a failure
            // text still goes to the base class.
            self->close();
        });
    });
}

void OGMetaLoader::onBodyData(uint32_t size)
{
    // A chunked body may hand over further pieces after the close.
    if (isFinished()) return;
    m_page.append(reinterpret_cast<const char*>(readBuffer.data()), size);
    // The limit is tested after appending, so m_page may end up larger: 65,000 bytes held and a
    // piece of 4,096 make 69,096.
    if (m_page.size() >= kMaxPage) {
        LOG_DG2("OGMetaLoader too much data received [%u] for [%s], close connection",
                static_cast<uint32_t>(m_page.size()), logName().c_str());
        // Set before close(), so that onLoadFailed() already sees it if close() leads there.
        m_closedBySelf = true;
        close();
        return;
    }
    if (m_contentTypePending) {
        m_contentTypePending = false;
        checkContentType();
    }
}

void OGMetaLoader::checkContentType()
{
    const ResponseHdr* head = getResponseHeader();
    // Without a declared type the page is scanned as if it were HTML.
    if (!head || head->contentTypeText.empty()) return;
    const Utils::StrSlice type(head->contentTypeText);
    // A match anywhere is enough, so application/xhtml+xml passes too.
    if (!containsNoCase(type, "html")) {
        LOG_DG2("OGMetaLoader ignore content type [%s] for [%s]", Log::outsideText(head->contentTypeText, 64).c_str(),
                logName().c_str());
        m_closedBySelf = true;
        close();
        return;
    }
    std::vector<Utils::StrSlice> params;
    type.split(';', params);
    for (Utils::StrSlice param : params) {
        param.trimLeft().trimRight();
        const int32_t eq = param.findChar('=');
        Utils::StrSlice name = eq < 0 ? param : param.sub(0, eq);
        if (!name.trimRight().equalsNoCase("charset")) continue;
        Utils::StrSlice value = eq < 0 ? Utils::StrSlice() : param.sub(eq + 1);
        value.trimLeft().trimRight();
        // "utf-8", "UTF8" and their quoted forms pass; "utf-16" has no 8 and "iso-8859-1" no UTF,
        // so they are recorded.
        const bool utf8 =
            value.empty() || (value.sub(1).findChar('8') >= 0 && (value.contains("UTF") || value.contains("utf")));
        if (!utf8) {
            charset = value.str();
            LOG_DBG("Page [%s] charset is: %s", logName().c_str(), Log::outsideText(charset, 64).c_str());
        } else {
            LOG_DBG("Page [%s] charset is: [%s] interpret as UTF-8", logName().c_str(),
                    Log::outsideText(value.view(), 64).c_str());
        }
        break;
    }
}

void OGMetaLoader::onLoadFailed(const std::string& text)
{
    if (!m_closedBySelf) ASIO::BaseHTTPLoader::onLoadFailed(text);
}

void OGMetaLoader::onStateChanged()
{
    ASIO::BaseHTTPLoader::onStateChanged();
    if (getState() >= Failed && !m_reported) {
        // Set before finishLoad(), so further end states do not report again.
        m_reported = true;
        if (m_deadline) m_deadline->stop();
        finishLoad();
    }
}

void OGMetaLoader::finishLoad()
{
    const ResponseHdr* head = getResponseHeader();
    // Error pages often have a title of their own, so only 2xx answers are parsed.
    if (!head || head->status < 200 || head->status > 299) return onFailure();
    try {
        parsePage(Utils::StrSlice(m_page));
    } catch (const std::exception& e) {
        LOG_PNC("OGMetaLoader fail parse response for [%s]: %s", logName().c_str(), e.what());
        return onFailure();
    }
    // The title element stands in for a missing og:title; with neither, a description or image
    // alone still counts as failure.
    if (!title.empty() && ogTitle.empty()) ogTitle = title;
    if (ogTitle.empty()) return onFailure();
    onCompleted();
}

void OGMetaLoader::onCompleted()
{
    // A page's texts by their length, its image by scheme and host.
    LOG_INF("OGMetaLoader for [%s] completed: %s\n%s\n%s", logName().c_str(), Log::textSize(ogTitle).c_str(),
            Log::urlHost(ogImage).c_str(), Log::textSize(ogDescription).c_str());
}

void OGMetaLoader::onFailure()
{
    LOG_FLT("OGMetaLoader for [%s] failed", logName().c_str());
}

void OGMetaLoader::parsePage(Utils::StrSlice page)
{
    const char* p = page.begin();
    const char* const end = page.end();
    const char* titleStart = nullptr;
    while (p < end) {
        const char* lt = findChar(p, end, '<');
        if (!lt) return;
        const char* q = skipSpace(lt + 1, end);
        const char* nameStart = q;
        while (q < end && !isSpace(*q) && *q != '>') ++q;
        const Utils::StrSlice name(nameStart, static_cast<int32_t>(q - nameStart));
        if (name.equalsNoCase("body")) return;
        if (name.equalsNoCase("/title")) {
            // titleStart is set once an opening title tag has ended; the text from there to the
            // '<' of the closing tag is the title, and a closing tag without an opening one adds
            // nothing.
            if (titleStart)
                appendDecoded(Utils::StrSlice(titleStart, static_cast<int32_t>(lt - titleStart)), title, "title");
            titleStart = nullptr;
        } else if (name.equalsNoCase("meta")) {
            q = skipSpace(q, end);
            // q is passed by reference and comes back behind the quoted values, so a '>' inside
            // content does not end the tag.
            parseMetaTag(q, end);
        }
        const char* gt = findChar(q, end, '>');
        // A tag cut off by the end of the data ends the scan.
        if (!gt) return;
        if (name.equalsNoCase("title")) titleStart = gt + 1;
        p = gt + 1;
    }
}

void OGMetaLoader::parseMetaTag(const char*& p, const char* end)
{
    Utils::StrSlice content, key;
    bool hasContent = false, hasKey = false;
    // Each round consumes at least one character, since a stray '=' has an empty name and is then
    // skipped, so the loop ends.
    while (p < end && *p != '>' && *p != '/') {
        const char* nameStart = p;
        while (p < end && !isSpace(*p) && *p != '/' && *p != '=' && *p != '>') ++p;
        const Utils::StrSlice name(nameStart, static_cast<int32_t>(p - nameStart));
        p = skipSpace(p, end);
        Utils::StrSlice value;
        if (p < end && *p == '=') {
            p = skipSpace(p + 1, end);
            if (p < end && (*p == '"' || *p == '\'')) {
                const char* closing = findChar(p + 1, end, *p);
                // Without a closing quote the value runs to the end of the data.
                const char* valueEnd = closing ? closing : end;
                value = Utils::StrSlice(p + 1, static_cast<int32_t>(valueEnd - p - 1));
                p = closing ? closing + 1 : end;
            } else {
                // Unquoted: runs to white space or '>' ("/" belongs to it, as in a URL).
                const char* valueStart = p;
                while (p < end && !isSpace(*p) && *p != '>') ++p;
                value = Utils::StrSlice(valueStart, static_cast<int32_t>(p - valueStart));
            }
        }
        if (name.equalsNoCase("content")) {
            // The first content attribute counts, even if it is empty.
            if (!hasContent) content = value;
            hasContent = true;
        } else if (name.equalsNoCase("property")) {
            // property outranks name in either order: it overwrites a key taken from name, and
            // name is ignored once a key is set.
            key = value;
            hasKey = true;
        } else if (name.equalsNoCase("name") && !hasKey) {
            key = value;
            hasKey = true;
        }
        p = skipSpace(p, end);
    }
    // Decided after the loop because content may come before or after the key.
    if (!hasKey) return;
    std::string* target = key.equalsNoCase("og:title")         ? &ogTitle
                          : key.equalsNoCase("og:description") ? &ogDescription
                          : key.equalsNoCase("og:image")       ? &ogImage
                                                               : nullptr;
    // Two image addresses run together are no address: the first image counts, texts are joined.
    if (target == &ogImage && !ogImage.empty()) return;
    if (target) appendDecoded(content, *target, key);
}

void OGMetaLoader::appendDecoded(Utils::StrSlice text, std::string& target, Utils::StrSlice tagName)
{
    // Checked before decoding; a text that fails is dropped while the others are kept.
    if (!isStrictUtf8(text)) {
        LOG_WRN("OGMetaLoader not UTF8 %s in [%s]", tagName.str().c_str(), logName().c_str());
        return;
    }
    // Trimming precedes decoding, so white space written as a reference at the ends survives.
    text.trimLeft().trimRight();
    appendReferencesDecoded(text, target);
}

} // namespace ZAZ::UI
