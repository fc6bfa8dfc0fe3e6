/*
 * Turns a message handle into log text: "nil" for nullptr, the pointer's printed form otherwise.
 */
#include "Tallik/Chat/HistoryCore/HistoryLog.h"

#include <cstdio>

namespace Tallik::Chat::History {

std::string HistoryLog::handleText(MsgHandle handle)
{
    if (!handle) return "nil";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", handle);
    return buf;
}

} // namespace Tallik::Chat::History
