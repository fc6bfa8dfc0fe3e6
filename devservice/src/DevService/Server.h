#pragma once
// DevService::Server: one HTTPS listener on loopback serving the routes the modules install (web
// API, chat-server upgrade, …). Runs its own I/O thread; every handler runs there, so modules
// need no locks of their own. Tests create it with port 0 and read port() after start().
#include "DevService/CertAuthority.h"
#include "DevService/Http.h"
#include "DevService/Store.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace DevService {

class Server {
public:
    struct Options {
        std::string dataDir;            // store, certificates; created when missing
        std::string host = "127.0.0.1"; // loopback only
        uint16_t port = 0;              // 0: an ephemeral port
    };

    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Routes: method "*" matches any; a pattern segment "*" matches one segment (in params), a
    // final "**" the rest. Install before start().
    void route(const std::string& method, const std::string& pattern, Handler handler);
    void upgrade(const std::string& path, UpgradeHandler handler);

    void start();
    void stop();
    uint16_t port() const { return m_port; }
    std::string baseUrl() const;

    const CertAuthority& certs() const { return m_certs; }
    Store& store() { return m_store; }
    boost::asio::io_context& io() { return m_io; }

    // Runs fn on the I/O thread and waits for its result (for tests and the control knobs).
    template <class F>
    auto call(F&& fn) -> decltype(fn())
    {
        if (std::this_thread::get_id() == m_thread.get_id()) return fn();
        std::packaged_task<decltype(fn())()> task(std::forward<F>(fn));
        auto fut = task.get_future();
        post([&task] { task(); });
        return fut.get();
    }
    void post(std::function<void()> fn);

    // Counters for tests.
    uint64_t requestsServed() const { return m_requests; }

    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
    };
    // Finds the route for a request, filling req.params; null when none.
    const Route* match(HttpRequest& req) const;
    const UpgradeHandler* upgradeFor(const std::string& path) const;
    void countRequest() { ++m_requests; }
    boost::asio::ssl::context& tls() { return m_tls; }

private:
    void accept();

    Options m_options;
    CertAuthority m_certs;
    Store m_store;
    boost::asio::io_context m_io;
    boost::asio::ssl::context m_tls;
    struct Acceptor;
    std::unique_ptr<Acceptor> m_acceptor;
    std::vector<Route> m_routes;
    std::vector<std::pair<std::string, UpgradeHandler>> m_upgrades;
    std::thread m_thread;
    uint16_t m_port = 0;
    std::atomic<uint64_t> m_requests{0};
};

} // namespace DevService
