#include "DevService/CommandLine.h"

#include "DevService/Decimal.h"

namespace DevService {

std::optional<uint16_t> parsePort(const std::string& text)
{
    auto v = decimal(text);
    if (!v || *v > 65535) return std::nullopt;
    return static_cast<uint16_t>(*v);
}

CommandLine CommandLine::parse(const std::vector<std::string>& args, Server::Options defaults)
{
    CommandLine cl{std::move(defaults), {}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--data-dir" && hasValue) {
            cl.options.dataDir = args[++i];
        } else if (a == "--port" && hasValue) {
            const std::string& text = args[++i];
            auto port = parsePort(text);
            if (!port) {
                cl.error = "--port " + text + ": not a port number (0-65535)";
                return cl;
            }
            cl.options.port = *port;
        } else if (a == "--data-dir" || a == "--port") {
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
