// The real program under Xvfb: what a person sees from the first start.
#include "AppRun.h"

#include <gtest/gtest.h>

namespace {

TEST(SignInRun, AFreshHomeStartsOnTheSignInScreen)
{
    SignInRun::AppRun run;
    ASSERT_FALSE(run.display.empty()) << "Xvfb gave no display";
    run.start();
    const auto signIn = run.waitFor("signIn");
    ASSERT_TRUE(signIn) << run.log();
    EXPECT_GT(signIn->w, 0);
    EXPECT_GT(signIn->h, 0);
    run.grab("e2e-01-sign-in");
}

} // namespace
