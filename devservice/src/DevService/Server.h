#pragma once
// DevService::Server: one HTTPS listener on loopback serving the routes the modules install (web
// API, chat-server upgrade, …). Runs its own I/O thread; every handler runs there, so modules
// need no locks of their own. Work too long for that thread (parsing large bodies) runs on a few
// worker threads. Tests create it with port 0 and read port() after start().
#include "DevService/CertAuthority.h"
#include "DevService/Http.h"
#include "DevService/Listener.h"
#include "DevService/Store.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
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
        // A connection that completes no TLS handshake, sends no request (keep-alive waits
        // included) or does not take its answer for this long is closed.
        std::chrono::milliseconds idleTimeout{60000};
        // Request bodies past this are refused (413), from the Content-Length before any is read.
        uint64_t maxBodyBytes = 80u * 1024 * 1024;
        // JSON bodies past this are parsed on a worker thread.
        size_t inlineJsonBytes = 64 * 1024;
        // Pause before the next accept while the process is out of descriptors.
        std::chrono::milliseconds acceptBackoff{100};
    };

    // Creates the data folder (0700, also when it was there) and opens the store and certificates
    // in it; throws with the file and the reason when one cannot be made or read.
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Routes: method "*" matches any; a pattern segment "*" matches one segment (in params), a
    // final "**" the rest. Install before start(). admit, when given, tells from the head alone
    // whether the caller may be served: a large JSON body of a caller it refuses is not parsed
    // (the handler sees HttpRequest::jsonRefused).
    using Admit = std::function<bool(const HttpRequest&)>;
    void route(const std::string& method, const std::string& pattern, Handler handler, Admit admit = {});
    void upgrade(const std::string& path, UpgradeHandler handler);

    void start();
    void stop();
    uint16_t port() const { return m_port; }
    std::string baseUrl() const;

    const CertAuthority& certs() const { return m_certs; }
    Store& store() { return m_store; }
    boost::asio::io_context& io() { return m_io; }

    // Runs fn on the I/O thread and waits for its result (for tests and the control knobs); before
    // start() and after stop() no I/O thread runs, so fn runs here.
    template <class F>
    auto call(F&& fn) -> decltype(fn())
    {
        if (!m_thread.joinable() || std::this_thread::get_id() == m_thread.get_id()) return fn();
        std::packaged_task<decltype(fn())()> task(std::forward<F>(fn));
        auto fut = task.get_future();
        post([&task] { task(); });
        return fut.get();
    }
    void post(std::function<void()> fn);
    // Runs fn on a worker thread.
    void work(std::function<void()> fn);

    const Options& options() const { return m_options; }

    // Counters for tests.
    uint64_t requestsServed() const { return m_requests; }
    uint64_t acceptErrors() const;

    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
        Admit admit;
    };
    // Finds the route for a request, filling req.params; null when none.
    const Route* match(HttpRequest& req) const;
    const UpgradeHandler* upgradeFor(const std::string& path) const;
    void countRequest() { ++m_requests; }
    boost::asio::ssl::context& tls() { return m_tls; }

private:
    Options m_options;
    CertAuthority m_certs;
    Store m_store;
    boost::asio::io_context m_io;
    boost::asio::ssl::context m_tls;
    boost::asio::thread_pool m_workers{2};
    std::unique_ptr<Listener> m_listener;
    std::vector<Route> m_routes;
    std::vector<std::pair<std::string, UpgradeHandler>> m_upgrades;
    std::thread m_thread;
    uint16_t m_port = 0;
    std::atomic<uint64_t> m_requests{0};
};

} // namespace DevService
