#pragma once
// Tallik::Chat::EditorAttachment: an attachment of the message editor's strip: the draft's item
// (ZazMsgEditorAttachment) with its tile and its "add more of the same kind". Kinds that answer
// the send later say so (answersLater) and call done once. Owned by the chat's draft.
// Thread: the UI thread.
#include "TKD/Zaz/ZazMsgEditorAttachment.h"

#include <optional>

#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class AttachmentsList;

class EditorAttachment : public virtual TKD::Zaz::ZazMsgEditorAttachment {
public:
    // The content of the attachment's tile (150 x 115).
    virtual QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) = 0;
    // A note line above the strip, or none.
    virtual std::optional<QString> buildNoteWidget() const { return std::nullopt; }
    virtual bool isSupportManyItems() const { return false; }
    virtual void addMore(AttachmentsList&) {}
    // True when addToSendMessageTask answers through done (once) instead of at once.
    virtual bool answersLater() const { return false; }
};

} // namespace Tallik::Chat
