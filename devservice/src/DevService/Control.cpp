#include "DevService/Control.h"

#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace DevService {

namespace asio = boost::asio;
using Local = asio::local::stream_protocol;

namespace {

struct Exchange : std::enable_shared_from_this<Exchange> {
    explicit Exchange(Local::socket s) : socket(std::move(s)), in(Control::kMaxLine) {}
    Local::socket socket;
    asio::streambuf in;
    std::string out;
};

// Only processes of this user get an answer (beside the socket's own mode).
bool samePeerUser(Local::socket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

} // namespace

std::string Control::socketPath(const std::string& dataDir)
{
    return dataDir + "/control.sock";
}

Control::Control(Server& server)
    : m_server(server), m_path(socketPath(server.options().dataDir)), m_acceptor(server.io())
{
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(m_path.c_str());
    if (m_path.size() >= sizeof(sockaddr_un::sun_path))
        throw std::runtime_error(m_path + ": the control socket's path is too long");
    m_acceptor.open();
    m_acceptor.bind(Local::endpoint(m_path));
    ::chmod(m_path.c_str(), 0600);
    m_acceptor.listen();
    accept();
}

Control::~Control()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    ::unlink(m_path.c_str());
}

void Control::add(const std::string& name, Command command)
{
    m_commands[name] = std::move(command);
}

void Control::accept()
{
    m_acceptor.async_accept([this](const boost::system::error_code& ec, Local::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec && samePeerUser(socket)) {
            auto x = std::make_shared<Exchange>(std::move(socket));
            asio::async_read_until(x->socket, x->in, '\n', [this, x](const boost::system::error_code& rec, size_t) {
                if (rec) return; // closed, or a line past the limit
                std::istream is(&x->in);
                std::string line;
                std::getline(is, line);
                x->out = run(line) + "\n";
                asio::async_write(x->socket, asio::buffer(x->out), [x](const boost::system::error_code&, size_t) {});
            });
        }
        accept();
    });
}

std::string Control::run(const std::string& line) const
{
    std::istringstream words(line);
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    if (args.empty()) return "error empty command";
    auto it = m_commands.find(args[0]);
    if (it == m_commands.end()) return "error unknown command " + args[0];
    try {
        std::string text = it->second(std::vector<std::string>(args.begin() + 1, args.end()));
        return text.empty() ? "ok" : "ok " + text;
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}

std::string Control::send(const std::string& dataDir, const std::string& line)
{
    asio::io_context io;
    Local::socket socket(io);
    boost::system::error_code ec;
    socket.connect(Local::endpoint(socketPath(dataDir)), ec);
    if (ec) throw std::runtime_error("no devservice runs on " + dataDir + " (" + ec.message() + ")");
    asio::write(socket, asio::buffer(line + "\n"), ec);
    asio::streambuf in(kMaxLine);
    if (!ec) asio::read_until(socket, in, '\n', ec);
    if (ec) throw std::runtime_error("the devservice on " + dataDir + " did not answer (" + ec.message() + ")");
    std::istream is(&in);
    std::string answer;
    std::getline(is, answer);
    return answer;
}

} // namespace DevService
