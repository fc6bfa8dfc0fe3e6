// A back end's budget of failed grabs: the composite back end tolerates five in a row and the
// damage back end ten; the next one clears ready.
#include "IQVCapture.h"

#include <gtest/gtest.h>

using namespace QVCapture;

namespace {

struct Backend : IQVCapture {
    Backend() : IQVCapture(kMAG, false) { ready = true; }
    CaptureFrame* grab(SharedItemsList*, SILConfig*) override { return nullptr; }
};

TEST(FailureBudget, TheFailureAfterTheBudgetClearsReady)
{
    for (int32_t budget : {5, 10}) {
        SCOPED_TRACE(budget);
        Backend b;
        int32_t left = budget;
        for (int32_t i = 1; i <= budget; ++i) {
            b.spendFailure(left);
            ASSERT_TRUE(b.ready) << "failure " << i;
        }
        EXPECT_EQ(left, 0);
        b.spendFailure(left);
        EXPECT_FALSE(b.ready);
        EXPECT_EQ(left, 0);
    }
}

} // namespace
