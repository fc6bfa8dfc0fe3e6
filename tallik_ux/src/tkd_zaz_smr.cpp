// Exports of send requests and of the chat operations that send and change messages.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"
#include "ZAZ/UxHandles.h"
#include "ZAZ/UxMessage.h"
#include "ZAZ/UxSend.h"

using TKD::guarded;
using TKD::textOf;
using ZAZ::UxMessage;
using ZAZ::UI::SendMessageRequest;
using ZAZ::UxHandles::chatOf;
using ZAZ::UxHandles::messageOf;

namespace {

SendMessageRequest* smr(tkd_zaz_smr* handle)
{
    return TKD::objectOrNull<SendMessageRequest>(handle);
}

// A request as the UI's: a transaction of attachments.
SendMessageRequest* newRequest()
{
    auto* r = new SendMessageRequest();
    r->attachmentFlag = true;
    return r;
}

} // namespace

tkd_zaz_smr* tkd_zaz_smr_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_smr>(guarded<void*>(__func__, [] { return static_cast<void*>(newRequest()); }));
}

void tkd_zaz_smr_destroy(tkd_zaz_smr* request) noexcept
{
    guarded<void>(__func__, [&] { delete smr(request); });
}

void tkd_zaz_smr_swapText(tkd_zaz_smr* request, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) TKD::swapField(smr(request)->text, text);
    });
}

void tkd_zaz_smr_setAppMeta(tkd_zaz_smr* request, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) smr(request)->appMeta = textOf(text);
    });
}

void tkd_zaz_smr_setQuoted(tkd_zaz_smr* request, tkd_zaz_msg* message, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] {
        if (!request) return;
        if (!message) {
            LOG_PNC("Try quote NULL message");
            return;
        }
        smr(request)->quoted.reset(messageOf(message));
        TKD::swapField(smr(request)->quoteText, text);
    });
}

void tkd_zaz_smr_addAttachment(tkd_zaz_smr* request, tkd_string* path, uint32_t width, uint32_t height,
                               tkd_string* previewPath, uint32_t previewWidth, uint32_t previewHeight) noexcept
{
    guarded<void>(__func__, [&] {
        if (request)
            ZAZ::UxSend::addAttachment(*smr(request), textOf(path), width, height, textOf(previewPath), previewWidth,
                                       previewHeight);
    });
}

void tkd_zaz_smr_addExternalFile(tkd_zaz_smr* request, tkd_string* url, tkd_string* name, uint64_t size, int32_t image,
                                 uint32_t width, uint32_t height) noexcept
{
    guarded<void>(__func__, [&] {
        if (request)
            ZAZ::UxSend::addExternalFile(*smr(request), textOf(url), textOf(name), size, image != 0, width, height);
    });
}

void tkd_zaz_smr_addMention(tkd_zaz_smr* request, uint64_t userId, uint32_t position, uint32_t length) noexcept
{
    guarded<void>(__func__, [&] {
        if (request) ZAZ::UxSend::addMention(*smr(request), userId, position, length);
    });
}

tkd_zaz_msg* tkd_zaz_chat_sendMessageEx(tkd_zaz_chat* chat, tkd_zaz_smr* request) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return chat && request ? chatOf(chat)->sendMessageEx(*smr(request)) : nullptr;
    }));
}

tkd_zaz_msg* tkd_zaz_chat_sendMessage(tkd_zaz_chat* chat, tkd_string* text) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return chat ? chatOf(chat)->sendMessage(textOf(text), nullptr, std::string()) : nullptr;
    }));
}

tkd_zaz_msg* tkd_zaz_chat_forwardMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message, tkd_zaz_chat* sourceChat) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        if (!chat || !message) return nullptr;
        SendMessageRequest request;
        request.attachmentFlag = true;
        ZAZ::UxSend::setForwarded(request, messageOf(message), sourceChat ? chatOf(sourceChat) : nullptr);
        return chatOf(chat)->sendMessageEx(request);
    }));
}

tkd_zaz_msg* tkd_zaz_chat_resendMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return chat && message ? ZAZ::UxSend::resendFailedMessage(*chatOf(chat), *messageOf(message)) : nullptr;
    }));
}

void tkd_zaz_chat_removeFailedMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message) noexcept
{
    guarded<void>(__func__, [&] {
        if (chat && message) chatOf(chat)->messages().removeFailedMessage(messageOf(message));
    });
}

void tkd_zaz_chat_editMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message, tkd_string* text, tkd_zaz_smr* request) noexcept
{
    guarded<void>(__func__, [&] {
        if (!chat || !message) return;
        UxMessage::dropTextPiecesOf(messageOf(message));
        chatOf(chat)->editMessage(messageOf(message), textOf(text),
                                  request ? smr(request)->mentions : ZAZ::UI::MessageMentions());
    });
}

void tkd_zaz_chat_deleteMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message) noexcept
{
    guarded<void>(__func__, [&] {
        if (!chat || !message) return;
        UxMessage::dropTextPiecesOf(messageOf(message));
        chatOf(chat)->deleteMessage(messageOf(message));
    });
}

void tkd_zaz_chat_wipeMessageById(tkd_zaz_chat* chat, uint64_t ts) noexcept
{
    guarded<void>(__func__, [&] {
        if (chat) chatOf(chat)->wipeMessage(ts);
    });
}

void tkd_zaz_chat_setMsgEmoji(tkd_zaz_chat* chat, tkd_zaz_msg* message, uint32_t code) noexcept
{
    guarded<void>(__func__, [&] {
        if (chat && message) chatOf(chat)->setMsgEmoji(messageOf(message), code);
    });
}

void tkd_zaz_chat_setMsgMUD(tkd_zaz_chat* chat, tkd_zaz_msg* message, tkd_string* userData) noexcept
{
    guarded<void>(__func__, [&] {
        if (chat && message) chatOf(chat)->setMsgMUD(messageOf(message)->sentTS, textOf(userData));
    });
}

void tkd_zaz_chat_setVmTranscriptRemoved(tkd_zaz_chat* chat, tkd_zaz_msg* message) noexcept
{
    guarded<void>(__func__, [&] {
        if (chat && message) chatOf(chat)->setMsgMUD(messageOf(message)->sentTS, "{\"vm_transcript\": true}");
    });
}
