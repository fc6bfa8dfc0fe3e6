/*
 * Checks the tile values that layouts are built from: the stamps that order tiles by age, the hold
 * time a candidate must pass before it qualifies, and the empty flag of a published chain.
 */
#include "ViE/LayoutTile.h"

#include "SessionController.h"
#include "ViE/PresentersChain.h"

#include <gtest/gtest.h>

using namespace qv::ViE;

TEST(LayoutTile, StampsCountUpAndAnEmptyTileIsOldest)
{
    qv::SessionController::SessionInfo s;
    s.id = 7;
    const LayoutTile a = LayoutTile::fromSession(s);
    const LayoutTile b = LayoutTile::fromSession(s);
    // Compares the two stamps with each other, since an absolute value would depend on how many
    // tiles were made earlier in the process.
    EXPECT_EQ(b.stamp(), a.stamp() + 1);
    EXPECT_EQ(LayoutTile::empty().stamp(), 0u);
    EXPECT_TRUE(LayoutTile::isEmpty(LayoutTile::empty()));
    EXPECT_EQ(LayoutTile::empty().session.role, 2);
    EXPECT_EQ(LayoutTile::emptyCandidate().value, (uint64_t(1) << 63) - 2);
}

TEST(LayoutTile, ACandidateQualifiesWithVideoOrAfterFiveSeconds)
{
    qv::SessionController::SessionInfo quiet;
    quiet.id = 3;
    qv::SessionController::SessionInfo shown = quiet;
    shown.media[4] = true;
    const struct {
        const char* name;
        qv::SessionController::SessionInfo first;
        int64_t laterUs;
        bool expect;
    } rows[] = {
        {"video at once", shown, 0, true},
        {"no video, 4.9 s", quiet, 4900000, false},
        {"no video, 5 s", quiet, 5000000, true},
        {"nobody", qv::SessionController::SessionInfo{}, 9000000, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        LayoutTile c = LayoutTile::emptyCandidate();
        const int64_t t0 = 1000000000;
        // The first call starts the hold at t0 and its result is ignored; the second, laterUs
        // microseconds on, is the one checked. Without video 4900000 is too early and 5000000 is
        // enough, so the limit itself counts.
        LayoutTile::takeCandidate(c, r.first, t0);
        EXPECT_EQ(LayoutTile::takeCandidate(c, r.first, t0 + r.laterUs), r.expect);
    }
    // Another session restarts the hold time.
    LayoutTile c = LayoutTile::emptyCandidate();
    LayoutTile::takeCandidate(c, quiet, 0);
    qv::SessionController::SessionInfo other = quiet;
    other.id = 4;
    // Six seconds have passed since session 3 was taken but none since session 4 was, so session 4
    // does not qualify yet.
    EXPECT_FALSE(LayoutTile::takeCandidate(c, other, 6000000));
}

TEST(PresentersChain, AppendClearsEmptyOnAnId)
{
    PresentersChain c;
    EXPECT_TRUE(c.empty);
    // Zero ids are stored as blank tiles and keep their positions, but they leave the flag alone.
    c.append(0);
    c.append(0);
    EXPECT_TRUE(c.empty);
    c.append(7);
    EXPECT_FALSE(c.empty);
    EXPECT_EQ(c.items, (std::vector<uint32_t>{0, 0, 7}));
}
