#pragma once
// A secondary window's host for the shell's window tests: it logs the native show and hide its
// bridge runs, and its channel reaches no other window. uiRequests() holds the show-hide requests a
// window's UI heard through onUiRequest, as "code requestId senderId payload".
#include "BridgedWindow.h"
#include "TextureRegistrar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WindowSupport {

struct NoWindows : WinChannel::Windows {
    bool hideWindow(uint32_t) override { return false; }
    bool closeWindow(uint32_t) override { return false; }
    void createWindow(const std::string&, const std::string&) override {}
};

struct ShowHideHost : BridgedWindow {
    std::vector<std::string> log;
    NoWindows windows;
    bool isMainWindow() const override { return false; }
    WinChannel::Ptr openChannel(uint32_t windowId) override
    {
        return WinChannel::Ptr::adopt(new WinChannel(windowId, windows));
    }
    void Show() override { log.push_back("show"); }
    void Hide() override { log.push_back("hide"); }
    void MoveBy(int, int) override {}
    std::shared_ptr<TextureRegistrar> textures() const override { return nullptr; }
    void bridgeDetached(bool) override {}
};

inline std::vector<std::string>& uiRequests()
{
    static std::vector<std::string> requests;
    return requests;
}

inline void onUiRequest(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload, int32_t length)
{
    uiRequests().push_back(std::to_string(code) + " " + std::to_string(requestId) + " " + std::to_string(senderId) +
                           " " + std::string(payload, static_cast<size_t>(length)));
}

} // namespace WindowSupport
