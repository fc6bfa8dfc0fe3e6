#pragma once
// A context on a manual clock over the fake core, fake meetings, the managers' link records as
// the models hand them over, and hooks that record what the session side is told.
#include "Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKDFake/MeetingsFake.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MeetingsFixture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        world = std::make_unique<TKDFake::Meetings::MeetingWorld>();
        TKD_FAKE_ON(tkd_zaz_mm_setLink, [this](void* h, const tkd_zaz_mm_Link* l) { links[h] = *l; });
        TKD_FAKE_ON(tkd_appTime, [this] { return clock ? clock->now() : 0; });
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        clock = scheduler.get();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(scheduler));
        ctx->start();
        auto& hooks = ctx->single<TKD::Zaz::ZazMeetingsHooks>();
        hooks.onNewMeetingAlert = [this](uint64_t p) { told.push_back("alert " + std::to_string(p)); };
        hooks.onMeetingAlertRemoved = [this](uint64_t p) { told.push_back("alert removed " + std::to_string(p)); };
        hooks.onNewPhoneHistoryAlert = [this](uint64_t p) { told.push_back("ph alert " + std::to_string(p)); };
        hooks.onPhoneHistoryAlertRemoved = [this](uint64_t p) {
            told.push_back("ph alert removed " + std::to_string(p));
        };
    }
    void TearDown() override
    {
        ctx.reset();
        world.reset();
        FakeFixture::TearDown();
    }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    std::unique_ptr<TKDFake::Meetings::MeetingWorld> world;
    TKD::ManualScheduler* clock = nullptr;
    std::unique_ptr<TKD::UiContext> ctx;
    std::map<void*, tkd_zaz_mm_Link> links;
    std::vector<std::string> told;
};
