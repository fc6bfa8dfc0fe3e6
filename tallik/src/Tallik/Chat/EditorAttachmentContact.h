#pragma once
// Tallik::Chat::EditorAttachmentContact: a contact card in the message editor's strip (the
// contact attachment): its tile is the shared-contact card; sending adds the contact to the task's
// shared contacts, and the task turns a contact that is no service user into a vCard file.
// Thread: the UI thread.
#include "Tallik/Chat/EditorAttachment.h"

#include <memory>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Chat {

class EditorAttachmentContact : public EditorAttachment {
public:
    EditorAttachmentContact(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact_)
        : m_ctx(ctx), contact(std::move(contact_))
    {}

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    bool isSupportManyItems() const override { return true; }
    void addMore(EditorAttachmentsList& list) override;
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;

private:
    TKD::UiContext& m_ctx;

public:
    const std::shared_ptr<TKD::Zaz::ZazContact> contact;
};

using MEAContact = EditorAttachmentContact;

} // namespace Tallik::Chat
