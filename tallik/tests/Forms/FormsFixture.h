#pragma once
// The kit's window (800 x 600 root with the overlay) with native file uploads as twins: each
// create gives a handle, the link is kept, the test sets the progress and ends an upload.
#include "Kit/KitFixture.h"

#include <deque>
#include <map>
#include <string>

class FormsFixture : public Kit::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        TKD_FAKE_ON(tkd_rest_fu_create, [this](void*) -> void* {
            handles.push_back(0);
            return &handles.back();
        });
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return static_cast<int32_t>(links[h].refId); });
        TKD_FAKE_ON(tkd_rest_fu_progress, [this](void*) { return progress; });
        TKD_FAKE_ON(tkd_rest_fu_fileURL, [this](void*) {
            return tkd_EString{fileURL.data(), static_cast<int32_t>(fileURL.size()), 0};
        });
    }

    void* upload() { return handles.empty() ? nullptr : &handles.back(); }
    void complete() { links.at(upload()).onCompleted(static_cast<int32_t>(links.at(upload()).refId)); }
    void fail(int32_t type, int32_t code)
    {
        static const char text[] = "no";
        const tkd_EString view{text, 2, 0};
        links.at(upload()).onFailed(static_cast<int32_t>(links.at(upload()).refId), type, code, view, view);
    }
    size_t calls(const std::string& name) const { return TKDFake::Core::instance().count(name); }
    // Deletes what waits for deletion (hidden routes, removed items).
    void settle()
    {
        turn();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::deque<int> handles;
    std::map<void*, tkd_rest_Link> links;
    uint32_t progress = 0; // thousandths
    std::string fileURL = "https://files.test/f/1";
};
