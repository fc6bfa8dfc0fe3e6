/*
 * Provides the loopback servers of the HTTP tests: certificates made by openssl, an nginx child
 * process, and a small origin served by one thread. Nginx writes its configuration, forks and
 * polls its ports until they accept; its destructor ends and reaps the child. RawOrigin accepts on
 * its thread and hands each connection to a conversation, while m_lock guards the request list and
 * active socket it shares with the test's thread. Its destructor has to unblock both a read and an
 * accept before it can join.
 */
#include "Servers.h"

#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestHTTP {

using boost::asio::ip::tcp;

uint16_t freePort()
{
    boost::asio::io_context ctx;
    // Port 0 lets the kernel choose. The acceptor closes on return, so the port is no longer held
    // when the caller uses it.
    tcp::acceptor a(ctx, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

TestCA::TestCA(const TempDir& dir)
{
    caFile = dir.file("ca.pem");
    certFile = dir.file("server.pem");
    keyFile = dir.file("server.key");
    // Both names are listed because TLS clients match the host against subjectAltName; httpsUrl()
    // uses localhost.
    dir.write("ext.cnf", "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                         "extendedKeyUsage=serverAuth\n");
    const std::string d = dir.path;
    const std::string cmd =
        "cd '" + d +
        "' && "
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
        "-days 2 -subj /CN=TallikTestCA >/dev/null 2>&1 && "
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr "
        "-subj /CN=localhost >/dev/null 2>&1 && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile ext.cnf >/dev/null 2>&1";
    // The steps are chained with && and their output is dropped, so ok is the only sign that one
    // of them failed.
    ok = std::system(cmd.c_str()) == 0;
}

Nginx::Nginx(const TempDir& dir, const TestCA* ca)
{
    root = dir.file("www");
    std::filesystem::create_directories(root);
    // nginx creates the temp directories named in its configuration, but not their parent.
    std::filesystem::create_directories(dir.file("tmp"));
    // A port is taken from the system and handed to nginx, so another process can bind it in
    // between; nginx then exits at once and is started again on fresh ports.
    for (int attempt = 0; attempt < 5 && !m_ready; ++attempt) start(dir, ca);
}

void Nginx::start(const TempDir& dir, const TestCA* ca)
{
    port = freePort();
    // Without a CA the port stays 0, which also makes the readiness check skip it.
    tlsPort = ca ? freePort() : 0;
    std::ostringstream conf;
    const std::string t = dir.file("tmp");
    // With no daemon and no master process, nginx stays the very process that was forked, so m_pid
    // is the one to signal and wait for.
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << dir.file("nginx.pid") << ";\n"
         << "error_log " << dir.file("error.log") << " warn;\nevents { worker_connections 64; }\n"
         << "http {\n  access_log off;\n  default_type application/octet-stream;\n"
         << "  client_body_temp_path " << t << "/body;\n  proxy_temp_path " << t << "/proxy;\n"
         << "  fastcgi_temp_path " << t << "/fcgi;\n  uwsgi_temp_path " << t << "/uwsgi;\n"
         << "  scgi_temp_path " << t << "/scgi;\n";
    // Shared by both servers. SSI output has no known length, so /ssi/ is sent chunked to HTTP/1.1
    // clients, while /close/ turns chunking off and its body ends with the connection.
    std::string locations = "    root " + root +
                            ";\n"
                            "    location /ssi/ { ssi on; ssi_types *; }\n"
                            "    location /close/ { ssi on; ssi_types *; chunked_transfer_encoding off; }\n"
                            "    location = /moved/rel { return 302 ../files/small.txt; }\n"
                            "    location = /moved/abs { return 301 /files/small.txt; }\n"
                            "    location = /moved/loop { return 302 /moved/loop; }\n"
                            "    location = /empty204 { return 204; }\n";
    conf << "  server {\n    listen 127.0.0.1:" << port << ";\n" << locations << "  }\n";
    if (ca)
        conf << "  server {\n    listen 127.0.0.1:" << tlsPort << " ssl;\n    ssl_certificate " << ca->certFile
             << ";\n    ssl_certificate_key " << ca->keyFile << ";\n"
             << locations << "    location = /moved/insecure { return 302 http://127.0.0.1:" << port
             << "/files/small.txt; }\n  }\n";
    conf << "}\n";
    dir.write("nginx.conf", conf.str());

    m_pid = fork();
    if (m_pid == 0) {
        const std::string c = dir.file("nginx.conf");
        execl("/usr/sbin/nginx", "nginx", "-p", dir.path.c_str(), "-c", c.c_str(), "-e", dir.file("error.log").c_str(),
              static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers the child copied from the test process.
        // The parent then sees the child gone and can retry.
        _exit(127);
    }
    // Ready once both ports accept; bounded.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // The child has exited and is reaped here, so its id is cleared before the system can
        // reuse it.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        bool all = true;
        for (uint16_t p : {port, tlsPort}) {
            if (!p) continue;
            boost::asio::io_context ctx;
            tcp::socket s(ctx);
            boost::system::error_code ec;
            s.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), p), ec);
            if (ec) all = false;
        }
        if (all) {
            m_ready = true;
            return;
        }
        std::this_thread::yield();
    }
}

Nginx::~Nginx()
{
    // The check matters because kill(-1) would signal every process the user may signal. Waiting
    // afterwards ensures nginx is gone before the destructor returns.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

std::string Nginx::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::string Nginx::httpsUrl(const std::string& path) const
{
    return "https://localhost:" + std::to_string(tlsPort) + path;
}

RawOrigin::RawOrigin(Conversation conversation)
    : m_conversation(std::move(conversation)),
      m_acceptor(m_ctx, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
{
    // The acceptor already listens at this point, so a client may connect before the thread
    // reaches accept.
    port = m_acceptor.local_endpoint().port();
    m_thread = std::thread([this] { serve(); });
}

RawOrigin::~RawOrigin()
{
    // Set before either wake-up, so that the serving thread finds it when it returns from a read
    // or an accept.
    m_stop = true;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_activeSocket >= 0) ::shutdown(m_activeSocket, SHUT_RDWR); // ends a blocked read
    }
    {
        // Wakes the blocking accept.
        boost::asio::io_context ctx;
        tcp::socket s(ctx);
        boost::system::error_code ec;
        s.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port), ec);
    }
    // Waits for the running conversation to return, so one blocked on anything but its socket must
    // be released beforehand.
    m_thread.join();
}

std::string RawOrigin::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> RawOrigin::requests()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_requests;
}

std::string RawOrigin::Peer::readHead()
{
    boost::system::error_code ec;
    // read_until may take in more than the head. Only n bytes are consumed, and the rest stays in
    // m_in for the next call.
    size_t n = boost::asio::read_until(m_socket, m_in, "\r\n\r\n", ec);
    if (ec) return std::string();
    std::string head(boost::asio::buffers_begin(m_in.data()), boost::asio::buffers_begin(m_in.data()) + n);
    m_in.consume(n);
    std::lock_guard<std::mutex> g(m_origin.m_lock);
    m_origin.m_requests.push_back(head);
    return head;
}

void RawOrigin::Peer::write(const std::string& bytes)
{
    boost::system::error_code ec;
    // The error is dropped, since a client that cancels may close before the answer is sent.
    boost::asio::write(m_socket, boost::asio::buffer(bytes), ec);
}

void RawOrigin::serve()
{
    for (unsigned index = 0; !m_stop; ++index) {
        tcp::socket s(m_ctx);
        boost::system::error_code ec;
        m_acceptor.accept(s, ec);
        if (ec || m_stop) return;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_activeSocket = s.native_handle();
        }
        Peer peer(*this, s);
        peer.connection = index;
        m_conversation(peer);
        {
            std::lock_guard<std::mutex> g(m_lock);
            // Cleared under the lock before the close, so the destructor cannot shut down a
            // descriptor number that has since been reused.
            m_activeSocket = -1;
        }
        s.shutdown(tcp::socket::shutdown_both, ec);
        s.close(ec);
    }
}

ScriptedOrigin::ScriptedOrigin(Script script)
    : RawOrigin([script = std::move(script)](Peer& peer) {
          // A connection closed before a full head gets no script call, but it still uses up a
          // number.
          std::string head = peer.readHead();
          if (head.empty()) return;
          peer.write(script(peer.connection, head));
      })
{}

} // namespace TestHTTP
