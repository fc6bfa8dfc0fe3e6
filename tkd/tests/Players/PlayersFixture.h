#pragma once
// A context on a manual clock over the fake core, with a scripted native downloader (its link,
// status and file) and native audio and voicemail players answering from plain records.
#include "Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/MeetingsFake.h"

#include <memory>
#include <string>
#include <vector>

class PlayersFixture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        TKD_FAKE_ON(tkd_dnl_create, [this](void*) -> void* { return &downloaders[made++ % 8]; });
        TKD_FAKE_ON(tkd_dnl_setLink, [this](void*, const tkd_dnl_Link* l) { link = *l; });
        TKD_FAKE_ON(tkd_dnl_status, [this](void*) { return download; });
        TKD_FAKE_ON(tkd_dnl_dstPath, [this](void*) { return TKDFake::Meetings::view(path); });
        TKD_FAKE_ON(tkd_ap_create, [this](void*) -> void* { return &audio; });
        TKD_FAKE_ON(tkd_ap_info, [this](void*) { return apInfo; });
        TKD_FAKE_ON(tkd_vmp_request, [this](uint64_t) -> void* { return &voicemail; });
        TKD_FAKE_ON(tkd_vmp_info, [this](void*) {
            tkd_vmp_Info out = vmInfo;
            out.levels = levels.empty() ? nullptr : levels.data();
            out.levelsCount = uint32_t(levels.size());
            return out;
        });
        TKD_FAKE_ON(tkd_vmp_getTranscript, [this](void*) { return TKDFake::Meetings::view(transcript); });
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        clock = scheduler.get();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(scheduler));
        ctx->start();
    }
    void TearDown() override
    {
        ctx.reset();
        FakeFixture::TearDown();
    }

    // The native downloader reports a new status.
    void downloadReports(uint32_t state, int64_t received = 0, int64_t expected = 0)
    {
        download = {expected, received, state, 0};
        link.onChanged(int32_t(link.index));
    }
    size_t calls(const std::string& name) const { return fake().count(name); }
    std::vector<std::string> debugLines() const { return fake().logTexts("debug"); }

    TKD::ManualScheduler* clock = nullptr;
    std::unique_ptr<TKD::UiContext> ctx;
    int downloaders[8] = {};
    int made = 0;
    tkd_dnl_Link link{};
    tkd_dnl_Status download{};
    std::string path = "/tmp/dl/prompt.mp3";
    int audio = 0;
    tkd_ap_Info apInfo{};
    int voicemail = 0;
    tkd_vmp_Info vmInfo{};
    std::vector<int32_t> levels;
    std::string transcript;
};
