#pragma once
// Tallik::Utils::UrlCheck: the one check an address from message data passes before the
// system opens it: http and https (and mailto for e-mail items) go through, an address without a
// scheme gets "https://", an empty one is ignored, anything else is refused and logged. Logs show
// an address as its scheme and host only.
#include <QString>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class UrlCheck {
public:
    enum class Kind { web, mail };

    // The address to open, or none (empty, another scheme, no host).
    static std::optional<QString> checked(const QString& address, Kind kind = Kind::web);
    // "scheme://host" (or "mailto:host"), never a path, query or user part.
    static QString forLog(const QString& address);
    // Opens a checked address with the system; false when it was empty or refused.
    static bool open(TKD::UiContext& ctx, const QString& address, Kind kind = Kind::web);
};

} // namespace Tallik::Utils
