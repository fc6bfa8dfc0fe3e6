#pragma once
// Tallik::Chat::History::HistoryLog: where the history core writes its panic and debug lines
// (the UI passes the native log). Either function may be empty. Thread: the UI thread.
#include "Tallik/Chat/HistoryCore/HistoryItem.h"

#include <functional>
#include <string>

namespace Tallik::Chat::History {

struct HistoryLog {
    std::function<void(const std::string&)> panic;
    std::function<void(const std::string&)> debug;

    void logPanic(const std::string& text) const
    {
        if (panic) panic(text);
    }
    void logDebug(const std::string& text) const
    {
        if (debug) debug(text);
    }
    // The printed form of a native handle in log lines ("0x…", "nil").
    static std::string handleText(MsgHandle handle);
};

} // namespace Tallik::Chat::History
