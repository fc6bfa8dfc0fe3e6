#pragma once
// Protocols::AppDebug: one debug-console session. Built-in commands (memstat, repeat, stop,
// selftest, set_api_mode) after the plug-ins, which components register process-wide and which
// see every command first. Thread: the loop of its connection; the plug-in list has one lock.
#include "Protocols/CmdlProtocol.h"

#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Protocols {

class AppDebug : public CmdlProtocol {
public:
    // A component's console commands. Registers itself on construction and removes itself on
    // destruction; called with the plug-in lock held, so it must not add or remove plug-ins.
    class IPlugin {
    public:
        IPlugin();
        IPlugin(const IPlugin&) = delete;
        IPlugin& operator=(const IPlugin&) = delete;
        virtual ~IPlugin();
        virtual void onConnected(ASIO::IOStream* stream);
        virtual void onDisconnected(ASIO::IOStream* stream);
        virtual void memstat(ASIO::IOStream* stream, const Args& args);
        virtual bool selftest(ASIO::IOStream* stream, const Args& args);
        virtual void help(ASIO::IOStream* stream);
        // True when the command was this plug-in's.
        virtual bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command, const Args& args) = 0;

        // The command now running on that console goes on elsewhere; end it with writeText.
        static void markAsync(ASIO::IOStream* stream);
    };

    // Reruns a command every period seconds while the session is connected.
    class RepeatCMD : public std::enable_shared_from_this<RepeatCMD> {
    public:
        RepeatCMD(AppDebug* session, std::shared_ptr<ASIO::IOStream> stream, int32_t periodSec);
        virtual ~RepeatCMD();
        void arm();
        void stop();
        bool isActive() const noexcept { return m_active; }

    private:
        void onTimer(const boost::system::error_code& ec);

        AppDebug* m_session;
        std::shared_ptr<ASIO::IOStream> m_stream;
        boost::asio::steady_timer m_timer;
        int32_t m_period;
        bool m_active = true;
    };

    explicit AppDebug(uint32_t lineBufferSize);
    ~AppDebug() override;

    void onConnected(ASIO::IOStream* stream) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    void handleCommand(const Utils::StrSlice& command, const Args& args) override;
    void runCommand(const char* line, int length) override;
    void printHelp() override;

    virtual void memstat();
    virtual void repeat(const Args& args);
    virtual void stop();
    virtual void selftest(const Args& args);
    virtual void onRepeatCommand();

    // Ends an asynchronous command from any thread: on the session's loop, sends text, clears the
    // busy flag, runs the queued lines and sends the prompt. Throws for a stream being destroyed.
    static void writeText(ASIO::IOStream* stream, const std::string& text);

    bool hasRepeat() const noexcept { return m_repeat != nullptr; }

    static std::vector<IPlugin*>& plugins();
    static std::mutex& pluginLock();
    static inline std::atomic<int32_t> sessions{0};

protected:
    void stopRepeat();
    void runGuarded(const Utils::StrSlice& command, const Args& args, const char* what);

    std::shared_ptr<RepeatCMD> m_repeat;
    std::string m_lastFullCommand;
    bool m_counted = false;
};

} // namespace Protocols
