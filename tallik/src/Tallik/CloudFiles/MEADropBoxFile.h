#pragma once
// Tallik::CloudFiles::MEADropBoxFile: a cloud-storage file in the message editor's strip:
// its tile (the thumbnail at hand or the kind's icon, then the name), "add more" picking more
// files, and sent by its download link as a file stored elsewhere (a file without a link is left
// out with an error line).
#include "TKL/Dropbox/DBFile.h"
#include "Tallik/Chat/EditorAttachment.h"

namespace Tallik::CloudFiles {

class MEADropBoxFile : public Chat::EditorAttachment {
public:
    MEADropBoxFile(TKD::UiContext& ctx, TKL::Dropbox::DBFile file) : file(std::move(file)), m_ctx(ctx) {}

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    void addMore(Chat::AttachmentsList& list) override;
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;

    const TKL::Dropbox::DBFile file;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::CloudFiles
