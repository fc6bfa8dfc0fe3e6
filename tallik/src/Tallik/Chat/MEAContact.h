#pragma once
// Tallik::Chat::MEAContact: a contact card in the message editor's strip (the
// contact attachment): its tile is the shared-contact card; sending adds the contact to the task's
// shared contacts, and the task turns a contact that is no service user into a vCard file.
// Thread: the UI thread.
#include "TKD/Zaz/ZazMEAContact.h"
#include "Tallik/Chat/EditorAttachment.h"

#include <memory>

namespace Tallik::Chat {

class MEAContact : public EditorAttachment, public TKD::Zaz::ZazMEAContact {
public:
    MEAContact(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact_)
        : ZazMEAContact(std::move(contact_)), m_ctx(ctx)
    {}

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    bool isSupportManyItems() const override { return true; }
    void addMore(AttachmentsList& list) override;
    // The model's step, and the task turns a contact that is no service user into a vCard file.
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Chat
