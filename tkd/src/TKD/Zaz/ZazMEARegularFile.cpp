/*
 * Adds a newly made attachment to the task on each call, so two sends do not share one.
 */
#include "TKD/Zaz/ZazMEARegularFile.h"

#include "TKD/Zaz/ZazRegularFileAttachment.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

namespace TKD::Zaz {

void ZazMEARegularFile::addToSendMessageTask(ZazSendMsgTask& task, ZazChat&, std::function<void(bool)>)
{
    task.attachments.push_back(std::make_shared<ZazRegularFileAttachment>(m_ctx, attachmentPath));
}

} // namespace TKD::Zaz
