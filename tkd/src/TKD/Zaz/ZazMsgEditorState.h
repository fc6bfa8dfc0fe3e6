#pragma once
// TKD::Zaz::ZazMsgEditorState: the draft of one chat's message editor (text, mentions, GIF,
// attachments, reply, edit and forward targets). Held by its ZazChat. Thread: the chat's UI thread.
#include "TKD/Zaz/ZazMention.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace TKD::Zaz {

class ZazChat;
class ZazMessage;
class ZazMsgEditorAttachment;

class ZazMsgEditorState {
public:
    QString text;
    std::vector<Mention> mentions;
    std::optional<QString> gif; // the GIF's application metadata
    std::vector<std::shared_ptr<ZazMsgEditorAttachment>> attachments;
    std::shared_ptr<ZazMessage> replyTarget;
    std::shared_ptr<ZazMessage> editTarget;
    std::shared_ptr<ZazMessage> forwardMessage;
    std::shared_ptr<ZazChat> forwardSource;

    // Empties the draft; the forward message and its source stay.
    void reset()
    {
        replyTarget.reset();
        editTarget.reset();
        gif.reset();
        text.clear();
        attachments.clear();
        mentions.clear();
    }
    // Something to send: text, attachments, a reply target, a GIF or a forward message.
    bool isNotEmpty() const
    {
        return !text.isEmpty() || !attachments.empty() || replyTarget || gif.has_value() || forwardMessage;
    }
    bool isAttachmentsNotEmpty() const { return !attachments.empty(); }
};

} // namespace TKD::Zaz
