/*
 * Turns RT text into typed values in steps: parse() cuts the text into lines and each line into
 * fields, then hands the fields to the subclass's onMessage, which can read single fields with the
 * static number and media-list helpers. Nothing is kept between calls. A bad line costs only
 * itself, since failures and std::exceptions are caught line by line.
 */
#include "RTParser.h"

#include "Log/Log.h"

#include <cctype>
#include <exception>

namespace qv {

void RTParser::parse(std::string_view text)
{
    for (const std::string& line : splitLines(text)) {
        Fields fields = splitFields(line);
        if (fields.empty()) continue;
        try {
            if (const auto handled = onMessage(fields); !handled)
                LOG_FLT("RT processing error: %s", toString(handled.error()));
        } catch (const std::exception& e) {
            LOG_FLT("RT processing error: %s", e.what());
        }
    }
}

std::vector<std::string> RTParser::splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
        const size_t b = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        if (i > b) lines.emplace_back(text.substr(b, i - b));
    }
    return lines;
}

// A quote opens a quoted field only where a field starts, so a"b c" gives the two fields a"b and
// c". A line that starts with a space gets an empty first field.
RTParser::Fields RTParser::splitFields(std::string_view line)
{
    Fields fields;
    size_t i = 0;
    if (line.empty()) return fields;
    while (true) {
        if (line[i] == '"') {
            ++i;
            const size_t close = line.find('"', i);
            // Without a closing quote the rest of the line, spaces included, is the last field.
            if (close == std::string_view::npos) {
                fields.emplace_back(line.substr(i));
                return fields;
            }
            fields.emplace_back(line.substr(i, close - i));
            // The closing quote ends the field even with no space after it: "a"b gives a and b.
            i = close + 1;
        } else {
            const size_t space = line.find(' ', i);
            const size_t end = space == std::string_view::npos ? line.size() : space;
            fields.emplace_back(line.substr(i, end - i));
            i = end;
        }
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) return fields;
    }
}

namespace {

// For example ",a,,b," gives an empty item, a and b.
std::vector<std::string_view> splitRuns(std::string_view text, char sep)
{
    // Runs of separators count as one; a leading separator gives an empty first item; a trailing
    // one adds nothing.
    std::vector<std::string_view> items;
    size_t i = 0;
    if (text.empty()) return items;
    while (i <= text.size()) {
        const size_t end = text.find(sep, i);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > i || items.empty()) items.push_back(text.substr(i, stop - i));
        if (end == std::string_view::npos) break;
        i = end + 1;
        while (i < text.size() && text[i] == sep) ++i;
        if (i >= text.size()) break;
    }
    return items;
}

// Reads the magnitude only, up to limit; the caller applies the sign reported in negative. An
// empty field or a lone sign fails.
Utils::Result<uint64_t, Error> digits(std::string_view field, bool& negative, uint64_t limit)
{
    size_t i = 0;
    negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    if (i == field.size()) return Utils::Failure(Error::BadNumber);
    uint64_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return Utils::Failure(Error::BadNumber);
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so value never passes limit. With limit 4294967295 and value
        // 429496729, digit 5 still fits, while digit 6 fails because (limit - 6) / 10 is
        // 429496728.
        if (value > (limit - digit) / 10) return Utils::Failure(Error::BadNumber);
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

Utils::Result<uint32_t, Error> RTParser::toU32(std::string_view field)
{
    bool negative = false;
    const auto v = digits(field, negative, 0xFFFFFFFFull);
    if (!v) return Utils::Failure(v.error());
    // "-1" becomes 4294967295.
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(*v)) : static_cast<uint32_t>(*v);
}

Utils::Result<int64_t, Error> RTParser::toI64(std::string_view field)
{
    bool negative = false;
    // The limit is 2^63, one above the largest positive value, so that the smallest int64_t can be
    // read; the next line rejects it without a minus.
    const auto v = digits(field, negative, 9223372036854775808ull);
    if (!v || (!negative && *v > 9223372036854775807ull)) return Utils::Failure(Error::BadNumber);
    return negative ? static_cast<int64_t>(0ull - *v) : static_cast<int64_t>(*v);
}

RTParser::MediaList RTParser::parseMediaList(std::string_view text)
{
    MediaList list;
    for (std::string_view item : splitRuns(text, ',')) {
        const auto parts = splitRuns(item, ':');
        std::string name(parts.empty() ? std::string_view() : parts[0]);
        // std::tolower is undefined for negative char values, hence the cast through unsigned
        // char.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        int32_t type = 0;
        if (name == "audio")
            type = 1;
        else if (name == "screensharing")
            type = 2;
        else if (name == "video")
            type = 4;
        else
            continue;
        // emplace keeps the first entry of a type: "video:p,video" gives 4 with the flag set.
        list.emplace(type, parts.size() > 1 && parts[1] == "p");
    }
    return list;
}

} // namespace qv
