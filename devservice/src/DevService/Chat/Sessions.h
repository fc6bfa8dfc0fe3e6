#pragma once
// DevService::Chat::Sessions: the chat server's connections, and its established sessions indexed
// by user, so that what goes to a user costs that user's sessions, not every connection. The
// iterations and changes run on the server's I/O thread; count() and waitCount() may be called
// from any thread.
#include "DevService/Chat/Connection.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace DevService::Chat {

class Sessions {
public:
    void add(const std::shared_ptr<Connection>& c);
    // c has logged in as c.userId.
    void establish(Connection& c);
    // c serves user on a further channel too: it is among that user's sessions until detached.
    void attach(Connection& c, uint64_t user);
    void detach(Connection& c, uint64_t user);
    // c has ended: it leaves the index now and the registry once its own handler has returned
    // (through post, which runs a function on the I/O thread later).
    template <class Post>
    void remove(Connection& c, Post&& post)
    {
        unindex(c);
        post([this, id = c.id()] { m_all.erase(id); });
    }

    // Calls fn(Connection&) for each open established session of the user.
    template <class F>
    void forUser(uint64_t userId, F&& fn) const
    {
        auto it = m_byUser.find(userId);
        if (it == m_byUser.end()) return;
        // fn may end a session, which changes the list.
        const std::vector<std::shared_ptr<Connection>> list = it->second;
        for (const auto& c : list)
            if (c->established && c->open()) fn(*c);
    }
    // The same, for each user named (once, however often named).
    template <class F>
    void forUsers(std::vector<uint64_t> users, F&& fn) const
    {
        std::sort(users.begin(), users.end());
        users.erase(std::unique(users.begin(), users.end()), users.end());
        for (uint64_t user : users) forUser(user, fn);
    }
    // Calls fn(Connection&) for each established session.
    template <class F>
    void forEstablished(F&& fn) const
    {
        std::vector<std::shared_ptr<Connection>> list;
        for (const auto& [user, conns] : m_byUser)
            for (const auto& c : conns)
                if (c->userId == user) list.push_back(c); // once, not again for its personas
        for (const auto& c : list)
            if (c->established && c->open()) fn(*c);
    }
    // Every connection, logged in or not.
    std::vector<std::shared_ptr<Connection>> all() const;

    size_t count(uint64_t userId) const;
    bool waitCount(uint64_t userId, size_t count, std::chrono::milliseconds limit) const;

private:
    void unindex(Connection& c);

    std::map<uint64_t, std::shared_ptr<Connection>> m_all;
    std::unordered_map<uint64_t, std::vector<std::shared_ptr<Connection>>> m_byUser;

    mutable std::mutex m_countMutex;
    mutable std::condition_variable m_countCv;
    std::map<uint64_t, size_t> m_counts; // user id → established sessions
};

} // namespace DevService::Chat
