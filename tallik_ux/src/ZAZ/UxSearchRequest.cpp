/*
 * Runs a message search over one chat and forwards its events to the UI link. Each found message
 * can get a UxSearchResult, which at once starts loading the messages around it in both
 * directions. Completion and failure raise the same argument-free state callback, so the UI has to
 * read the outcome from the request itself.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxSearchRequest.h"

#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UxMessage.h"
#include "ZAZ/UxSearchResult.h"

namespace ZAZ {

namespace {

uint32_t channelOf(const UI::AChat& chat)
{
    const UI::APersona* owner = chat.owner();
    // Channel 0 stands both for a chat without an owner and for an owner without a channel.
    return owner && owner->hasChannel() ? static_cast<uint32_t>(owner->channel()) : 0;
}

} // namespace

UxSearchRequest::UxSearchRequest(UI::AChat& chat)
    : ASearchRequest(chat.netClient(), chat.chatId().chatId, channelOf(chat))
{}

UI::AMessage* UxSearchRequest::createMessage(const UI::MessageInfo& info)
{
    return new UxMessage(info);
}

UI::ASearchResult* UxSearchRequest::createResult(UI::AMessage* found)
{
    auto* result = new UxSearchResult(m_netClient.get(), m_chat, *found);
    // The channel goes in before the two loads, so that both page requests are made with it
    // already set.
    result->setChannel(m_channel);
    // Both loads start before the result is returned, and so before the UI can set the result's
    // own link.
    result->loadMoreNewer(kContextPage);
    result->loadMoreOlder(kContextPage);
    return result;
}

void UxSearchRequest::onFoundMessage(UI::AMessage* message, UI::AMessage*, bool)
{
    link.call(&UxSearchCallbacks::onNewMessage, TKD::handleOf<tkd_zaz_msg>(message));
}

void UxSearchRequest::onSearchCompleted(uint32_t)
{
    link.call(&UxSearchCallbacks::onStateChanged);
}

void UxSearchRequest::onSearchFailed(uint32_t code, const std::string& text)
{
    // The base handles the failure first, so the UI's callback runs after it and not in the
    // middle.
    ASearchRequest::onSearchFailed(code, text);
    link.call(&UxSearchCallbacks::onStateChanged);
}

void UxSearchRequest::searchText(const std::string& text)
{
    search(text, Message, kFirstPage, std::string());
}

void UxSearchRequest::detach()
{
    close();
}

} // namespace ZAZ
