#include "Utils/SignalStack.h"

#include "Log/Logger.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SignalStackTest, ANamedThreadHasItsOwnStackAndAnUnnamedOneNone)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer gives every thread a signal stack of its own";
#endif
#endif
    TestSupport::LogCapture log;
    bool before = true, named = false, again = false;
    std::thread([&] {
        before = Utils::SignalStack::present();
        Log::Logger::setThreadName("named");
        named = Utils::SignalStack::present();
        again = Utils::SignalStack::ensure();
    }).join();
    EXPECT_FALSE(before);
    EXPECT_TRUE(named);
    EXPECT_TRUE(again);
    bool plain = true;
    std::thread([&] { plain = Utils::SignalStack::present(); }).join();
    EXPECT_FALSE(plain) << "each thread has its own";
}

} // namespace
