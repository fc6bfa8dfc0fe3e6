#include "TKD/Zaz/ZazMEARegularFile.h"

#include "TKD/Zaz/ZazRegularFileAttachment.h"
#include "TKD/Zaz/ZazRegularFileAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

namespace TKD::Zaz {

void ZazMEARegularFile::addToSendMessageTask(ZazSendMsgTask& task, ZazChat&, std::function<void(bool)>)
{
    task.attachments.push_back(
        std::make_shared<ZazRegularFileAttachmentInfo>(m_ctx, ZazRegularFileAttachment(attachmentPath)));
}

} // namespace TKD::Zaz
