#pragma once
// MediaTest::SimClock: the streams' clock on simulated time; a test moves now by hand.
#include "Media/Streams/Clock.h"

#include <cstdint>

namespace MediaTest {

class SimClock final : public Media::Streams::Clock {
public:
    int64_t NowMs() const override { return now; }
    int64_t now = 1700000000000;
};

} // namespace MediaTest
