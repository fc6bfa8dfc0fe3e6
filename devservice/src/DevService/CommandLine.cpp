/*
 * Turns the argument list into a CommandLine in two steps: an optional command with its operands,
 * then options in any order. The first problem fills error and ends the parse, so options read
 * before it may already be set and callers need to look at error first. The command decides which
 * options are known.
 */
#include "DevService/CommandLine.h"

#include "DevService/Decimal.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace DevService {

std::optional<uint16_t> parsePort(const std::string& text)
{
    auto v = decimal(text);
    if (!v || *v > 65535) return std::nullopt;
    return static_cast<uint16_t>(*v);
}

std::string shellWord(const std::string& text)
{
    // Empty text counts as not plain and becomes '', since it would otherwise vanish from the
    // command line.
    bool plain = !text.empty();
    // unsigned char matters here: isalnum is undefined for negative values, which plain char can
    // give for non-ASCII bytes.
    for (unsigned char c : text) plain = plain && (std::isalnum(c) || std::strchr("/._-+:,=@%", c));
    if (plain) return text;
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args, Server::Options defaults)
{
    CommandLine cl;
    cl.options = std::move(defaults);
    size_t i = 0;
    // rfind with position 0 is a prefix test. When the first argument is an option, command stays
    // "run" and the option loop starts at 0.
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        cl.command = args[0];
        i = 1;
        if (cl.command == "qr-approve") {
            if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
                cl.error = "qr-approve: the QR session id is missing";
                return cl;
            }
            cl.operand = args[1];
            i = 2;
        } else if (cl.command == "gallery-chat") {
            if (args.size() < 3 || args[1].rfind("--", 0) == 0 || args[2].rfind("--", 0) == 0) {
                cl.error = "gallery-chat: two users (ids or logins) are needed";
                return cl;
            }
            cl.operand = args[1];
            cl.secondOperand = args[2];
            i = 3;
        } else if (cl.command != "run") {
            cl.error = "unknown command " + cl.command;
            return cl;
        }
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--subscription" && hasValue && cl.command == "qr-approve") {
            const std::string& text = args[++i];
            auto id = decimal(text);
            // The limit is that of the signed field the id is cast to. 0 is refused because there
            // it means the demo account.
            if (!id || *id == 0 || *id > static_cast<uint64_t>(INT64_MAX)) {
                cl.error = "--subscription " + text + ": not a subscription id";
                return cl;
            }
            cl.subscription = static_cast<int64_t>(*id);
        } else if (a == "--sbc-expiry-ms" && hasValue && cl.command == "run") {
            const std::string& text = args[++i];
            auto ms = decimal(text);
            // 0 is refused because in sbcExpiryMs it means that the SBC's own time applies.
            if (!ms || *ms == 0) {
                cl.error = "--sbc-expiry-ms " + text + ": not a number of milliseconds (from 1)";
                return cl;
            }
            cl.sbcExpiryMs = *ms;
        } else if (a == "--data-dir" && hasValue) {
            cl.options.dataDir = args[++i];
        } else if (a == "--port" && hasValue) {
            const std::string& text = args[++i];
            auto port = parsePort(text);
            if (!port) {
                cl.error = "--port " + text + ": not a port number (0-65535)";
                return cl;
            }
            // A repeated option overwrites the earlier one, so the last value wins.
            cl.options.port = *port;
        } else if (a == "--data-dir" || a == "--port" || (a == "--subscription" && cl.command == "qr-approve") ||
                   (a == "--sbc-expiry-ms" && cl.command == "run")) {
            // Reached only when a known option is the last argument, because the branches above
            // take it whenever something follows.
            cl.error = a + ": a value is missing";
            return cl;
        } else {
            cl.error = "unknown argument " + a;
            return cl;
        }
    }
    return cl;
}

} // namespace DevService
