/*
 * Keeps the set of listed channels and serves two console commands on them. Channels enter and
 * leave through addChannel and removeChannel; both commands then post to the SIP engine, wsc_list
 * to build its text there and wsc_rt to feed a line to one channel. The set holds plain pointers,
 * so a channel must remove itself before it dies.
 */
#include "WSCDebugPlugin.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Log.h"
#include "SIPEngine.h"
#include "SignalRedact.h"
#include "WSChannel.h"

namespace qv {

namespace {

// For " a b" followed by CRLF, b is 1 and e is 3, so three characters remain: "a b". Text of
// blanks alone gives an empty string, which injectRT refuses.
std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The console line after its command word, as it was typed: the RT text keeps its own quotes and
// blanks, which the console's word split would drop.
std::string lineAfterCommand(ASIO::IOStream* stream, const Protocols::CmdlProtocol::Args& args)
{
    auto* session = stream ? dynamic_cast<Protocols::CmdlProtocol*>(stream->protocol()) : nullptr;
    if (!session) {
        // Without a console session the typed line is not at hand, so the split words are joined
        // again with single blanks.
        std::string text;
        for (int32_t i = 0; i < args.size(); ++i) text += (i ? " " : "") + args[i].str();
        return text;
    }
    const std::string& line = session->lastCommand();
    const size_t word = line.find_first_not_of(" \t");
    const size_t after = word == std::string::npos ? word : line.find_first_of(" \t", word);
    // The blank after the command word is kept here and trimmed by injectRT. A command without
    // arguments gives an empty text.
    return after == std::string::npos ? std::string() : line.substr(after);
}

} // namespace

WSCDebugPlugin& WSCDebugPlugin::instance()
{
    // Allocated and not deleted, so channels destroyed during the program's exit can still remove
    // themselves.
    static WSCDebugPlugin* plugin = new WSCDebugPlugin();
    return *plugin;
}

void WSCDebugPlugin::enableConsole()
{
    Utils::MutexLock guard(m_lock);
    if (!m_console) m_console = std::make_unique<Console>();
}

const char* WSCDebugPlugin::helpText()
{
    return "  --- WSC plugin commands ---\r\n  wsc_list - list all WS Channels\r\n"
           "  wsc_rt <message> - simulate incoming RT message from bridge\r\n";
}

void WSCDebugPlugin::addChannel(WSChannel* channel)
{
    Utils::MutexLock guard(m_lock);
    m_channels.insert(channel);
}

void WSCDebugPlugin::removeChannel(WSChannel* channel)
{
    Utils::MutexLock guard(m_lock);
    // Erasing a channel that is not listed does nothing, so close, terminate and the destructor
    // can each call this.
    m_channels.erase(channel);
}

bool WSCDebugPlugin::has(WSChannel* channel) const
{
    Utils::MutexLock guard(m_lock);
    return m_channels.count(channel) != 0;
}

std::string WSCDebugPlugin::list() const
{
    // Held during describe as well, so a channel cannot get through its removal, and be destroyed,
    // while it is being described. describe takes the SBC record's lock inside this one; keep that
    // order.
    Utils::MutexLock guard(m_lock);
    std::string out;
    for (WSChannel* c : m_channels) {
        c->describe(out);
        out += "\r\n";
    }
    return out;
}

void WSCDebugPlugin::injectRT(const std::string& line)
{
    std::shared_ptr<WSChannel> target;
    {
        Utils::MutexLock guard(m_lock);
        if (m_channels.empty()) throwException("WS Channel not found");
        const std::string text = trimmed(line);
        if (text.empty()) throwException("RT message is empty");
        LOG_DBG("Simulate RT message [%s]", redactSignalling(text).c_str());
        // The strong handle keeps the channel alive until the posted text has been handled.
        target = (*m_channels.begin())->shared_from_this();
        SIPEngine::instance()->post([target, text] { target->onMessage(text); });
    }
}

void WSCDebugPlugin::Console::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, helpText());
}

bool WSCDebugPlugin::Console::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                                        const Protocols::CmdlProtocol::Args& args)
{
    const std::string word = command.str();
    if (word == "wsc_list") {
        // The channels' fields belong to the SIP engine's thread: the listing is made there.
        std::shared_ptr<ASIO::IOStream> keep = stream->shared_from_this();
        // The command returns before its answer exists, so the stream is marked and kept alive by
        // a shared handle until the text is written.
        markAsync(stream);
        SIPEngine::instance()->post([keep] {
            Protocols::AppDebug::writeText(keep.get(), WSCDebugPlugin::instance().list());
        });
        return true;
    }
    if (word == "wsc_rt") {
        WSCDebugPlugin::instance().injectRT(lineAfterCommand(stream, args));
        return true;
    }
    return false;
}

} // namespace qv
