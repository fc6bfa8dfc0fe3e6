#include "ZAZ/UI/Attachments/UploaderAppData.h"

#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UI {

const UploaderAppData* UploaderAppData::of(const AMessage& message) noexcept
{
    return dynamic_cast<const UploaderAppData*>(message.uploaderData.get());
}

} // namespace ZAZ::UI
