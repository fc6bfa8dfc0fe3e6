#pragma once
// The call-flow fixture with the window's data folder in a temporary directory, the maps settings
// of a test host, and native file uploads as twins the test completes or fails.
#include "CallFlow/CallFlowFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <map>

namespace CallFlowSupport {

class UploadFixture : public CallFlowFixture {
protected:
    void SetUp() override
    {
        CallFlowFixture::SetUp();
        ASSERT_TRUE(app.isValid());
        appDir = app.path().toStdString();
        TKD_FAKE_ON(tkd_appDir, [this] { return tkd_EString{appDir.data(), int32_t(appDir.size()), 0}; });
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_MAPS_HOST") return "https://maps.test";
            if (name == "TK_MAPS_KEY") return "AIzaTestKey_0123456789abcdefghijklmnopq";
            return std::nullopt;
        });
        TKD_FAKE_ON(tkd_rest_fu_create, [this](void*) -> void* {
            handles.push_back(0);
            return &handles.back();
        });
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return static_cast<int32_t>(links[h].refId); });
        TKD_FAKE_ON(tkd_rest_fu_fileURL, [this](void*) {
            return tkd_EString{fileURL.data(), static_cast<int32_t>(fileURL.size()), 0};
        });
    }
    void* upload() { return handles.empty() ? nullptr : &handles.back(); }
    void complete() { links.at(upload()).onCompleted(static_cast<int32_t>(links.at(upload()).refId)); }
    void fail()
    {
        static const char text[] = "no";
        const tkd_EString view{text, 2, 0};
        links.at(upload()).onFailed(static_cast<int32_t>(links.at(upload()).refId), 3, 500, view, view);
    }
    QStringList tmpFiles() { return QDir(app.path() + "/tmp").entryList(QDir::Files); }

    QTemporaryDir app;
    std::string appDir;
    std::deque<int> handles;
    std::map<void*, tkd_rest_Link> links;
    std::string fileURL = "https://files.test/f/map";
};

} // namespace CallFlowSupport
