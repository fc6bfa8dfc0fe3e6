#pragma once
// Helpers of the web-API request tests: a request loop on its own thread, a UI queue drained by
// the test thread, a delegate that records outcomes, an injected clock whose delayed steps run
// at once (advancing the clock), and a small loopback HTTP/1.1 server with scripted replies.
#include "ASIO/Processor.h"
#include "TKE/REST/Request.h"
#include "TKE/REST/TokenRefresher.h"
#include "TKE/REST/UIDelegate.h"
#include "TKE/UIQueue.h"
#include "TKETest/WakingQueue.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace RestTest {

// A UI queue whose tasks the test thread runs; pump() waits (bounded) until done() holds.
class PumpQueue : public TKETest::WakingQueue {
public:
    using Ptr = RefObj::Ptr<PumpQueue>;
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (true) {
            runAll();
            if (done()) return true;
            if (!waitWoken(end, true)) {
                runAll();
                return done();
            }
        }
    }
};

// Records the outcome of a request (UI thread).
class Recorder : public TKE::REST::UIDelegate {
public:
    using Ptr = RefObj::Ptr<Recorder>;
    using TKE::REST::UIDelegate::UIDelegate;
    void onCompleted(TKE::REST::Request*) override { ++completed; }
    void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) override
    {
        ++failed;
        error = {type, code, description, message};
    }
    bool done() const { return completed + failed > 0; }
    int completed = 0;
    int failed = 0;
    TKE::REST::ErrorInfo error;
};

// Token owner stand-in: counts refresh requests and runs an optional action.
class CountingRefresher : public TKE::REST::TokenRefresher {
public:
    void requestAccessTokenRefresh() override
    {
        ++refreshes;
        if (action) action();
    }
    std::atomic<int> refreshes{0};
    std::function<void()> action;
};

// The request loop, the injected clock and the framework's environment for one test.
class Env {
public:
    Env() : loop("RESTTEST")
    {
        loop.start();
        queue = makeRef<PumpQueue>();
        auto& env = TKE::REST::Environment::get();
        env = TKE::REST::Environment();
        env.loop = &loop;
        env.mainQueue = queue.get();
        env.refresher = &refresher;
        env.monotonicMs = [this] { return clockMs.load(); };
        env.wallClock = [] { return 1700000000u; };
        env.schedule = [this](ASIO::EventLoop& l, uint32_t ms, std::function<void()> step) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                delays.push_back(ms);
                delayTimes.push_back(clockMs.load());
                m_delayCv.notify_all();
                if (holdDelayed) {
                    m_held.push_back(std::move(step));
                    return;
                }
            }
            clockMs += ms;
            l.post(std::move(step));
        };
        env.clientId = "5d1e7a0c93b24f68";
        env.clientSecret = "9f3c2a71e8b04d56a1c7e2f90b3d4a58c6e1f2a3b4c5d6e7";
        onLoop([] { TKE::REST::Request::resetStateForTests(); });
    }
    ~Env()
    {
        onLoop([] { TKE::REST::Request::resetStateForTests(); });
        queue->runAll();
        loop.stop(true);
        queue->runAll();
        TKE::REST::Environment::get() = TKE::REST::Environment();
    }
    // Runs fn on the request loop and waits for it.
    void onLoop(std::function<void()> fn)
    {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        loop.post([&] {
            fn();
            std::lock_guard<std::mutex> lock(m);
            done = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
    }
    Recorder::Ptr recorder() { return makeRef<Recorder>(TKE::UIQueue::Ptr(queue.get())); }
    bool pump(const std::function<bool()>& done) { return queue->pump(done); }
    std::vector<uint32_t> delayList()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return delays;
    }
    std::vector<uint64_t> delayTimeList()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return delayTimes;
    }

    // Waits (bounded) until n delayed steps were scheduled.
    bool waitDelays(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_delayCv.wait_for(lock, std::chrono::seconds(10), [&] { return delays.size() >= n; });
    }
    // Runs the delayed steps kept while holdDelayed was set.
    void fireDelayed()
    {
        std::vector<std::function<void()>> steps;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            steps.swap(m_held);
        }
        for (auto& s : steps) loop.post(std::move(s));
    }

    bool holdDelayed = false;
    ASIO::Processor loop;
    PumpQueue::Ptr queue;
    CountingRefresher refresher;
    std::atomic<uint64_t> clockMs{1000000};

private:
    std::mutex m_mutex;
    std::vector<uint32_t> delays;
    std::vector<uint64_t> delayTimes;
    std::vector<std::function<void()>> m_held;
    std::condition_variable m_delayCv;
};

// One request as the server saw it.
struct Seen {
    std::string method;
    std::string target; // path and query
    std::string head;
    std::string body;
};

struct Reply {
    Reply(int st = 200, std::string why = "OK", std::string text = "{\"retcode\":0}", bool closeIt = false)
        : status(st), reason(std::move(why)), body(std::move(text)), close(closeIt)
    {}
    int status = 200;
    std::string reason = "OK";
    std::string body = "{\"retcode\":0}";
    bool close = false;   // close the connection without answering
    std::string location; // a Location header when not empty
};

// The reply the server gives, changed by the test between cases (under a lock: the server thread
// reads it).
class ScriptedReply {
public:
    void set(Reply r)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reply = std::move(r);
    }
    Reply get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reply;
    }

private:
    std::mutex m_mutex;
    Reply m_reply;
};

// A plain-HTTP server on 127.0.0.1 (ephemeral port), one connection at a time.
class FakeWebServer {
public:
    using Handler = std::function<Reply(const Seen&)>;
    explicit FakeWebServer(Handler h) : handler(std::move(h))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 16);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeWebServer()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port) + "/api/v4/"; }
    std::vector<Seen> seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen.size();
    }
    // Every byte received on every connection, whole requests or not.
    std::string received()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    // Connections accepted.
    size_t connections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connections;
    }

    Handler handler;
    uint16_t port = 0;

private:
    void serve()
    {
        while (!m_stop) {
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_connections;
            }
            handle(c);
            ::close(c);
        }
    }
    void handle(int c)
    {
        std::string in;
        char buf[65536];
        size_t headEnd;
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<size_t>(n));
            keep(buf, n);
        }
        Seen s;
        s.head = in.substr(0, headEnd + 2);
        size_t sp = s.head.find(' ');
        s.method = s.head.substr(0, sp);
        s.target = s.head.substr(sp + 1, s.head.find(' ', sp + 1) - sp - 1);
        size_t length = 0;
        size_t cl = lowered(s.head).find("content-length:");
        if (cl != std::string::npos) length = std::stoul(s.head.substr(cl + 15));
        s.body = in.substr(headEnd + 4);
        while (s.body.size() < length) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            s.body.append(buf, static_cast<size_t>(n));
            keep(buf, n);
        }
        Reply r = handler(s);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(s);
        }
        if (r.close) return;
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason +
                          "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(r.body.size()) +
                          "\r\nConnection: close\r\n" +
                          (r.location.empty() ? std::string() : "Location: " + r.location + "\r\n") + "\r\n" + r.body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }
    void keep(const char* data, ssize_t n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.append(data, static_cast<size_t>(n));
    }
    static std::string lowered(std::string t)
    {
        for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return t;
    }

    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::string m_received;
    size_t m_connections = 0;
};

// The value of a query parameter in a target, or "" (not decoded).
inline std::string queryParam(const std::string& target, const std::string& name)
{
    size_t q = target.find('?');
    if (q == std::string::npos) return "";
    std::string rest = target.substr(q + 1);
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t amp = rest.find('&', pos);
        std::string pair = rest.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return "";
}

inline std::string pathOf(const std::string& target)
{
    return target.substr(0, target.find('?'));
}

} // namespace RestTest
