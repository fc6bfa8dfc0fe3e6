/*
 * Draws a request's tile for the editor's strip and starts a further request through
 * CloudFilesScreens.
 */
#include "Tallik/ESign/SignRequestAttachment.h"

#include "Tallik/ESign/CloudFilesScreens.h"
#include "Tallik/Widgets/Media/FileWidget.h"

namespace Tallik::ESign {

QWidget* SignRequestAttachment::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    auto* box = new QWidget(parent);
    // The template id alone decides the caption; without one the request counts as a document.
    const QString kind = request.templateId ? QStringLiteral("sign template") : QStringLiteral("sign document");
    auto* tile = new Widgets::FileWidget(ctx, request.dropBoxFileName, kind, box);
    tile->setGeometry(5, 0, 140, 115);
    return box;
}

void SignRequestAttachment::addMore(Chat::EditorAttachmentsList& list)
{
    CloudFilesScreens::addSignRequest(m_ctx, list);
}

} // namespace Tallik::ESign
