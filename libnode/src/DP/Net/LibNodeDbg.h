#pragma once
// DP::Net::LibNodeDbg: the data network's debug-console commands for one session: nodes, conferences,
// streams, a test message, a seeder search with full logging and closing a peer link by hand.
// Commands come on the console's thread; everything they read or change belongs to the session's
// loop, so each asks the loop and waits for its answer with a time-out. Made and deleted by the
// client on the loop.
#include "Protocols/AppDebug.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace DP::Net {

class SessionImpl;

class LibNodeDbg : public Protocols::AppDebug::IPlugin {
public:
    explicit LibNodeDbg(SessionImpl& session);
    ~LibNodeDbg() override;

    void memstat(ASIO::IOStream* stream, const Protocols::AppDebug::Args& args) override;
    void help(ASIO::IOStream* stream) override;
    bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                   const Protocols::AppDebug::Args& args) override;

    // How long a command waits for the loop.
    std::chrono::milliseconds loopTimeout{2000};

private:
    // Runs fn on the loop, which appends the answer; the answer or a time-out error is written.
    void answer(ASIO::IOStream* stream, std::function<void(std::string&)> fn);

    SessionImpl& m_session;
};

} // namespace DP::Net
