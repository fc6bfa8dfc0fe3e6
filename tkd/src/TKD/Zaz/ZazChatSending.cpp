// ZazChat's prepared sends and edits over native send-message requests.
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

namespace TKD::Zaz {

namespace {

void addMentions(UiContext& ctx, tkd_zaz_smr* request, const std::vector<Mention>& mentions)
{
    for (const Mention& m : mentions) ctx.zaz.smr_addMention(request, m.uid, m.start, m.length);
}

} // namespace

// While one task prepares, any further one is logged and dropped, even if it is ready.
void ZazChat::sendMessageEx(const std::shared_ptr<ZazSendMsgTask>& task)
{
    if (!task) return;
    if (m_sendTask) {
        m_ctx.log.panic(QString("Failed send message to chat 0x%1, chat already have send task")
                            .arg(reinterpret_cast<quintptr>(m_handle), 0, 16));
        return;
    }
    if (task->isReady2Send()) {
        _applySendTask(*task);
        return;
    }
    // Stored before prepare starts, so a callback run from inside prepare already finds it. The
    // callback holds the chat weakly and does nothing once the chat is gone.
    m_sendTask = task;
    std::weak_ptr<ZazChat> weak = weak_from_this();
    task->prepare([weak] {
        auto chat = weak.lock();
        if (!chat) return;
        // The slot is emptied before the send, so a listener can start the next task from
        // onSendTaskExecuted without being refused.
        std::shared_ptr<ZazSendMsgTask> pending = std::move(chat->m_sendTask);
        chat->m_sendTask = nullptr;
        if (!pending) return;
        chat->_applySendTask(*pending);
        chat->tell([](ZazChatListenerMixin& l) { l.onSendTaskExecuted(); });
    });
}

// Over the null handle nothing is sent, yet the draft flag is still fixed up.
void ZazChat::_applySendTask(ZazSendMsgTask& task)
{
    if (m_handle) {
        tkd_zaz_smr* request = m_ctx.zaz.smr_create();
        m_ctx.zaz.smr_swapText(request, m_ctx.tkd.tmpStr1(task.text));
        if (task.quotedMessage)
            m_ctx.zaz.smr_setQuoted(request, task.quotedMessage->handle(), m_ctx.tkd.tmpStr1(task.quoteText));
        for (const auto& a : task.attachments)
            if (a) a->addToSMR(m_ctx, request);
        if (!task.appMeta.isEmpty()) m_ctx.zaz.smr_setAppMeta(request, m_ctx.tkd.tmpStr1(task.appMeta));
        addMentions(m_ctx, request, task.mentions);
        tkd_zaz_msg* sent = m_ctx.zaz.chat_sendMessageEx(m_handle, request);
        m_ctx.zaz.smr_destroy(request);
        // kFlagsSent is 4 | 16 = 20, without kFlagCountsUnread (1), so the own message is not
        // flagged as unread. A null result announces nothing.
        if (sent) onNewMessage(sent, kFlagsSent);
    }
    fixUpDraftFlag(true);
}

void ZazChat::editMessage(tkd_zaz_msg* message, const QString& text, const std::vector<Mention>& mentions)
{
    if (!m_handle) return;
    tkd_zaz_smr* request = m_ctx.zaz.smr_create();
    // The request carries only the mentions; the new text goes to chat_editMessage as its own
    // argument.
    addMentions(m_ctx, request, mentions);
    m_ctx.zaz.chat_editMessage(m_handle, message, m_ctx.tkd.tmpStr1(text), request);
    onMessageChanged(message);
    m_ctx.zaz.smr_destroy(request);
}

} // namespace TKD::Zaz
