#pragma once
// ZAZ::UxSearchRequest: a message search of one chat for the UI: found messages and page ends reach
// the UI's link; found messages are UxMessage objects, each with its UxSearchResult. Counted; the
// UI thread.
#include "ZAZ/UI/Chats/ASearchRequest.h"
#include "ZAZ/UxSearchLink.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {
class AChat;
}

namespace ZAZ {

class UxSearchRequest : public UI::ASearchRequest {
public:
    // First page of a search; context pages of a result, each way.
    static constexpr uint32_t kFirstPage = 20;
    static constexpr uint32_t kContextPage = 100;

    // Over the chat's network client, on its owner's channel.
    explicit UxSearchRequest(UI::AChat& chat);

    UI::AMessage* createMessage(const UI::MessageInfo& info) override;
    UI::ASearchResult* createResult(UI::AMessage* found) override;
    void onFoundMessage(UI::AMessage* message, UI::AMessage* after, bool added) override;
    void onSearchCompleted(uint32_t count) override;
    void onSearchFailed(uint32_t code, const std::string& text) override;

    // A message search for text with a first page.
    void searchText(const std::string& text);
    // Detaches from the network client, once.
    void detach();

    UxSearchLink link;
};

} // namespace ZAZ
