#pragma once
// TKD::Zaz::ZazCallMsgInfo: a call message's status and duration, read once from the native
// message. Thread: its UI thread.
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazCallMsgInfo {
public:
    ZazCallMsgInfo() = default;
    ZazCallMsgInfo(uint32_t status, uint32_t duration) : _callStatus(status), _duration(duration) {}
    // Reads tkd_zaz_msg_parseCallMsg of the message.
    ZazCallMsgInfo(UiContext& ctx, tkd_zaz_msg* message);

    // "", "Call failed", "Call started", "Call ended" (3 and 4); empty from 5 on.
    QString callStatus() const;
    // "(1 hour 2 min)", "(59 sec)", ...; empty for 0.
    QString durationStr() const { return durationText(_duration); }
    static QString durationText(uint32_t seconds);

    uint32_t _callStatus = 0;
    uint32_t _duration = 0;
};

} // namespace TKD::Zaz
