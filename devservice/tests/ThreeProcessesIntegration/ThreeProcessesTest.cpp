// Three nodes in three processes of their own (libnode's dpnode_peer) against the data-network
// server and its system proxy in this one, on one network and on networks of their own: the
// viewer's and a late joiner's pulled screen state equals the host's, and the viewer's reliable
// data reaches the host in order.
#include "DataNetIntegration/DpPeer.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The node program: from ctest's environment, else beside this program's build folder.
std::string peerProgram()
{
    if (const char* p = std::getenv("TK_DPNODE_PEER")) return p;
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    path = path.substr(0, path.rfind('/')); // build/devservice
    return path.substr(0, path.rfind('/')) + "/libnode/dpnode_peer";
}

// One node process and the lines it printed.
struct Peer {
    Peer(uint16_t port, const std::string& name, const char* role, const std::string& count = "0")
        : process({peerProgram(), std::to_string(port), name, "VOIP_7", role, count})
    {}
    // The rests of every line so far that starts with the word, in order.
    std::vector<std::string> all(const std::string& word) const
    {
        std::vector<std::string> out;
        const std::string prefix = word + " ";
        const std::string& text = process.output();
        for (size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            if (text.compare(start, prefix.size(), prefix) == 0)
                out.push_back(text.substr(start + prefix.size(), nl - start - prefix.size()));
        return out;
    }
    // Waits (bounded) until the lines starting with the word pass the check.
    bool until(const std::string& word, const std::function<bool(const std::vector<std::string>&)>& ok)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!ok(all(word))) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            process.waitForLine([](const std::string&) { return true; }, left);
        }
        return true;
    }
    // The first line starting with the word (empty: none within the bound).
    std::string first(const std::string& word)
    {
        until(word, [](const std::vector<std::string>& v) { return !v.empty(); });
        const auto v = all(word);
        return v.empty() ? std::string() : v.front();
    }
    // Whether a line "<word> <rest>" came within the bound.
    bool saw(const std::string& word, const std::string& rest)
    {
        return until(word,
                     [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), rest) != v.end(); });
    }
    TestUtil::ChildProcess process;
};

class ThreeProcesses : public ::testing::TestWithParam<bool> {
protected:
    DataNetTest::Fixture f;
};

TEST_P(ThreeProcesses, ViewersPullTheHostsStateAndTheHostGetsTheirReliableDataInOrder)
{
    ASSERT_EQ(access(peerProgram().c_str(), X_OK), 0) << peerProgram();
    if (GetParam()) {
        f.net->setNetwork("2:", 0x0B000001);
        f.net->setNetwork("3:", 0x0C000001);
    }
    const uint16_t port = f.net->port();
    Peer host(port, "1:host", "host");
    const std::string hostId = host.first("JOINED");
    ASSERT_FALSE(hostId.empty()) << host.process.output();
    Peer viewer(port, "2:viewer", "viewer", "20");
    const std::string viewerId = viewer.first("JOINED");
    const std::string want = host.first("STATE");
    ASSERT_FALSE(want.empty()) << host.process.output();
    // Apart, the viewers take the stream from the system proxy; on one network from the host (the
    // late one may take it from the viewer, whom the path finder ranks over the source).
    const std::string proxy = std::to_string(f.net->proxyNode().did);
    EXPECT_TRUE(viewer.saw("SEEDER", GetParam() ? proxy : hostId)) << viewer.process.output();
    EXPECT_EQ(viewer.first("STATE"), want) << viewer.process.output();
    std::vector<std::string> inOrder;
    for (int i = 1; i <= 20; ++i) inOrder.push_back(std::to_string(i) + " input " + std::to_string(i));
    EXPECT_TRUE(host.until("RDATA", [&](const std::vector<std::string>& v) { return v.size() >= inOrder.size(); }));
    EXPECT_EQ(host.all("RDATA"), inOrder) << host.process.output();
    // Nothing is sent after the late node joins: it catches up from the stored state.
    Peer late(port, "3:late", "viewer");
    EXPECT_TRUE(late.until("SEEDER", [&](const std::vector<std::string>& v) {
        return !v.empty() && (GetParam() ? v.back() == proxy : v.back() == hostId || v.back() == viewerId);
    })) << late.process.output();
    EXPECT_EQ(late.first("STATE"), want) << late.process.output();
}

INSTANTIATE_TEST_SUITE_P(Networks, ThreeProcesses, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "ThroughTheProxy" : "SameNetwork";
                         });

} // namespace
