#include "MTE/MTEDebugPlugin.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "Exception.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/P2P/DirectRTPTransport.h"
#include "MTE/RTPStats.h"
#include "SDPParser.h"

#include <cstdio>

namespace qv::MTE {

namespace {

const std::string& argument(const std::vector<std::string>& args, size_t i)
{
    if (i >= args.size()) {
        char text[96];
        std::snprintf(text, sizeof(text), "Requested vector element %u but size is %u", static_cast<unsigned>(i),
                      static_cast<unsigned>(args.size()));
        throw Exception(text);
    }
    return args[i];
}

} // namespace

MTEDebugPlugin& MTEDebugPlugin::instance()
{
    static MTEDebugPlugin* plugin = new MTEDebugPlugin();
    return *plugin;
}

void MTEDebugPlugin::enableConsole()
{
    Utils::MutexLock guard(m_lock);
    if (!m_console) m_console = std::make_unique<Console>();
}

const char* MTEDebugPlugin::helpText()
{
    return "  --- RTP plugin commands ---\r\n"
           "  rtplist - list all RTP streams\r\n"
           "  p2p_list - list all P2P transports\r\n"
           "  p2p_set_info <info> [stream id] - set p2p peer info\r\n"
           "  p2p_add_ice  <info> [stream id] - add p2p peer ICE candidate\r\n"
           "  dt_list - list all Dual Transport instances\r\n"
           "  dt_p2p_start [transport id]     - start P2P part of dual transport\r\n"
           "  dt_p2p_stop  [transport id]     - stop P2P part of dual transport\r\n"
           "  dt_p2p_use <0|1> [transport id] - ON/OFF usage of P2P transport for outgoing stream\r\n";
}

void MTEDebugPlugin::registerRTPStream(RTPStats* s)
{
    Utils::MutexLock guard(m_lock);
    m_streams.insert(s);
}

void MTEDebugPlugin::unregisterRTPStream(RTPStats* s)
{
    Utils::MutexLock guard(m_lock);
    m_streams.erase(s);
}

void MTEDebugPlugin::registerP2PTransport(P2P::DirectRTPTransport* t)
{
    Utils::MutexLock guard(m_lock);
    m_p2p.insert(t);
}

void MTEDebugPlugin::unregisterP2PTransport(P2P::DirectRTPTransport* t)
{
    Utils::MutexLock guard(m_lock);
    m_p2p.erase(t);
}

void MTEDebugPlugin::registerDualTransport(DualRTPTransport* t)
{
    Utils::MutexLock guard(m_lock);
    m_dual.insert(t);
}

void MTEDebugPlugin::unregisterDualTransport(DualRTPTransport* t)
{
    Utils::MutexLock guard(m_lock);
    m_dual.erase(t);
}

bool MTEDebugPlugin::hasDual(const DualRTPTransport* t) const
{
    Utils::MutexLock guard(m_lock);
    return m_dual.count(const_cast<DualRTPTransport*>(t)) != 0;
}

bool MTEDebugPlugin::hasP2P(const P2P::DirectRTPTransport* t) const
{
    Utils::MutexLock guard(m_lock);
    return m_p2p.count(const_cast<P2P::DirectRTPTransport*>(t)) != 0;
}

std::string MTEDebugPlugin::rtpList() const
{
    Utils::MutexLock guard(m_lock);
    std::string out;
    for (RTPStats* s : m_streams) {
        char line[160];
        std::snprintf(line, sizeof(line),
                      "Stream for media %u (type: %i, state: %i, selected: %s, active channel: %i):\n",
                      static_cast<unsigned>(s->media), s->type, s->state.load(), s->selected.load() ? "YES" : "NO",
                      s->activeChannelType.load());
        out += line;
        out += s->print();
        out += "\r\n";
    }
    return out;
}

std::string MTEDebugPlugin::p2pList() const
{
    Utils::MutexLock guard(m_lock);
    std::string out;
    for (P2P::DirectRTPTransport* t : m_p2p) out += t->listing();
    return out;
}

std::string MTEDebugPlugin::dtList() const
{
    Utils::MutexLock guard(m_lock);
    std::string out;
    for (DualRTPTransport* t : m_dual) {
        char line[96];
        std::snprintf(line, sizeof(line), "Dual transport #%u (P2P: %s, send via: %s)\r\n", 0u,
                      t->direct() && t->direct()->isStarted() ? "started" : "stopped", t->usesP2P() ? "P2P" : "P2B");
        out += line;
    }
    return out;
}

Utils::Result<void, Error> MTEDebugPlugin::p2pSetInfo(const std::string& text)
{
    Utils::MutexLock guard(m_lock);
    if (m_p2p.empty()) return Utils::Failure(Error::NoP2PTransport);
    P2P::DirectRTPTransport* t = *m_p2p.begin();
    t->loop().post([t, text] {
        if (instance().hasP2P(t)) t->setPeerInfo(text);
    });
    return {};
}

Utils::Result<void, Error> MTEDebugPlugin::p2pAddICE(const std::string& text)
{
    Utils::MutexLock guard(m_lock);
    if (m_p2p.empty()) return Utils::Failure(Error::NoP2PTransport);
    P2P::DirectRTPTransport* t = *m_p2p.begin();
    t->loop().post([t, text] {
        if (instance().hasP2P(t)) t->addPeerICE(text);
    });
    return {};
}

namespace {

template <class F>
Utils::Result<void, Error> onFirstDual(const std::set<DualRTPTransport*>& set, F&& call) // the plug-in's lock held
{
    if (set.empty()) return Utils::Failure(Error::NoDualTransport);
    DualRTPTransport* t = *set.begin();
    t->bridge().loop().post([t, call = std::forward<F>(call)] {
        if (MTEDebugPlugin::instance().hasDual(t)) call(*t);
    });
    return {};
}

} // namespace

Utils::Result<void, Error> MTEDebugPlugin::dtStart()
{
    Utils::MutexLock guard(m_lock);
    return onFirstDual(m_dual, [](DualRTPTransport& t) { t.startP2P(); });
}

Utils::Result<void, Error> MTEDebugPlugin::dtStop()
{
    Utils::MutexLock guard(m_lock);
    return onFirstDual(m_dual, [](DualRTPTransport& t) { t.stopP2P(); });
}

Utils::Result<void, Error> MTEDebugPlugin::dtUse(bool on)
{
    Utils::MutexLock guard(m_lock);
    return onFirstDual(m_dual, [on](DualRTPTransport& t) { t.selectP2P(on); });
}

void MTEDebugPlugin::Console::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, helpText());
}

bool MTEDebugPlugin::Console::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                                        const Protocols::CmdlProtocol::Args& args)
{
    std::vector<std::string> words;
    for (int32_t i = 0; i < args.size(); ++i) words.push_back(args[i].str());
    const std::string word = command.str();
    MTEDebugPlugin& p = instance();
    Utils::Result<void, Error> done;
    if (word == "rtplist") {
        ASIO::IOStream::sendString(stream, p.rtpList());
    } else if (word == "p2p_list") {
        ASIO::IOStream::sendString(stream, p.p2pList());
    } else if (word == "dt_list") {
        ASIO::IOStream::sendString(stream, p.dtList());
    } else if (word == "p2p_set_info" || word == "p2p_add_ice") {
        {
            Utils::MutexLock guard(p.m_lock);
            if (p.m_p2p.empty()) done = Utils::Failure(Error::NoP2PTransport);
        }
        if (done) {
            const std::string& text = argument(words, 0);
            done = word == "p2p_set_info" ? p.p2pSetInfo(text) : p.p2pAddICE(text);
        }
    } else if (word == "dt_p2p_start") {
        done = p.dtStart();
    } else if (word == "dt_p2p_stop") {
        done = p.dtStop();
    } else if (word == "dt_p2p_use") {
        {
            Utils::MutexLock guard(p.m_lock);
            if (p.m_dual.empty()) done = Utils::Failure(Error::NoDualTransport);
        }
        if (done) done = p.dtUse(sdpUInt(argument(words, 0)) != 0);
    } else {
        return false;
    }
    // The console answers a failed command with the text of the exception it catches.
    if (!done) throw Exception(toString(done.error()));
    return true;
}

} // namespace qv::MTE
