#pragma once
// The SBC stand-in with devservice's web API and a conference bridge, its answers placing calls in
// the bridge, for tests of calls through both.
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "../SbcIntegration/SbcDial.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>

class SbcBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
        DevService::Sbc::Settings settings;
        settings.bridge = &bridge;
        sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    }

    static uint32_t sidOf(voiptest::RecordingClient& c)
    {
        auto info = c.session()->sbcInfo();
        std::lock_guard<std::mutex> g(info->lock);
        return info->sid;
    }

    TestSupport::TempDir dir{"tk-sbc-bridge"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Sbc::Server> sbc;
};
