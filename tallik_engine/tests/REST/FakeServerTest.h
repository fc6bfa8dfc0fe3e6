#pragma once
// A fixture base for REST tests against FakeWebServer: the environment (made by the fixture's
// SetUp) and the server serve() starts; both go away in TearDown, the server first.
#include "RestTestUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace RestTest {

struct FakeServerTest : ::testing::Test {
    void TearDown() override
    {
        server.reset();
        env.reset();
    }
    // Starts the server with h and points the API base URL at it.
    void serve(FakeWebServer::Handler h)
    {
        server.emplace(std::move(h));
        TKE::REST::Environment::get().apiBaseURL = server->baseURL();
    }

    std::optional<Env> env;
    std::optional<FakeWebServer> server;
};

} // namespace RestTest
