#include "QVCAppDbgPlugin.h"

#include "ASIO/IOStream.h"
#include "Utils/Format.h"
#include "Utils/SOM.h"
#include "Utils/StdSOMHandler.h"
#include "Utils/StrSlice.h"
#include "QVCodec/CodecSettings.h"

#include <cstdlib>

QVCAppDbgPlugin* QVCAppDbgPlugin::instance = nullptr;

namespace {

const bool g_registered = [] {
    Utils::SOM::instance().addHandler(new Utils::StdSOMHandler<QVCAppDbgPlugin>(99, 99, &QVCAppDbgPlugin::instance));
    return true;
}();

} // namespace

bool QVCAppDbgPlugin::registered() noexcept
{
    return g_registered;
}

QVCAppDbgPlugin::QVCAppDbgPlugin()
{
    readEnvironment();
}

QVCAppDbgPlugin::~QVCAppDbgPlugin() = default;

void QVCAppDbgPlugin::readEnvironment()
{
    if (const char* mode = std::getenv("ZN_QV_BLOCK_CMP_MODE")) {
        QVCodec::CodecSettings::blockCompareMode = static_cast<int32_t>(std::atol(mode));
    }
}

bool QVCAppDbgPlugin::selftest(ASIO::IOStream*, const Protocols::AppDebug::Args&)
{
    return true;
}

void QVCAppDbgPlugin::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, kHelp);
}

bool QVCAppDbgPlugin::answer(const Utils::StrSlice& command, const Protocols::AppDebug::Args& args, std::string& reply)
{
    using QVCodec::CodecSettings::blockCompareMode;
    const std::string name = command.str();
    if (name == "qvcSetCmpBlock") {
        if (args.empty()) {
            reply = "ERROR: please use qvcSetCmpBlock <1|2>\r\n";
            return true;
        }
        blockCompareMode = static_cast<int32_t>(args[0].digitsToUInt());
        Utils::appendFormat(reply, "isBlockChanged use V%i implemeation\r\n", blockCompareMode.load());
        return true;
    }
    if (name == "qvcShowCmpBlock") {
        Utils::appendFormat(reply, "isBlockChanged use V%i implemeation (BWBalance=%i, Dynamic type: %i)\r\n",
                            blockCompareMode.load(), QVCodec::CodecSettings::lastBwBalance.load(),
                            QVCodec::CodecSettings::lastCompareType.load());
        return true;
    }
    if (name == "qvcClearScreen") {
        if (args.empty()) {
            reply = "ERROR: please use qvcClearScreen 0xAARRGGBB\r\n";
            return true;
        }
        Utils::StrSlice colour = args[0];
        const std::string text = colour.str();
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            colour = Utils::StrSlice(colour.ptr + 2, colour.len - 2);
        }
        QVCodec::CodecSettings::clearScreenColor = colour.hexToUInt();
        QVCodec::CodecSettings::clearScreenPending = true;
        return true;
    }
    return false;
}

bool QVCAppDbgPlugin::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                                const Protocols::AppDebug::Args& args)
{
    std::string reply;
    if (!answer(command, args, reply)) return false;
    if (!reply.empty()) ASIO::IOStream::sendString(stream, reply);
    return true;
}
