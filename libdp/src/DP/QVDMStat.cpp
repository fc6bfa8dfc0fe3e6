#include "DP/QVDMStat.h"

#include "ASIO/IOStream.h"
#include "Utils/Format.h"
#include "Utils/SOM.h"
#include "Utils/StdSOMHandler.h"
#include "Utils/StrSlice.h"

namespace DP {

QVDMStat::Counters QVDMStat::counters;
QVDMStat* QVDMStat::instance = nullptr;

namespace {

const bool g_registered = [] {
    Utils::SOM::instance().addHandler(new Utils::StdSOMHandler<QVDMStat>(75, 75, &QVDMStat::instance));
    return true;
}();

unsigned long long v(const QVDMStat::Counter& c)
{
    return c.load(std::memory_order_relaxed);
}

} // namespace

std::string QVDMStat::text()
{
    const Counters& c = counters;
    std::string t;
    Utils::appendFormat(
        t,
        "Receive stats:\r\n  Old 'block'  packets: %llu\r\n  New 'blockS' packets: %llu\r\n"
        "  Screen blocks  count: %llu\r\n  Screen blocks   size: %llu\r\n  EndOfFrame     count: %llu\r\n",
        v(c.rxOldBlock), v(c.rxNewBlocks), v(c.rxBlocksCount), v(c.rxBlocksSize), v(c.rxEndOfFrame));
    Utils::appendFormat(t,
                        "Send stats:\r\n  Splited 'BLOCKS' packets: %llu\r\n  Merged  'BLOCKS' packets: %llu\r\n"
                        "  Old 'block'      packets: %llu\r\n  New 'blockS'     packets: %llu\r\n"
                        "  Screen blocks      count: %llu\r\n  Screen blocks       size: %llu\r\n"
                        "  EndOfFrame         count: %llu\r\n  Droped frames      count: %llu\r\n",
                        v(c.txSplit), v(c.txMerged), v(c.txOldBlock), v(c.txNewBlocks), v(c.txBlocksCount),
                        v(c.txBlocksSize), v(c.txEndOfFrame), v(c.txDroppedFrames));
    return t;
}

void QVDMStat::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, "  qvdm-stat - Show Qorvane Data Manager statistic\r\n");
}

bool QVDMStat::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command, const Protocols::CmdlProtocol::Args&)
{
    if (command.str() != "qvdm-stat") return false;
    ASIO::IOStream::sendString(stream, text());
    return true;
}

} // namespace DP
