// dpnode_peer: one data-network node in a process of its own, for the service's three-process
// run. It joins a conference on the data-network server at 127.0.0.1:PORT and prints what it sees,
// one line each:
//   JOINED <node id>
//   SEEDER <node id>            (viewer: the node it takes the screen stream from, at each change)
//   STATE <item>,<item>,...     (the screen state pulled from the stream handle, items in hex)
//   RDATA <id> <text>           (host: reliable data from a viewer, in the order taken)
//   ERROR <what>
// The host starts the screen stream "screen" and sends its state once a subscriber is ready; a
// viewer waits for the state ending in the application data "app", then sends COUNT reliable
// items "input <i>" (ids 1..COUNT). It ends when its standard input closes.
//
// Usage: dpnode_peer PORT NAME CONFERENCE host|viewer [COUNT]
#include "DPTest/Member.h"
#include "DPTest/ScreenState.h"

#include "ASIO/EventLoop.h"
#include "DP/Net/Data.h"
#include "DP/Net/QVStream.h"
#include "Utils/Format.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string hex(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += ',';
        for (unsigned char c : item) out += Utils::format("%02x", c);
    }
    return out;
}

// Standard input closed (the test ended or is gone).
bool inputClosed()
{
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    char buf[256];
    return read(0, buf, sizeof buf) <= 0;
}

// Pumps the loop until cond holds; false once standard input closed.
bool until(ASIO::EventLoop& loop, const std::function<bool()>& cond)
{
    while (!TestSupport::pumpUntil(loop, cond, 200ms))
        if (inputClosed()) return false;
    return true;
}

int run(uint16_t port, const std::string& name, const std::string& conference, bool host, uint32_t count)
{
    ASIO::EventLoop loop{false};
    DPTest::Member me(loop, name);
    if (!me.joined(port, conference.c_str())) {
        say("ERROR join");
        return 1;
    }
    say("JOINED " + std::to_string(me.session->getMyNodeId()));
    if (host && me.session->startStream(me.listener.cnf, DPTest::kScreen, "screen") != DP::Net::Session::Done) {
        say("ERROR stream");
        return 1;
    }
    uint32_t sid = 0;
    if (!until(loop, [&] { return (sid = me.streamNamed(DPTest::kScreen, "screen")) != 0; })) return 0;
    std::unique_ptr<DP::Net::QVStream> handle(me.session->getQVStream(me.listener.cnf, sid));
    if (!handle) {
        say("ERROR handle");
        return 1;
    }
    std::vector<std::string> state;
    if (host) {
        if (!until(loop, [&] { return DPTest::readySubscriber(loop, *handle); })) return 0;
        DPTest::sendState(*handle, "app");
    }
    // A viewer reports each seeder it takes, until it ends.
    uint32_t seeder = 0;
    auto seederChanged = [&] {
        if (host || me.seederOf(sid) == seeder) return;
        seeder = me.seederOf(sid);
        if (seeder) say("SEEDER " + std::to_string(seeder));
    };
    if (!until(loop, [&] {
            seederChanged();
            return !(state = DPTest::pulled(*handle)).empty() && state.back() == "app";
        }))
        return 0;
    say("STATE " + hex(state));
    for (uint32_t i = 1; i <= count; ++i) {
        const std::string text = "input " + std::to_string(i);
        handle->sendRData(i, 4, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                          true);
    }
    until(loop, [&] {
        seederChanged();
        while (RefObj::Ptr<DP::Net::Data> d = host ? handle->getNextRData() : nullptr)
            say("RDATA " + std::to_string(d->sid()) + " " +
                std::string(reinterpret_cast<const char*>(d->data()), d->size()));
        return false;
    });
    handle.reset();
    me.end();
    TestSupport::pumpUntil(
        loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }, 5s);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (std::string(argv[4]) != "host" && std::string(argv[4]) != "viewer")) {
        std::fprintf(stderr, "usage: %s PORT NAME CONFERENCE host|viewer [COUNT]\n", argv[0]);
        return 2;
    }
    const uint16_t port = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 10));
    const uint32_t count = argc > 5 ? static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10)) : 0;
    return run(port, argv[2], argv[3], std::string(argv[4]) == "host", count);
}
