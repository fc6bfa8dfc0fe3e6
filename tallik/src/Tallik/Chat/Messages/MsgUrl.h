#pragma once
// Tallik::Chat::Messages::MsgUrl: opening an address taken from message data. The chat screen's
// opener when it is installed (MessageActions::openUrl); else the URL check (Links::UrlCheck):
// empty is ignored, an address without a scheme gets "https://", http and https open, the rest is
// refused and logged by scheme and host only.
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

class MsgUrl {
public:
    // The address as written (with "https://" in front when it has no scheme), empty when the URL
    // check refuses it.
    static QString checked(const QString& url);
    static void open(TKD::UiContext& ctx, const QString& url);
};

} // namespace Tallik::Chat::Messages
