#pragma once
// A started context over the fake core, with helpers to script native records and to name handles
// the way the fake records them.
#include "../Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"

#include <cstring>
#include <memory>
#include <string>

class ContactsFixture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
    }
    void TearDown() override
    {
        ctx.reset();
        FakeFixture::TearDown();
    }

    // A handle as the fake's call record shows it.
    static std::string named(const void* handle) { return fake().describe(handle); }
    // A native text view over a literal.
    static tkd_EString view(const char* text) { return tkd_EString{text, int32_t(std::strlen(text)), 0}; }
    // The text argument as recorded (scratch strings show their content quoted).
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    std::unique_ptr<TKD::UiContext> ctx;
};
