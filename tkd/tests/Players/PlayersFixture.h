#pragma once
// A context on a manual clock over the fake core with the native players scripted.
#include "Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/PlayersFake.h"

#include <memory>
#include <string>
#include <vector>

class PlayersFixture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        natives = std::make_unique<TKDFake::Players::NativePlayers>();
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        clock = scheduler.get();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(scheduler));
        ctx->start();
    }
    void TearDown() override
    {
        ctx.reset();
        natives.reset();
        FakeFixture::TearDown();
    }

    size_t calls(const std::string& name) const { return fake().count(name); }
    std::vector<std::string> debugLines() const { return fake().logTexts("debug"); }

    std::unique_ptr<TKDFake::Players::NativePlayers> natives;
    TKD::ManualScheduler* clock = nullptr;
    std::unique_ptr<TKD::UiContext> ctx;
};
