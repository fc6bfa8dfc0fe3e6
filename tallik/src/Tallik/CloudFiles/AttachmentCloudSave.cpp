#include "Tallik/Chat/Messages/AttachmentCloudSave.h"

#include "Tallik/CloudFiles/DropBoxIntegration.h"

namespace Tallik::Chat::Messages {

void AttachmentCloudSave::save(TKD::UiContext& ctx, const QString& fileName, const QString& url, uint64_t announced)
{
    CloudFiles::DropBoxIntegration::saveAttachmentToDropBox(ctx, fileName, url, announced);
}

} // namespace Tallik::Chat::Messages
