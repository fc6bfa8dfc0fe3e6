// The three shared body-less packets are made by the singleton registry at rank 5, before the
// singletons ranked from 6 on (the client's console plug-in at 10), and the accessors hand them
// out; before the registry runs and after its shutdown they answer with packets of the same kinds.
#include "DP/Packets/StaticPacket.h"

#include "DP/Packets/SharedPacket.h"
#include "DP/Packets/Types.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

namespace {

using namespace DP::Packets;

struct Kind {
    StaticPacket* (*accessor)();
    uint32_t type;
    uint32_t flags;
};

const Kind kKinds[] = {
    {&StaticPacket::keepAlive, Type::KeepAlive, 0},
    {&StaticPacket::ready, Type::Ready, 0},
    {&StaticPacket::bye, Type::Bye, Utils::IBuffer::BUF_CLOSE_AFTER_SEND},
};

void expectKinds()
{
    for (const Kind& k : kKinds) {
        StaticPacket* p = k.accessor();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type(), k.type);
        EXPECT_EQ(p->size(), 8u);
        EXPECT_EQ(p->sendFlags, k.flags);
    }
}

TEST(StaticPacketRegistration, MadeWithTheSingletonsAtRank5)
{
    ASSERT_EQ(KeepAlive::instance, nullptr) << "nothing before the singletons are made";
    ASSERT_EQ(Ready::instance, nullptr);
    ASSERT_EQ(Bye::instance, nullptr);
    expectKinds();

    bool anyBy4 = true, allBy6 = false;
    Utils::SOM::addFunctionHandler([&] { anyBy4 = KeepAlive::instance || Ready::instance || Bye::instance; }, 4);
    Utils::SOM::addFunctionHandler([&] { allBy6 = KeepAlive::instance && Ready::instance && Bye::instance; }, 6);
    Utils::SOM::instance().createAll();
    EXPECT_FALSE(anyBy4);
    EXPECT_TRUE(allBy6);
    EXPECT_EQ(StaticPacket::keepAlive(), KeepAlive::instance);
    EXPECT_EQ(StaticPacket::ready(), Ready::instance);
    EXPECT_EQ(StaticPacket::bye(), Bye::instance);
    expectKinds();

    Utils::SOM::instance().destroyAll();
    EXPECT_EQ(KeepAlive::instance, nullptr);
    EXPECT_EQ(Ready::instance, nullptr);
    EXPECT_EQ(Bye::instance, nullptr);
    expectKinds();
}

} // namespace
