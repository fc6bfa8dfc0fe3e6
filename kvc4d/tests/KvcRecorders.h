#pragma once
// Storage transfers that record their notifications, for the kvc4d tests.
#include "KVC4D/SCDownloader.h"
#include "KVC4D/SCUploader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KvcTest {

struct ErrorSeen {
    uint32_t kind;
    int32_t code;
    std::string text;
};

// The notifications of one transfer, in order; each state change is "previous>new".
struct Seen {
    std::vector<ErrorSeen> errors;
    std::vector<std::string> states;
    std::vector<uint64_t> progress;
    bool errorBeforeFailed = true;
};

template <class Base>
class Recorder : public Base {
public:
    using Base::Base;
    using Base::onStateChanged;
    bool finished() const { return this->transferState == KVC4D::Done || this->transferState == KVC4D::Failed; }
    void onStateChanged(uint32_t previous) override
    {
        if (this->transferState == KVC4D::Failed && seen.errors.empty()) seen.errorBeforeFailed = false;
        seen.states.push_back(std::to_string(previous) + ">" + std::to_string(this->transferState));
    }
    void onProgress(uint64_t bytes) override { seen.progress.push_back(bytes); }

    Seen seen;
};

class Downloader : public Recorder<KVC4D::SCDownloader> {
public:
    using Recorder::Recorder;
    void onDownloadError(uint32_t kind, int32_t code, const std::string& text) override
    {
        seen.errors.push_back({kind, code, text});
    }
};

class Uploader : public Recorder<KVC4D::SCUploader> {
public:
    using Recorder::Recorder;
    void onUploadError(uint32_t kind, int32_t code, const std::string& text) override
    {
        seen.errors.push_back({kind, code, text});
    }
};

} // namespace KvcTest
