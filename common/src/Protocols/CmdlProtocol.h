#pragma once
// Protocols::CmdlProtocol: lines become commands (word lists) after a prompt; knows "help" and
// "quit". While a command runs asynchronously (busy), new lines are queued.
// Thread: the loop of its stream.
#include "Protocols/TxtProtocol.h"
#include "Utils/StrSlice.h"

#include <list>
#include <string>
#include <vector>

namespace Protocols {

class CmdlProtocol : public TxtProtocol {
public:
    // The words after the command word.
    struct Args {
        const Utils::StrSlice* first = nullptr;
        int32_t count = 0;

        int32_t size() const noexcept { return count; }
        bool empty() const noexcept { return count <= 0; }
        const Utils::StrSlice& operator[](int32_t i) const noexcept { return first[i]; }
        // Throws Exception "Requested vector element %u but size is %u" past the end.
        const Utils::StrSlice& at(int32_t i) const;
        Args from(int32_t i) const noexcept;
    };

    explicit CmdlProtocol(uint32_t lineBufferSize);
    ~CmdlProtocol() override;

    void onConnected(ASIO::IOStream* stream) override;
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error) override;
    bool applyLine(char* line, int length) override;

    virtual void handleCommand(const Utils::StrSlice& command, const Args& args);
    virtual void runCommand(const char* line, int length);
    virtual void printHelp();

    // The asynchronous command of this session has begun / ended (the end runs the queued lines
    // and sends the prompt).
    void setBusy() noexcept { m_busy = true; }
    void finishAsync();
    bool isBusy() const noexcept { return m_busy; }
    bool isQuitting() const noexcept { return m_quit; }
    const std::string& lastCommand() const noexcept { return m_lastCommand; }

    std::string prompt = "cmd> ";

protected:
    void sendPrompt();

    std::string m_lastCommand;
    // The words of the current line: slices into m_wordText, which stays until the next line.
    std::string m_wordText;
    std::vector<Utils::StrSlice> m_words;
    bool m_quit = false;
    std::list<std::string> m_queued;
    bool m_busy = false;
};

} // namespace Protocols
