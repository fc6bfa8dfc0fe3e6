#pragma once
// Tallik::Chat::StandIns::PhoneNumber: stands in for the number look-up and the chat for a number
// until the utilities bring them: a look-up answers at once from the client's number cache when it
// holds a resolved entry with a user (else it writes a debug line and gives nothing); opening the
// chat for a number is logged only.
#include "TKD/Zaz/ZazNLCEntry.h"

#include <QString>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::StandIns {

class PhoneNumber {
public:
    static void lookup(TKD::UiContext& ctx, const QString& number, std::function<void(const TKD::Zaz::ZazNLCEntry&)> done);
    static void openChatForNumber(TKD::UiContext& ctx, const QString& number);
};

} // namespace Tallik::Chat::StandIns
