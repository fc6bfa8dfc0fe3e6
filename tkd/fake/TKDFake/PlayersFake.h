#pragma once
// TKDFake::Players: the native downloader, audio player and voicemail player scripted over the
// fake core from plain records: the downloader's link, status and file, the audio player's info,
// the voicemail player's info, levels and transcript. Header only; one test thread.
#include "TKDFake/Core.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKDFake::Players {

inline tkd_EString view(const std::string& s)
{
    return {s.data(), int32_t(s.size()), 0};
}

struct NativePlayers {
    NativePlayers()
    {
        TKD_FAKE_ON(tkd_dnl_create, [this](void*) -> void* { return &downloaders[made++ % 8]; });
        TKD_FAKE_ON(tkd_dnl_setLink, [this](void*, const tkd_dnl_Link* l) { link = *l; });
        TKD_FAKE_ON(tkd_dnl_status, [this](void*) { return download; });
        TKD_FAKE_ON(tkd_dnl_dstPath, [this](void*) { return view(path); });
        TKD_FAKE_ON(tkd_ap_create, [this](void*) -> void* { return &audio; });
        TKD_FAKE_ON(tkd_ap_info, [this](void*) { return apInfo; });
        TKD_FAKE_ON(tkd_vmp_request, [this](uint64_t) -> void* { return &voicemail; });
        TKD_FAKE_ON(tkd_vmp_info, [this](void*) {
            tkd_vmp_Info out = vmInfo;
            out.levels = levels.empty() ? nullptr : levels.data();
            out.levelsCount = uint32_t(levels.size());
            return out;
        });
        TKD_FAKE_ON(tkd_vmp_getTranscript, [this](void*) { return view(transcript); });
    }
    NativePlayers(const NativePlayers&) = delete;
    NativePlayers& operator=(const NativePlayers&) = delete;

    // The last downloader made reports a new status.
    void downloadReports(uint32_t state, int64_t received = 0, int64_t expected = 0)
    {
        download = {expected, received, state, 0};
        if (link.onChanged) link.onChanged(int32_t(link.index));
    }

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

} // namespace TKDFake::Players
