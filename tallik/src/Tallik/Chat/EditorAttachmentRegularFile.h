#pragma once
// Tallik::Chat::EditorAttachmentRegularFile: a local file in the message editor's strip (the
// regular-file attachment): a picture shows its preview, any other file the file tile; sending
// adds the file to the task, which uploads it when prepared. Thread: the UI thread.
#include "Tallik/Chat/EditorAttachment.h"

namespace Tallik::Chat {

class EditorAttachmentRegularFile : public EditorAttachment {
public:
    EditorAttachmentRegularFile(TKD::UiContext& ctx, QString path) : m_ctx(ctx), attachmentPath(std::move(path)) {}

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    bool isSupportManyItems() const override { return true; }
    void addMore(EditorAttachmentsList& list) override;
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;

private:
    TKD::UiContext& m_ctx;

public:
    const QString attachmentPath;
};

using MEARegularFile = EditorAttachmentRegularFile;

} // namespace Tallik::Chat
