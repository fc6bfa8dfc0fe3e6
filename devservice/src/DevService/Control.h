#pragma once
// DevService::Control: the control socket of a running devservice, a Unix stream socket
// "control.sock" in its data folder (folder 0700, socket 0600; peers of another user are closed
// unanswered). A connection sends one line, "<command> <argument>…" (words split at spaces), and
// reads one line back: "ok" and the command's text, or "error" and why. Commands run on the
// server's I/O thread.
#include "DevService/Server.h"

#include <boost/asio/local/stream_protocol.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DevService {

class Control {
public:
    // Gives the text after "ok"; throws std::runtime_error for an "error" answer.
    using Command = std::function<std::string(const std::vector<std::string>& args)>;
    static constexpr size_t kMaxLine = 4096;

    // Binds the socket (a stale one from an earlier run is replaced); serves once the server runs.
    explicit Control(Server& server);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Install before server.start().
    void add(const std::string& name, Command command);
    const std::string& path() const { return m_path; }

    static std::string socketPath(const std::string& dataDir);
    // The client side: sends line to the devservice of dataDir and gives its answer line (without
    // the line end); throws std::runtime_error when it cannot be reached.
    static std::string send(const std::string& dataDir, const std::string& line);

private:
    void accept();
    std::string run(const std::string& line) const;

    Server& m_server;
    std::string m_path;
    boost::asio::local::stream_protocol::acceptor m_acceptor;
    std::map<std::string, Command> m_commands;
};

} // namespace DevService
