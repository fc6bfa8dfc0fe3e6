#pragma once
// Tallik::Chat::MEARegularFile: a local file in the message editor's strip (the
// regular-file attachment): a picture shows its preview, any other file the file tile; sending
// adds the file to the task, which uploads it when prepared. Thread: the UI thread.
#include "TKD/Zaz/ZazMEARegularFile.h"
#include "Tallik/Chat/EditorAttachment.h"

namespace Tallik::Chat {

class MEARegularFile : public EditorAttachment, public TKD::Zaz::ZazMEARegularFile {
public:
    MEARegularFile(TKD::UiContext& ctx, QString path) : ZazMEARegularFile(ctx, std::move(path)) {}

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    bool isSupportManyItems() const override { return true; }
    void addMore(AttachmentsList& list) override;
};

} // namespace Tallik::Chat
