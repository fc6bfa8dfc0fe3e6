#pragma once
// TKD::Zaz::ZazMsgEditorAttachment: one item picked in a chat's message editor (a file, a contact, a
// poll ...). When the draft is sent, each item adds itself to the send task. Owned by the chat's
// editor state. Thread: the chat's UI thread.
#include <functional>
#include <memory>

namespace TKD::Zaz {

class ZazChat;
class ZazSendMsgTask;

class ZazMsgEditorAttachment {
public:
    virtual ~ZazMsgEditorAttachment() = default;
    // Adds attachments, shared contacts, a contact resolver, metadata or text to task. An item that
    // decides later calls done(false) to abandon the send; items that decide at once leave it.
    virtual void addToSendMessageTask(ZazSendMsgTask& task, ZazChat& chat, std::function<void(bool)> done) = 0;
};

} // namespace TKD::Zaz
