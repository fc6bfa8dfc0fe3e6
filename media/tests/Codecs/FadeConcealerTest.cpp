#include "Media/Codecs/FadeConcealer.h"

#include "TestTone.h"

#include <gtest/gtest.h>

#include <cmath>

using Media::Codecs::FadeConcealer;

namespace {

double rms(const int16_t* pcm, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(n));
}

} // namespace

// After a loss the first good packet starts at the level the concealment had reached and rises to
// its own: no window of it is quieter than the concealment's end.
TEST(FadeConcealer, TheReturnAfterALossCrossFadesWithoutADip)
{
    constexpr int kRate = 16000;
    constexpr size_t kPacket = 320; // 20 ms
    for (size_t lostPackets : {1u, 2u}) {
        FadeConcealer concealer(kPacket / 2);
        std::vector<int16_t> out;
        size_t at = 0;
        for (int i = 0; i < 5; ++i, at += kPacket) {
            const size_t from = out.size();
            const auto pcm = MediaTest::tone(1000, kRate, kPacket, 8000, at);
            out.insert(out.end(), pcm.begin(), pcm.end());
            concealer.Good(out, from);
        }
        concealer.Conceal(lostPackets * kPacket, out);
        at += lostPackets * kPacket;
        const double concealedEnd = rms(out.data() + out.size() - 40, 40);
        const size_t from = out.size();
        const auto pcm = MediaTest::tone(1000, kRate, kPacket, 8000, at);
        out.insert(out.end(), pcm.begin(), pcm.end());
        concealer.Good(out, from);
        for (size_t window = 0; window < 4; ++window) // 2.5 ms windows over the first 10 ms
            EXPECT_GE(rms(out.data() + from + window * 40, 40), 0.95 * concealedEnd)
                << lostPackets << " lost, window " << window;
        EXPECT_NEAR(rms(out.data() + from + 160, 160), 8000 / std::sqrt(2.0), 200.0) << lostPackets;
    }
}
