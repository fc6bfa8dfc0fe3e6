#include "ZAZ/UI/Attachments/ClientStorage.h"

#include "ZAZ/StorageConfig.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

KVC4D::StorageSettings clientStorageSettings(const NetClient& netClient)
{
    KVC4D::StorageSettings s;
    const AClient* client = netClient.client();
    if (!client) return s;
    const ZAZ::StorageConfig& c = client->storageSettings();
    s.url = c.first;
    s.containerSID = c.second;
    s.authType = static_cast<int32_t>(c.constant);
    s.authString = c.third;
    s.lifecycleTTL = c.lifetime;
    return s;
}

} // namespace ZAZ::UI
