#pragma once
// ZAZ::UI::clientStorageSettings: the storage settings a new transfer copies from the client: the
// server's announced record when its address is set, else the client's default. UI thread.
#include "KVC4D/StorageSettings.h"

namespace ZAZ::UI {

class NetClient;

// The default record when the client is gone.
KVC4D::StorageSettings clientStorageSettings(const NetClient& netClient);

} // namespace ZAZ::UI
