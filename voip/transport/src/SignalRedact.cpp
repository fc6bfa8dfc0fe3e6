/*
 * Turns signalling text into strings for the log, by masking secrets or by keeping only line names
 * or peer items; all results but that of redactSecrets go through Log::outsideText.
 */
#include "SignalRedact.h"

#include "Log/Redact.h"
#include "XFL/LogMask.h"

namespace qv {

std::string redactSecrets(std::string_view text)
{
    return XFL::maskSecrets(text.data(), text.size());
}

// "INVITE x\r\nVia y" gives "INVITE,Via", then the text's size; a line starting with a space adds
// no name.
std::string rtLineNames(std::string_view text)
{
    std::string names;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        // After "\r\n" the next pass starts on '\n' and finds an empty line, skipped below.
        at = end + 1;
        const std::string_view name = line.substr(0, line.find(' '));
        if (name.empty()) continue;
        if (!names.empty()) names += ',';
        names.append(name.data(), name.size());
    }
    return Log::outsideText(names, 200) + " " + Log::textSize(text);
}

// "a:1,key:xyz" becomes "a:1,key:********", while a "sec:" item keeps its prefix alone.
std::string peerInfoForLog(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (!out.empty()) out += ',';
        if (item.substr(0, 4) == "sec:")
            out += "sec:";
        else if (item.substr(0, 4) == "key:")
            out += "key:********";
        else
            out.append(item);
    }
    return Log::outsideText(out);
}

std::string redactSignalling(std::string_view text, size_t maxBytes)
{
    // Masking sees the whole text, before maxBytes comes into play.
    return Log::outsideText(redactSecrets(text), maxBytes);
}

} // namespace qv
