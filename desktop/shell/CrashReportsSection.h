#pragma once
// CrashReportsSection: the configuration's "crash_reports" section. "upload" is the user's answer
// to sending crash reports: "ask" (no answer yet: reports wait and the next start asks), "send"
// or "off" (no crash reporter at all). Anything else reads as "ask".
#include "TKE/ConfigSection.h"

#include <string>

class CrashReportsSection : public TKE::ConfigSection {
public:
    static constexpr const char* kName = "crash_reports";
    enum class Upload { Ask, Send, Off };

    CrashReportsSection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(TKE::ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    static Upload parse(const std::string& text);
    static const char* text(Upload upload);

    Upload upload = Upload::Ask;
};
