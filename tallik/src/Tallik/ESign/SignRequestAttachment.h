#pragma once
// Tallik::ESign::SignRequestAttachment: an e-signature request in the message editor's strip: the
// request (sent as the message's e-signature metadata) with its tile (the document's name over
// "sign template" or "sign document"), its note above the strip and, for file-based requests, "add more", which
// starts another request for the same message.
#include "TKL/DropboxSign/MADropBoxSignRequest.h"
#include "Tallik/Chat/EditorAttachment.h"

namespace Tallik::ESign {

class SignRequestAttachment : public Chat::EditorAttachment {
public:
    explicit SignRequestAttachment(TKD::UiContext& ctx) : m_ctx(ctx) {}

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    std::optional<QString> buildNoteWidget() const override { return request.noteText(); }
    bool isSupportManyItems() const override { return request.isSupportManyItems(); }
    void addMore(Chat::EditorAttachmentsList& list) override;
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override
    {
        request.addToSendMessageTask(task, chat, std::move(done));
    }

    TKL::DropboxSign::MADropBoxSignRequest request;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::ESign
