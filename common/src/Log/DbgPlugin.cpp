/*
 * Answers two debug-console commands that list the log handlers and change their masks, and
 * supplies the hooks that create and delete the plugin. onCommand() collects its reply in a buffer
 * that it either hands to the stream or releases; failures leave it as exceptions.
 */
#include "Log/DbgPlugin.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Logger.h"
#include "Utils/StrBuffer.h"

#include <mutex>

namespace Log {

void DbgPlugin::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, "  log_list - show log handlers\r\n"
                                       "  log_setmask <id> <mask> - set mask for specific log handler\r\n");
}

bool DbgPlugin::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command, const Protocols::AppDebug::Args& args)
{
    const bool list = command == Utils::StrSlice("log_list");
    const bool setMask = !list && command == Utils::StrSlice("log_setmask");
    // Other commands are turned away before the logger is looked up, so a missing logger is an
    // error only for these two.
    if (!list && !setMask) return false;
    Logger* logger = Logger::current();
    if (!logger) throw Exception("Logger is not exists");

    auto* text = new Utils::StrBuffer();
    try {
        if (list) {
            Logger::HandlerList handlers = logger->listHandlers();
            for (const Logger::HandlerInfo& h : handlers.handlers)
                text->appendFormat("Log handler %u mask %08X [%s]\r\n", h.id, h.mask, h.name.c_str());
            text->appendFormat("Total mask %08X\r\n", handlers.totalMask);
        } else {
            // The id is read as decimal and the mask as hex, the forms log_list prints:
            // "log_setmask 2 1F" sets mask 0x1F on handler 2.
            uint32_t id = args.at(0).digitsToUInt();
            uint32_t mask = args.at(1).hexToUInt();
            Logger::MaskChange change = logger->setHandlerMask(id, mask);
            text->appendFormat("Total mask changed from %08X to %08X\r\n", change.oldMask, change.newMask);
        }
    } catch (...) {
        text->release();
        throw;
    }
    // Without a stream the command still takes effect and only its reply is discarded.
    if (stream)
        stream->sendBuffer(text);
    else
        text->release();
    return true;
}

namespace {

void* attachToLogger(Logger&)
{
    return new DbgPlugin();
}

void detachFromLogger(void* plugin)
{
    // Must get the pointer attachToLogger() returned, as a void pointer carries no type to check.
    delete static_cast<DbgPlugin*>(plugin);
}

} // namespace

void DbgPlugin::registerWithLogger()
{
    static std::once_flag once;
    // Callers that arrive during the first call wait until the hooks are set.
    std::call_once(once, [] { Logger::setPluginHooks(&attachToLogger, &detachFromLogger); });
}

} // namespace Log
