/*
 * Checks how deployment variables, read through a lookup callback, reach the program's settings.
 * Each test hands `applyDeploymentEnv` or `trustExtraCaFile` a lambda in place of the process
 * environment, then looks at the `TKE::Settings` and `CrashSettings` that were filled in. The
 * service origins take another path: they end up in static state of `ASIO::HTTPPeerPolicy`, so the
 * test that sets them has to clear them.
 */
#include "DeploymentEnv.h"

#include "ASIO/HTTPPeerPolicy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(DeploymentEnv, SetVariablesReplaceTheBuildsValuesAndUnsetOnesKeepThem)
{
    const std::map<std::string, std::string> env{{"TK_WEB_HOST", "127.0.0.1:9443"},
                                                 {"TK_TRACKER_URL", "https://127.0.0.1:9444"},
                                                 {"TK_CRASH_URL", "https://127.0.0.1:6098"},
                                                 {"TK_CRASH_TOKEN", "t0k"},
                                                 {"TK_TRACKER_KEY", ""}};
    // Null means "not set" and keeps the build's value. A variable that is present but empty gives
    // a non-null pointer, so it still replaces the value: `trackerKey` goes from "build-key" to
    // "".
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    TKE::Settings s;
    s.apiClientId = "build-id";
    s.trackerKey = "build-key";
    CrashSettings crash;
    applyDeploymentEnv(lookup, s, crash);
    EXPECT_EQ(s.webHost, "127.0.0.1:9443");
    EXPECT_EQ(s.trackerURL, "https://127.0.0.1:9444");
    EXPECT_EQ(s.apiClientId, "build-id");
    EXPECT_EQ(s.trackerKey, ""); // set to empty: the reporter is off
    EXPECT_EQ(crash.url, "https://127.0.0.1:6098");
    EXPECT_EQ(crash.token, "t0k");
}

// The update check asks the web host it is given, unless its own endpoint is given as well.
TEST(DeploymentEnv, TheUpdateEndpointFollowsTheWebHost)
{
    // The settings start with an explicit `configURL` of the build. A web host from the
    // environment overrides even that, a `TK_CONFIG_URL` wins over both, and with neither set the
    // build's address stays.
    const struct {
        std::map<std::string, std::string> env;
        const char* endpoint;
    } cases[] = {
        {{{"TK_WEB_HOST", "127.0.0.1:9443"}}, "https://127.0.0.1:9443/config"},
        {{{"TK_WEB_HOST", "127.0.0.1:9443"}, {"TK_CONFIG_URL", "https://cfg.test/config"}}, "https://cfg.test/config"},
        {{}, "https://build.test:8443/config"},
    };
    for (const auto& c : cases) {
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        TKE::Settings s;
        s.webHost = "build.test:8443";
        s.configURL = "https://build.test:8443/config";
        CrashSettings crash;
        applyDeploymentEnv(lookup, s, crash);
        EXPECT_EQ(s.configEndpoint(), c.endpoint) << c.endpoint;
    }
    TKE::Settings derived;
    derived.webHost = "h.test:9000";
    EXPECT_EQ(derived.configEndpoint(), "https://h.test:9000/config");
}

TEST(DeploymentEnv, AnExtraCaFileThatDoesNotLoadIsReported)
{
    // A named file that cannot be loaded is a failure, while no name at all counts as success.
    auto missing = [](const char* name) -> const char* {
        return std::string(name) == "TK_EXTRA_CA_FILE" ? "/nonexistent/ca.pem" : nullptr;
    };
    EXPECT_FALSE(trustExtraCaFile(missing));
    EXPECT_TRUE(trustExtraCaFile([](const char*) -> const char* { return nullptr; }));
}

// The set-up's other service origins reach the peer policy as the service's own, each exactly.
TEST(DeploymentEnv, TheServiceOriginsAreTrustedByThePeerPolicy)
{
    // Stray blanks must give no empty entries, and the path "/x" is cut off, which leaves two bare
    // origins.
    auto lookup = [](const char* name) -> const char* {
        return std::string(name) == "TK_SERVICE_ORIGINS" ? " https://127.0.0.1:9443  https://127.0.0.1:9445/x " : nullptr;
    };
    TKE::Settings s;
    CrashSettings crash;
    applyDeploymentEnv(lookup, s, crash);
    EXPECT_EQ(ASIO::HTTPPeerPolicy::serviceOrigins(),
              (std::vector<std::string>{"https://127.0.0.1:9443", "https://127.0.0.1:9445"}));
    // The origins outlive this test's objects, so they are emptied for the tests that follow.
    ASIO::HTTPPeerPolicy::setServiceOrigins({});
}
