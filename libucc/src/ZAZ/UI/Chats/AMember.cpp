#include "ZAZ/UI/Chats/AMember.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Chats/ChatMessagesManager.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"

namespace ZAZ::UI {

AMember::AMember(AUser* user) : m_user(user)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::AMember[%p]::AMember()", static_cast<void*>(this));
}

AMember::~AMember()
{
    LOG_MA1("ZAZ::UI::AMember[%p]::~AMember()", static_cast<void*>(this));
    s_live.fetch_sub(1, std::memory_order_acq_rel);
}

bool AMember::setTyping(uint32_t deadline)
{
    const bool was = typingDeadline != 0;
    typingDeadline = deadline;
    return !was;
}

bool AMember::stopTypingIfExpired(uint32_t now)
{
    if (now < typingDeadline) return false;
    typingDeadline = 0;
    return true;
}

uint64_t AMember::userId() const
{
    return m_user ? m_user->userId() : 0;
}

bool AMember::hasRead(const AMessage& message) const
{
    if (message.sentTS <= readStatus.mark) return true;
    return (message.flags & AMessage::GuestSender) == 0 && message.sender == userId();
}

void AMember::setLRM(AMessage* message, AChat& chat)
{
    if (message == m_lrm) return;
    AMessage* old = m_lrm;
    m_lrm = message;
    if (old) {
        if (old->lrmCount > 0) --old->lrmCount;
        chat.onMessageChanged(old, 0);
    }
    if (message) {
        ++message->lrmCount;
        chat.onMessageChanged(message, 0);
    }
}

bool AMember::takeLRM(AMessage* message, AChat& chat)
{
    if (!message || !hasRead(*message)) return false;
    setLRM(message, chat);
    return true;
}

void AMember::placeLRM(AChat& chat)
{
    if (m_lrm) {
        tryMoveLRMDown(chat);
        return;
    }
    const MessagesHistory& history = chat.messages().history();
    if (!history.first || !hasRead(*history.first)) return;
    AMessage* m = history.last;
    while (m->prev && !hasRead(*m)) m = m->prev;
    setLRM(m, chat);
}

void AMember::tryMoveLRMDown(AChat& chat)
{
    if (!m_lrm) {
        LOG_PNC("ZAZ::UI::AMember[%p]::tryMoveLRMDown lrm is NULL", static_cast<void*>(this));
        return;
    }
    AMessage* m = m_lrm;
    while (m->next && hasRead(*m->next)) m = m->next;
    setLRM(m, chat);
}

void AMember::moveLRMFrom(AMessage* message, AChat& chat)
{
    if (!message || message != m_lrm) return;
    m_lrm = message->prev;
    if (m_lrm) {
        ++m_lrm->lrmCount;
        chat.onMessageChanged(m_lrm, 0);
    }
}

bool AMember::updateUpload(UploadInfo& info)
{
    for (size_t i = 0; i < m_uploads.size(); ++i) {
        UploadInfo& stored = m_uploads[i];
        if (stored.uuid != info.uuid) continue;
        if (info.status == UploadInfo::Pending) {
            stored.expiry = info.expiry;
            if (stored.size == info.size && stored.completed == info.completed) return false;
            stored.size = info.size;
            stored.completed = info.completed;
            return true;
        }
        info.size = stored.size;
        info.completed = info.status == UploadInfo::Completed ? stored.size : stored.completed;
        removeUpload(i);
        return true;
    }
    if (info.status != UploadInfo::Pending) return false;
    m_uploads.push_back(info);
    return true;
}

void AMember::removeUpload(size_t index)
{
    if (index >= m_uploads.size()) return;
    if (index + 1 != m_uploads.size()) m_uploads[index] = std::move(m_uploads.back());
    m_uploads.pop_back();
}

void AMember::UploadInfo::read(const ChatNotificationText& notice, uint32_t now)
{
    uuid = notice.uuid;
    size = static_cast<int64_t>(notice.size);
    completed = static_cast<int64_t>(notice.completed);
    expiry = notice.timeout != 0 ? now + notice.timeout : 0;
    status = static_cast<int32_t>(notice.status);
}

} // namespace ZAZ::UI
