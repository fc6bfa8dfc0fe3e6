#pragma once
// DP::QVDMStat: process-wide counters of the screen data managers and the console command
// "qvdm-stat" that prints them. Counters are diagnostic: relaxed atomic increments.
#include "Protocols/AppDebug.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace DP {

class QVDMStat : public Protocols::AppDebug::IPlugin {
public:
    using Counter = std::atomic<uint64_t>;
    struct Counters {
        // Receive side.
        Counter rxOldBlock{0}, rxNewBlocks{0}, rxBlocksCount{0}, rxBlocksSize{0}, rxEndOfFrame{0};
        // Send side.
        Counter txSplit{0}, txMerged{0}, txOldBlock{0}, txNewBlocks{0}, txBlocksCount{0}, txBlocksSize{0},
            txEndOfFrame{0}, txDroppedFrames{0};
    };

    static Counters counters;
    static void add(Counter& c, uint64_t n = 1) { c.fetch_add(n, std::memory_order_relaxed); }
    // The command's text.
    static std::string text();

    // The registered plug-in, or null before start-up and after shut-down.
    static QVDMStat* instance;

    void help(ASIO::IOStream* stream) override;
    bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                   const Protocols::CmdlProtocol::Args& args) override;
};

} // namespace DP
