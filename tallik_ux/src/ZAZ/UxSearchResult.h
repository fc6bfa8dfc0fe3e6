#pragma once
// ZAZ::UxSearchResult: the messages around a found message for the UI: context messages and page
// ends reach the UI's link; ready once both first context pages ended. Counted; the UI thread.
#include "ZAZ/UI/Chats/ASearchResult.h"
#include "ZAZ/UxSearchLink.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class UxSearchResult : public UI::ASearchResult {
public:
    using ASearchResult::ASearchResult;

    UI::AMessage* createMessage(const UI::MessageInfo& info) override;
    void onNewMessage(UI::AMessage* message) override;
    void onLoaded(bool older, uint32_t count) override;
    void onSearchFailed(bool older, uint32_t code, const std::string& text) override;

    UI::AMessage* found() const noexcept { return m_found; }
    // A load of older or newer messages is pending.
    bool isLoading() const noexcept { return m_older.requested != 0 || m_newer.requested != 0; }
    // True once no context load was pending; stays true.
    bool readyLatch() noexcept;
    // The link reset: no callback reaches the UI afterwards.
    void unlink() noexcept { link = UxSearchLink{}; }

    UxSearchLink link;

private:
    bool m_ready = false;
};

} // namespace ZAZ
