/*
 * Checks HTTP head handling step by step: finding where a head ends, splitting its first line and
 * headers, and reading the smaller pieces such as content types, query strings and numbers. Most
 * tests are tables whose rows go through one or two calls and compare both result and error text.
 * Parsed fields are slices into the caller's text, so the string holding a head has to outlive the
 * object that parsed it.
 */
#include "Protocols/HTTP/Head.h"
#include "Protocols/HTTP/HeadReader.h"

#include "Exception.h"
#include "Protocols/HTTP/ContentType.h"
#include "Protocols/HTTP/Cursor.h"
#include "Protocols/HTTP/QueryBuilder.h"
#include "Protocols/HTTP/Request.h"
#include "Protocols/HTTP/Response.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace HTTP = Protocols::HTTP;

namespace {

// Copies the headers in order of arrival, duplicates included, so the whole list can be compared
// at once.
struct Recorder : HTTP::Response {
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override
    {
        headers.emplace_back(name.str(), value.str());
    }
    std::vector<std::pair<std::string, std::string>> headers;
};

} // namespace

TEST(HeadTest, HeadLengthFindsTheBlankLine)
{
    // A length of 0 means no blank line yet. CR LF and LF CR each count as one line end:
    // "A\n\r\n\r" has two and ends at 5, while "A\r\rB" ends at 3. A leading line end does not
    // finish a head by itself, so "\r\n\r\n" gives 4, not 2.
    const struct {
        std::string data;
        uint32_t length;
    } cases[] = {
        {"A\r\n\r\n", 5},  {"A\n\n", 3},     {"A\r\n\r", 4},
        {"A\r\n", 0},      {"A\n\r\n\r", 5}, {"A\r\rB", 3},
        {"", 0},           {"A", 0},         {"A\r\nB: c\r\n\r\nbody", 11},
        {"A\r\nB\r\n", 0}, {"\r\n\r\n", 4},  {"A\n\nX", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(HTTP::headLength(c.data.data(), static_cast<uint32_t>(c.data.size())), c.length);
    }
}

// Fed in pieces of every size, the reader finds the head that headLength finds in the whole data,
// except that a head ending in CR LF CR waits for the LF that completes it.
TEST(HeadTest, HeadReaderFindsTheEndAcrossPieces)
{
    const struct {
        std::string data;
        uint32_t length;
    } cases[] = {
        {"A\r\n\r\nbody", 5},   {"A\n\nX", 3},     {"A\r\n\r\n", 5},
        {"A\r\n\r\n\r\n", 5},   {"A\r\rB", 3},     {"A\r\nB: c\r\n\r\nx", 11},
        {"\r\n\r\n", 4},        {"A\rB\n\r\n", 6}, {"A\r\nB\r\n", 0},
        {"HTTP/1.1 200 OK", 0}, {"A\r\n\rX", 4},
    };
    for (const auto& c : cases) {
        // Step 1 cuts between every pair of bytes, and the last step offers the data whole.
        for (uint32_t step = 1; step <= c.data.size(); ++step) {
            SCOPED_TRACE(c.data + " step " + std::to_string(step));
            HTTP::HeadReader reader(1024);
            uint32_t found = 0;
            // The reader is given a growing prefix, as from a filling buffer, not separate chunks.
            // With step 3, "A\r\n\r\nbody" is offered as 3 and then 6 bytes, and the second call
            // returns 5.
            for (uint32_t n = step; !found; n += step) {
                uint32_t size = std::min<uint32_t>(n, static_cast<uint32_t>(c.data.size()));
                found = reader.find(c.data.data(), size);
                if (size == c.data.size()) break;
            }
            EXPECT_EQ(found, c.length);
        }
    }
    // The data ends right after CR LF CR: wait; the next byte decides.
    HTTP::HeadReader reader(1024);
    // Returning 4 here would leave the final LF behind as the first byte of the body.
    EXPECT_EQ(reader.find("A\r\n\r", 4), 0u);
    EXPECT_EQ(reader.find("A\r\n\r\n", 5), 5u);
}

TEST(HeadTest, HeadReaderBoundsTheHead)
{
    // With a bound of 8, seven bytes without an end may still grow into a head, but eight already
    // count as exceeded.
    HTTP::HeadReader reader(8);
    const std::string junk(16, 'a');
    EXPECT_EQ(reader.find(junk.data(), 7), 0u);
    EXPECT_FALSE(reader.exceeded(7));
    EXPECT_EQ(reader.find(junk.data(), 8), 0u);
    EXPECT_TRUE(reader.exceeded(8));
    // A new head after reset, and bytes dropped by the caller, are looked at from the start.
    reader.reset();
    EXPECT_EQ(reader.find("B\n\n", 3), 3u);
    EXPECT_EQ(reader.find(junk.data(), 6), 0u);
    // The size falls from 6 to 2 with no reset in between; a scan resumed where the last one
    // stopped would begin past the data.
    EXPECT_EQ(reader.find("\n\n", 2), 2u);
    // A whole head longer than the bound, in one piece, is not taken either.
    reader.reset();
    // These 19 bytes contain a proper end, but the bound of 8 wins and find still returns 0.
    const std::string longHead = "HTTP/1.1 200 OK\r\n\r\n";
    EXPECT_EQ(reader.find(longHead.data(), static_cast<uint32_t>(longHead.size())), 0u);
    EXPECT_TRUE(reader.exceeded(static_cast<uint32_t>(longHead.size())));
}

TEST(HeadTest, ResponseFirstLines)
{
    // The reason is whatever follows the blank after the status, kept as it is: inner double
    // blanks and a trailing blank survive. It may also be missing, as in "HTTP/1.1 204".
    const struct {
        const char* line;
        uint32_t status;
        const char* reason;
    } cases[] = {
        {"HTTP/1.1 204", 204, ""},
        {"HTTP/1.1 200 Connection established", 200, "Connection established"},
        {"HTTP/1.0 404 Not  Found ", 404, "Not  Found "},
        {"HTTP/1.1  200 OK", 0, "200 OK"}, // two blanks: empty status part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        HTTP::Response r;
        const std::string head = std::string(c.line) + "\r\n\r\n"; // the slices point into it
        r.parse(head);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.reason.str(), c.reason);
    }
    const struct {
        const char* line;
        const char* text;
    } bad[] = {
        {"HTTP/1.1", "Bad first line 'HTTP/1.1' in HTTP response"},
        {"", "Bad first line '' in HTTP response"},
        {"HTTP/1.1 4294967496 OK", "Bad status code '4294967496' in HTTP response"}, // would wrap to 200
        {"HTTP/1.1 4294967296", "Bad status code '4294967296' in HTTP response"},
        {"HTTP/1.1 99999999999999999999999 X", "Bad status code '99999999999999999999999' in HTTP response"},
    };
    for (const auto& b : bad) {
        HTTP::Response r;
        try {
            r.onLine(Utils::StrSlice(b.line));
            // Reached only if nothing was thrown; without it, a bad line that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << b.line;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message, b.text);
        }
    }
    // The largest 32-bit value is still taken, while 4294967296, one more, is refused above.
    HTTP::Response top;
    top.onLine(Utils::StrSlice("HTTP/1.1 4294967295 X"));
    EXPECT_EQ(top.status, 4294967295u);
}

TEST(HeadTest, HeaderLinesAreTrimmedAndMalformedOnesIgnored)
{
    std::string head = "HTTP/1.1 200 OK\r\nHost:  example:8080 \r\nEmpty:\r\nBlank: \t\r\nNoColon\r\n: novalue\r\n"
                       "X-A:\tb:c\r\n::a:b\r\n\r\n";
    Recorder r;
    r.parse(head);
    // A header splits at the first colon after its name, so "example:8080" stays whole. Lines with
    // an empty value, no colon or no name are left out, and "::a:b" gives "a" and "b" because
    // leading colons are skipped.
    std::vector<std::pair<std::string, std::string>> want = {{"Host", "example:8080"}, {"X-A", "b:c"}, {"a", "b"}};
    EXPECT_EQ(r.headers, want);
}

TEST(HeadTest, RequestHeads)
{
    // The length is read up to the first non-digit, so "12ab" gives 12. The lower-case line at the
    // end would replace it with 99 if it were recognised.
    std::string head = "GET /ws HTTP/1.1\r\nHost: h:1\r\nContent-Length: 12ab\r\nContent-Type: text/plain\r\n"
                       "content-length: 99\r\n\r\n";
    HTTP::Request r;
    r.parse(head);
    EXPECT_EQ(r.method, 1u);
    EXPECT_EQ(r.location.str(), "/ws");
    EXPECT_EQ(r.host.str(), "h:1");
    EXPECT_EQ(r.contentLength, 12u); // names are case-sensitive here
    EXPECT_EQ(r.contentType.str(), "text/plain");

    // Pins the number behind each method, so renumbering them shows up here.
    const struct {
        const char* line;
        uint32_t method;
    } methods[] = {{"GET / HTTP/1.1", 1},
                   {"POST / HTTP/1.1", 2},
                   {"DELETE / HTTP/1.1", 3},
                   {"HEAD / HTTP/1.1", 4},
                   {"PATCH / HTTP/1.1", 5}};
    for (const auto& m : methods) {
        HTTP::Request q;
        q.onLine(Utils::StrSlice(m.line));
        EXPECT_EQ(q.method, m.method) << m.line;
    }
    // An unknown method is named together with its line; a known method with parts missing blames
    // the whole line instead. Matching is exact, so "get" is unknown.
    const struct {
        const char* line;
        const char* text;
    } bad[] = {
        {"get /ws HTTP/1.1", "Bad method 'get' in initial line 'get /ws HTTP/1.1'"},
        {"PUT /ws HTTP/1.1", "Bad method 'PUT' in initial line 'PUT /ws HTTP/1.1'"},
        {"GET /ws", "Bad first line 'GET /ws' in HTTP request"},
        {"GET", "Bad first line 'GET' in HTTP request"},
    };
    for (const auto& b : bad) {
        HTTP::Request q;
        try {
            q.onLine(Utils::StrSlice(b.line));
            ADD_FAILURE() << b.line;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message, b.text);
        }
    }
}

TEST(HeadTest, ContentTypeParameters)
{
    // Blanks around names and values are dropped but quotes are kept. The first charset wins over
    // a later one, and a parameter with a second "=" is ignored.
    const struct {
        const char* value;
        const char* type;
        const char* charset;
    } cases[] = {
        {"text/html; Charset=\"utf-8\"", "text/html", "\"utf-8\""},
        {"text/html;charset = utf-8 ;charset=latin1", "text/html", "utf-8"},
        {"application/json", "application/json", "keep"},
        {"a/b; x=1; charset=a=b", "a/b", "keep"},
        {"", "keep", "keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Both fields start as "keep", which tells a field left untouched apart from one set to an
        // empty value.
        HTTP::ContentType ct{Utils::StrSlice("keep"), Utils::StrSlice("keep")};
        HTTP::parseContentType(ct, Utils::StrSlice(c.value));
        EXPECT_EQ(ct.type.str(), c.type);
        EXPECT_EQ(ct.charset.str(), c.charset);
    }
}

TEST(HeadTest, QueryBuilderEncodesNamesAndValues)
{
    HTTP::QueryBuilder q('?');
    // The start character is written once, before the first name; later pairs are joined with "&".
    q.add("a b", "x&y");
    EXPECT_EQ(q.text, "?a%20b=x%26y");
    // A null value adds the name alone, without "=".
    q.add("c", nullptr);
    EXPECT_EQ(q.text, "?a%20b=x%26y&c");
    HTTP::QueryBuilder plain;
    // Without a start character the text begins with the name. The "=" inside the value is
    // escaped, so it cannot pass for the separator, and "~" is escaped as well.
    plain.add("k", "v=1~");
    EXPECT_EQ(plain.text, "k=v%3D1%7E");
}

TEST(HeadTest, CursorReaders)
{
    // The used counts say how far the pointer moved: "1aF;" has three hex digits but only one
    // decimal digit. With no digit at all the result is 0 and the pointer stays, so only the
    // pointer tells a missing number from a zero.
    const struct {
        const char* text;
        uint32_t hex;
        uint32_t dec;
        size_t hexUsed;
        size_t decUsed;
    } cases[] = {
        {"1aF;", 0x1AF, 1, 3, 1},
        {"123x", 0x123, 123, 3, 3},
        {"", 0, 0, 0, 0},
        {"g", 0, 0, 0, 0},
        {"123456789ab", 0x456789AB, 123456789u, 11, 9}, // older digits shift out / wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = c.text;
        const char* p = t.data();
        EXPECT_EQ(Utils::consumeHex(p, t.data() + t.size()), c.hex);
        EXPECT_EQ(static_cast<size_t>(p - t.data()), c.hexUsed);
        // The hex reader has moved the pointer, so it goes back to the start for the decimal
        // reader.
        p = t.data();
        EXPECT_EQ(Utils::consumeDecimal(p, t.data() + t.size()), c.dec);
        EXPECT_EQ(static_cast<size_t>(p - t.data()), c.decUsed);
    }
}

TEST(HeadTest, CursorReaders64DoNotWrap)
{
    // On overflow the pointer stops at the digit that did not fit: "18446744073709551616" has 20
    // digits and 19 are used. "-5" succeeds with value 0 and nothing used, so a caller that needs
    // a number must check that the pointer moved.
    const struct {
        const char* text;
        bool hex;
        bool ok;
        uint64_t value;
        size_t used;
    } cases[] = {
        {"ffffffffffffffff;", true, true, 0xFFFFFFFFFFFFFFFFull, 16},
        {"10000000000000000", true, false, 0, 16},  // 17 digits: the last one does not fit
        {"0000000000000000001", true, true, 1, 19}, // leading zeros are no overflow
        {"18446744073709551615", false, true, 18446744073709551615ull, 20},
        {"18446744073709551616", false, false, 0, 19},
        {"-5", false, true, 0, 0},
        {"12ab", false, true, 12, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = c.text;
        const char* p = t.data();
        uint64_t v = 0;
        bool ok =
            c.hex ? Utils::consumeHex64(p, t.data() + t.size(), v) : Utils::consumeDecimal64(p, t.data() + t.size(), v);
        EXPECT_EQ(ok, c.ok);
        // The value is compared only on success, so nothing here depends on what the output holds
        // after an overflow.
        if (ok) {
            EXPECT_EQ(v, c.value);
        }
        EXPECT_EQ(static_cast<size_t>(p - t.data()), c.used);
    }
}
