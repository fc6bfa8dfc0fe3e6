#include "Protocols/CmdlProtocol.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Utils/IBuffer.h"
#include "Utils/functions.h"

#include <exception>

namespace Protocols {

const Utils::StrSlice& CmdlProtocol::Args::at(int32_t i) const
{
    if (i < 0 || i >= count)
        throwExceptionf("Requested vector element %u but size is %u", static_cast<unsigned>(i),
                        static_cast<unsigned>(count < 0 ? 0 : count));
    return first[i];
}

CmdlProtocol::Args CmdlProtocol::Args::from(int32_t i) const noexcept
{
    if (i >= count) return Args{first + count, 0};
    return Args{first + i, count - i};
}

CmdlProtocol::CmdlProtocol(uint32_t lineBufferSize) : TxtProtocol(lineBufferSize)
{
    m_words.reserve(16);
}

CmdlProtocol::~CmdlProtocol() = default;

void CmdlProtocol::sendPrompt()
{
    if (!prompt.empty()) sendText(prompt);
}

void CmdlProtocol::onConnected(ASIO::IOStream* stream)
{
    TxtProtocol::onConnected(stream);
    sendPrompt();
}

void CmdlProtocol::onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error)
{
    if (m_quit) return;
    IProtocol::onIOError(stream, op, error);
}

bool CmdlProtocol::applyLine(char* line, int length)
{
    if (m_busy) {
        m_queued.emplace_back(line, static_cast<size_t>(length));
        return true;
    }
    if (Log::enabled(Log::DG2)) LOG_DG2("TxtProtocol::applyLine('%s', %i)", line, length);
    runCommand(line, length);
    if (!m_busy) sendPrompt();
    return true;
}

void CmdlProtocol::runCommand(const char* line, int length)
{
    m_lastCommand.assign(line, static_cast<size_t>(length < 0 ? 0 : length));
    // The words live in their own copy of the line, so a repeat can rerun them later.
    m_wordText = m_lastCommand;
    Utils::splitArgs(m_wordText.data(), m_words);
    if (m_words.empty()) return;
    const int32_t argc = static_cast<int32_t>(m_words.size()) - 1;
    if (Log::enabled(Log::DG2))
        LOG_DG2("Run command '%.*s' +%i arguments ...", m_words[0].size(), m_words[0].data(), argc);
    try {
        handleCommand(m_words[0], Args{m_words.data() + 1, argc});
    } catch (const std::exception& e) {
        LOG_FLT("Command [%s] failed: %s", m_lastCommand.c_str(), e.what());
        sendTextf("ERROR: %s\r\n", e.what());
    } catch (...) {
        LOG_PNC("Command [%s] failed: UNKNOWN", m_lastCommand.c_str());
        sendText("ERROR: UNKNOWN\r\n");
    }
}

void CmdlProtocol::handleCommand(const Utils::StrSlice& command, const Args&)
{
    if (command == Utils::StrSlice("help")) {
        sendText("Supported commands: \r\n");
        printHelp();
    } else if (command == Utils::StrSlice("quit")) {
        m_quit = true;
        if (m_stream) m_stream->send("BYE!\r\n", 6, Utils::IBuffer::BUF_CLOSE_AFTER_SEND);
    } else {
        sendTextf("ERROR: Unknown command '%.*s'. Try 'help'\r\n", command.size(), command.data());
    }
}

void CmdlProtocol::printHelp()
{
    sendText("  help - show this message.\r\n");
    sendText("  quit - close connection.\r\n");
}

void CmdlProtocol::finishAsync()
{
    m_busy = false;
    while (!m_queued.empty() && !m_busy) {
        std::string line = std::move(m_queued.front());
        m_queued.pop_front();
        runCommand(line.c_str(), static_cast<int>(line.size()));
    }
    if (!m_busy) sendPrompt();
}

} // namespace Protocols
