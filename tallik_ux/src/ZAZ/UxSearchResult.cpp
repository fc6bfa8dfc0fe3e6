/*
 * Forwards the context messages and page ends around a found message to the UI link, and answers
 * whether the first context is complete. Page ends and failures share one callback that does not
 * say which direction ended.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxSearchResult.h"

#include "ZAZ/UxMessage.h"

namespace ZAZ {

UI::AMessage* UxSearchResult::createMessage(const UI::MessageInfo& info)
{
    return new UxMessage(info);
}

void UxSearchResult::onNewMessage(UI::AMessage* message)
{
    link.call(&UxSearchCallbacks::onNewMessage, TKD::handleOf<tkd_zaz_msg>(message));
}

void UxSearchResult::onLoaded(bool, uint32_t)
{
    link.call(&UxSearchCallbacks::onStateChanged);
}

void UxSearchResult::onSearchFailed(bool older, uint32_t code, const std::string& text)
{
    ASearchResult::onSearchFailed(older, code, text);
    link.call(&UxSearchCallbacks::onStateChanged);
}

bool UxSearchResult::readyLatch() noexcept
{
    if (m_ready) return true;
    // The latch moves only when asked: if nobody calls while both directions are idle, a later
    // page that is pending still gives false. With 100 older messages requested and 0 newer, the
    // answer is false too.
    if (isLoading()) return false;
    m_ready = true;
    return true;
}

} // namespace ZAZ
