#pragma once
// Tallik::Chat::Messages::MsgUrl: opening an address taken from message data. The chat screen's checked
// opener when it is installed (MessageActions::openUrl); else the same rule in short: empty is
// ignored, an address without a scheme gets "https://", http and https open, the rest is refused
// and logged by scheme and host only.
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

class MsgUrl {
public:
    // The address to open, empty when it is refused.
    static QString checked(const QString& url);
    static void open(TKD::UiContext& ctx, const QString& url);
};

} // namespace Tallik::Chat::Messages
