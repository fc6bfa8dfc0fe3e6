#pragma once
// ZAZ::UI::AppMetaMgr: a message's app meta, the JSON text that holds link previews ("urls") or the
// description of a voicemail: its reader, the previews' writer and the edits that replace or drop
// the previews while keeping the other members. App meta comes from other users: nothing here
// throws; unreadable texts are logged and read as empty or left unchanged. A plain value; any
// thread.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AppMetaMgr {
public:
    enum Kind : int32_t { Nothing = 0, LinkPreviews = 1, Voicemail = 2 };
    enum TranscriptStatus : uint32_t {
        TranscriptUnknown = 0,
        TranscriptPending = 1,
        TranscriptReady = 2,
        TranscriptFailed = 3
    };

    struct LinkPreview {
        std::string url;
        std::string title;
        std::string description;
        std::string img;
        bool operator==(const LinkPreview&) const = default;
    };

    struct VoicemailInfo {
        std::string id;
        std::string url;
        uint32_t duration = 0;
        uint32_t transcriptStatus = TranscriptUnknown;
        std::string transcriptUrl;
    };

    AppMetaMgr() = default;
    ~AppMetaMgr();
    AppMetaMgr(const AppMetaMgr&) = delete;
    AppMetaMgr& operator=(const AppMetaMgr&) = delete;

    // Reads text: the previews of "urls", a voicemail when "type" is "voicemail". An empty or
    // unreadable text leaves kind 0 and no previews.
    void parse(Utils::StrSlice text);

    // {"urls":[{"url","title","description","img"},...]} without white space; empty for none.
    static std::string toJSON(const std::vector<LinkPreview>& previews);
    // text's "urls" replaced by those of update (removed when update has none); text becomes empty
    // when nothing is left. An unreadable text of either leaves text unchanged.
    static void mergeUrls(std::string& text, Utils::StrSlice update);
    // text without "urls" ({} when nothing is left); an unreadable text stays unchanged.
    static void removeUrls(std::string& text);

    int32_t kind = Nothing;
    std::vector<LinkPreview> previews;
    std::unique_ptr<VoicemailInfo> voicemail; // only with kind 2
};

} // namespace ZAZ::UI
