#pragma once
// The fixture of the tests against raw loopback origins: a loop on the test thread, a folder for
// downloads, and one load or download run to its end.
#include "Loaders.h"
#include "Servers.h"

#include "ASIO/EventLoop.h"

#include <gtest/gtest.h>

#include <string>

class ScriptedOriginTest : public ::testing::Test {
protected:
    RefObj::Ptr<TestHTTP::Download> download(TestHTTP::RawOrigin& origin, uint32_t maxRetries = 5)
    {
        auto d = makeRef<TestHTTP::Download>(loop, 256);
        d->maxRetries = maxRetries;
        d->start(origin.url("/f"), target);
        EXPECT_TRUE(TestHTTP::pumpUntil(loop, [&] { return d->finished(); }));
        return d;
    }
    // Runs the loader (set up by the caller or fresh) against the origin until it ends.
    RefObj::Ptr<TestHTTP::Collector> load(TestHTTP::RawOrigin& origin, RefObj::Ptr<TestHTTP::Collector> l = nullptr)
    {
        if (!l) l = makeRef<TestHTTP::Collector>(loop);
        l->setURL(origin.url("/x"));
        l->run();
        EXPECT_TRUE(TestHTTP::pumpUntil(loop, [&] { return l->finalState != 0; }));
        return l;
    }

    ASIO::EventLoop loop{false};
    TestHTTP::TempDir dir;
    std::string target = dir.file("out.bin");
};
