#include "Protocols/AppDebug.h"

#include "ASIO/Connection.h"
#include "ASIO/IOStream.h"
#include "ASIO/TCPAcceptor.h"
#include "Log/DbgPlugin.h"
#include "Log/Log.h"
#include "Utils/Buffer.h"
#include "Utils/IBuffer.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <exception>

namespace Protocols {

namespace {

// The logger's plug-in comes with the console.
[[maybe_unused]] const bool s_logPluginRegistered = (Log::DbgPlugin::registerWithLogger(), true);

bool is(const Utils::StrSlice& word, const char* name)
{
    return word == Utils::StrSlice(name);
}

} // namespace

// NOTE: never destroyed, so plug-ins that go away during static destruction still find them.
std::vector<AppDebug::IPlugin*>& AppDebug::plugins()
{
    static auto* list = new std::vector<IPlugin*>();
    return *list;
}

std::mutex& AppDebug::pluginLock()
{
    static auto* lock = new std::mutex();
    return *lock;
}

// ---- IPlugin ----

AppDebug::IPlugin::IPlugin()
{
    std::lock_guard<std::mutex> guard(pluginLock());
    plugins().push_back(this);
}

AppDebug::IPlugin::~IPlugin()
{
    std::lock_guard<std::mutex> guard(pluginLock());
    auto& list = plugins();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AppDebug::IPlugin::onConnected(ASIO::IOStream*) {}
void AppDebug::IPlugin::onDisconnected(ASIO::IOStream*) {}
void AppDebug::IPlugin::memstat(ASIO::IOStream*, const Args&) {}
bool AppDebug::IPlugin::selftest(ASIO::IOStream*, const Args&)
{
    return true;
}
void AppDebug::IPlugin::help(ASIO::IOStream*) {}

void AppDebug::IPlugin::markAsync(ASIO::IOStream* stream)
{
    if (!stream) return;
    if (auto* session = dynamic_cast<CmdlProtocol*>(stream->protocol())) session->setBusy();
}

// ---- RepeatCMD ----

AppDebug::RepeatCMD::RepeatCMD(AppDebug* session, std::shared_ptr<ASIO::IOStream> stream, int32_t periodSec)
    : m_session(session), m_stream(std::move(stream)), m_timer(m_stream->ioContext()), m_period(periodSec)
{}

AppDebug::RepeatCMD::~RepeatCMD() = default;

void AppDebug::RepeatCMD::arm()
{
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    const auto period = std::chrono::seconds(m_period);
    m_timer.expires_at(Clock::time_point::max() - now < period ? Clock::time_point::max() : now + period);
    std::weak_ptr<RepeatCMD> weak = weak_from_this();
    m_timer.async_wait([weak](const boost::system::error_code& ec) {
        if (auto self = weak.lock()) self->onTimer(ec);
    });
}

void AppDebug::RepeatCMD::stop()
{
    m_active = false;
    boost::system::error_code ignored;
    m_timer.cancel(ignored);
}

void AppDebug::RepeatCMD::onTimer(const boost::system::error_code& ec)
{
    if (ec || !m_active) return;
    uint32_t s = m_stream->state();
    if (s != ASIO::IOStream::Connected && s != ASIO::IOStream::Flushing) return;
    // The session may drop this repeat while it runs.
    std::shared_ptr<RepeatCMD> keep = shared_from_this();
    m_session->onRepeatCommand();
    if (m_active) arm();
}

// ---- AppDebug ----

AppDebug::AppDebug(uint32_t lineBufferSize) : CmdlProtocol(lineBufferSize) {}

AppDebug::~AppDebug()
{
    stopRepeat();
}

void AppDebug::onConnected(ASIO::IOStream* stream)
{
    if (!m_counted) {
        m_counted = true;
        sessions.fetch_add(1);
    }
    CmdlProtocol::onConnected(stream);
    std::lock_guard<std::mutex> guard(pluginLock());
    for (IPlugin* p : plugins()) p->onConnected(stream);
}

void AppDebug::onDisconnected(ASIO::IOStream* stream)
{
    if (m_counted) {
        m_counted = false;
        sessions.fetch_sub(1);
    }
    stopRepeat();
    std::lock_guard<std::mutex> guard(pluginLock());
    for (IPlugin* p : plugins()) p->onDisconnected(stream);
}

void AppDebug::stopRepeat()
{
    if (m_repeat) {
        m_repeat->stop();
        m_repeat.reset();
    }
}

void AppDebug::runCommand(const char* line, int length)
{
    m_lastFullCommand.assign(line, static_cast<size_t>(length < 0 ? 0 : length));
    CmdlProtocol::runCommand(line, length);
}

void AppDebug::handleCommand(const Utils::StrSlice& command, const Args& args)
{
    {
        std::lock_guard<std::mutex> guard(pluginLock());
        for (IPlugin* p : plugins())
            if (p->onCommand(m_stream, command, args)) return;
    }
    if (is(command, "repeat")) {
        repeat(args);
    } else if (is(command, "stop")) {
        stop();
    } else if (is(command, "memstat")) {
        memstat();
        std::lock_guard<std::mutex> guard(pluginLock());
        for (IPlugin* p : plugins()) p->memstat(m_stream, args);
    } else if (is(command, "set_api_mode")) {
        sendText("\r\n");
        prompt = "COMMAND_COMPLETED\r\n";
    } else if (is(command, "selftest")) {
        selftest(args);
    } else {
        CmdlProtocol::handleCommand(command, args);
    }
}

void AppDebug::printHelp()
{
    sendText("  memstat - memory/objects usage info\r\n");
    sendText("  repeat <sec> <cmd> - repeat command <cmd> each <sec> seconds\r\n");
    sendText("  selftest - run a selftest\r\n");
    sendText("  stop - stop current repeat command\r\n");
    sendText("  set_api_mode - switch connection to API mode\r\n");
    CmdlProtocol::printHelp();
    std::lock_guard<std::mutex> guard(pluginLock());
    for (IPlugin* p : plugins()) p->help(m_stream);
}

void AppDebug::memstat()
{
    sendTextf("  ASIO::TCPAcceptor in use: %d\r\n", static_cast<int>(ASIO::TCPAcceptor::liveCount.load()));
    sendTextf("  ASIO::Connections in use: %d\r\n", static_cast<int>(ASIO::Connection::liveCount.load()));
    sendTextf("  Utils::IBuffers   in use: %d\r\n", static_cast<int>(Utils::IBuffer::liveCount.load()));
    sendTextf("  Utils::Buffers used size: %llu\r\n",
              static_cast<unsigned long long>(Utils::Buffer::totalBytes.load()));
    sendTextf("  AppDebug sessions in use: %d\r\n", static_cast<int>(sessions.load()));
}

void AppDebug::stop()
{
    if (!m_repeat) {
        sendText("ERROR: repeat command not found.\r\n");
        return;
    }
    stopRepeat();
    sendText("Repeat command stoped.\r\n");
}

void AppDebug::selftest(const Args& args)
{
    bool ok = true;
    {
        std::lock_guard<std::mutex> guard(pluginLock());
        for (IPlugin* p : plugins())
            if (!p->selftest(m_stream, args)) ok = false;
    }
    sendText(ok ? "SUCCESS\r\n" : "FAILED\r\n");
}

void AppDebug::repeat(const Args& args)
{
    if (args.size() < 2) {
        sendText("ERROR: too few arguments for 'repeat' command. Use: repeat <seconds> <command>\r\n");
        return;
    }
    int32_t seconds = args[0].toInt();
    if (seconds <= 0) {
        sendText("ERROR: Seconds must be more then zero.\r\n");
        return;
    }
    if (is(args[1], "repeat")) {
        sendText("ERROR: You can't use 'repeat' into 'repeat'.\r\n");
        return;
    }
    stopRepeat();
    handleCommand(args[1], args.from(2));
    // A session that is closing gets no repeat: nothing would stop it any more.
    if (!m_stream) return;
    const uint32_t s = m_stream->state();
    if (s != ASIO::IOStream::Connected && s != ASIO::IOStream::Flushing) return;
    m_repeat = std::make_shared<RepeatCMD>(this, m_stream->shared_from_this(), seconds);
    m_repeat->arm();
}

void AppDebug::runGuarded(const Utils::StrSlice& command, const Args& args, const char* what)
{
    try {
        handleCommand(command, args);
    } catch (const std::exception& e) {
        LOG_FLT("%s [%.*s] failed: %s", what, command.size(), command.data(), e.what());
        sendTextf("ERROR: %s\r\n", e.what());
    } catch (...) {
        LOG_FLT("%s [%.*s] failed: UNKNOWN", what, command.size(), command.data());
        sendText("ERROR: UNKNOWN\r\n");
    }
}

void AppDebug::onRepeatCommand()
{
    if (!m_words.empty() && is(m_words[0], "repeat")) {
        const int32_t argc = static_cast<int32_t>(m_words.size());
        if (argc < 3) {
            LOG_PNC("AppDebug::onRepeatCommand() - Icorrect ARGC: %i", argc);
            return;
        }
        sendTextf("Repeat '%.*s' ...\r\n", m_words[2].size(), m_words[2].data());
        runGuarded(m_words[2], Args{m_words.data() + 3, argc - 3}, "Repeat command");
        if (!m_busy) sendPrompt();
        return;
    }
    if (Log::enabled(Log::DBG)) LOG_DBG("Cancel repeat command ...");
    stopRepeat();
}

void AppDebug::writeText(ASIO::IOStream* stream, const std::string& text)
{
    // Throws bad_weak_ptr for a stream being destroyed.
    std::shared_ptr<ASIO::IOStream> keep = stream->shared_from_this();
    boost::asio::post(stream->ioContext(), [keep, text] {
        uint32_t s = keep->state();
        if (s != ASIO::IOStream::Connected && s != ASIO::IOStream::Flushing) return;
        if (!text.empty()) ASIO::IOStream::sendString(keep.get(), text);
        if (auto* session = dynamic_cast<CmdlProtocol*>(keep->protocol())) session->finishAsync();
    });
}

} // namespace Protocols
