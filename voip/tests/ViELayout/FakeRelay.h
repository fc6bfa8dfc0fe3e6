/*
 * Lets a test drive the relay logic without real sessions: put and drop edit a map, getSessions
 * hands it to the base class, and the overridden callbacks log what comes back. Editing the map
 * notifies nothing by itself, so a test must also trigger the relay.
 */
#pragma once
// A presenters relay over a session map the test fills, recording what it reports.
#include "SessionController.h"
#include "ViE/PresentersRelay.h"
#include "ViE/PresentersRelayLayout.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace ViELayoutTest {

using Info = qv::SessionController::SessionInfo;

inline Info session(uint32_t id, bool video = false, int32_t rank = 0, int32_t spoken = 0)
{
    Info s;
    s.id = id;
    s.speakerRank = rank;
    s.levelSum = spoken;
    if (video) s.media[4] = true;
    return s;
}

class FakeRelay : public qv::ViE::PresentersRelay {
public:
    Sessions controller;
    std::vector<qv::ViE::PresentersChain> chains;
    std::vector<uint64_t> sizes;
    int rewindEnds = 0;
    bool self = false;

    // Replaces the whole record when the id is already present, so fields set earlier do not carry
    // over.
    void put(const Info& s) { controller[s.id] = s; }
    void put(std::initializer_list<Info> list)
    {
        for (const auto& s : list) put(s);
    }
    void drop(uint32_t id) { controller.erase(id); }

    void onSessionsUpdate(uint32_t) override {}
    Sessions getSessions() override { return controller; }
    void onChainChanged(uint32_t, const qv::ViE::PresentersChain& chain) override { chains.push_back(chain); }
    void onStackSizeChanged(uint32_t, uint64_t size) override { sizes.push_back(size); }
    void onRewindingEnded() override { ++rewindEnds; }
    bool showsSelf() const override { return self; }

    // Needs at least one reported chain, since back() on an empty vector is undefined. The next
    // report may invalidate the reference.
    const std::vector<uint32_t>& items() const { return chains.back().items; }
    std::vector<uint32_t> stackItems() const
    {
        // Held in a local so both iterators come from the same object.
        auto l = stack().items();
        return {l.begin(), l.end()};
    }
};

// n ids counting from first, then zeros up to total.
inline std::vector<uint32_t> ids(uint32_t first, uint32_t n, size_t total = 0)
{
    // ids(5, 2, 4) gives 5, 6, 0, 0; a total below n does not truncate.
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n; ++i) out.push_back(first + i);
    while (out.size() < total) out.push_back(0);
    return out;
}

} // namespace ViELayoutTest
