#include "QVDCT_DbgPlugin.h"

#include "ASIO/IOStream.h"
#include "QVDCTStats.h"
#include "Utils/SOM.h"
#include "Utils/StdSOMHandler.h"
#include "Utils/StrSlice.h"

namespace QVCapture {

QVDCT_DbgPlugin* QVDCT_DbgPlugin::instance = nullptr;

namespace {

const bool g_registered = [] {
    Utils::SOM::instance().addHandler(new Utils::StdSOMHandler<QVDCT_DbgPlugin>(99, 99, &QVDCT_DbgPlugin::instance));
    return true;
}();

} // namespace

bool QVDCT_DbgPlugin::registered() noexcept
{
    return g_registered;
}

void QVDCT_DbgPlugin::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, kHelp);
}

bool QVDCT_DbgPlugin::answer(const Utils::StrSlice& command, std::string& reply)
{
    if (command.str() != "qvdct_stat") return false;
    reply = QVDCTStats::consoleText();
    return true;
}

bool QVDCT_DbgPlugin::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                                const Protocols::AppDebug::Args&)
{
    std::string reply;
    if (!answer(command, reply)) return false;
    ASIO::IOStream::sendString(stream, reply);
    return true;
}

} // namespace QVCapture
