#pragma once
// TKD::Zaz::ZazMEARegularFile: a local file picked in the message editor; sent, it adds a
// regular-file attachment of its path to the task, which prepares and uploads it.
// Thread: the chat's UI thread.
#include "TKD/Zaz/ZazMsgEditorAttachment.h"

#include <QString>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMEARegularFile : public virtual ZazMsgEditorAttachment {
public:
    ZazMEARegularFile(UiContext& ctx, QString path) : m_ctx(ctx), attachmentPath(std::move(path)) {}

    void addToSendMessageTask(ZazSendMsgTask& task, ZazChat& chat, std::function<void(bool)> done) override;

private:
    UiContext& m_ctx;

public:
    const QString attachmentPath;
};

} // namespace TKD::Zaz
