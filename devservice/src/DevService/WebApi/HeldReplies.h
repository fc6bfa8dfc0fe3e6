#pragma once
// DevService::WebApi::HeldReplies: requests held open (long polls) under a key until the key is
// released or their hold time runs out; either way the reply is made at that moment, by the
// function the request was held with, from the state as it is then. Thread: the server's I/O
// thread only.
#include "DevService/Http.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace DevService::WebApi {

class HeldReplies {
public:
    using MakeReply = std::function<void(HttpResponse&)>;

    explicit HeldReplies(boost::asio::io_context& io) : m_io(io) {}
    ~HeldReplies();
    HeldReplies(const HeldReplies&) = delete;
    HeldReplies& operator=(const HeldReplies&) = delete;

    // Holds the request that res answers; a hold of zero answers at once.
    void hold(HttpResponse& res, const std::string& key, std::chrono::milliseconds hold, MakeReply make);
    // Answers the held requests of key now, oldest first.
    void release(const std::string& key);
    size_t count(const std::string& key) const;

private:
    struct Held;
    void answer(const std::shared_ptr<Held>& h);

    boost::asio::io_context& m_io;
    std::list<std::shared_ptr<Held>> m_held;
};

} // namespace DevService::WebApi
