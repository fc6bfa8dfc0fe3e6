#pragma once
// The web API's commands on devservice's control socket:
//   qr-approve <session id> [<subscription id>]: a phone approves the QR session as that
//   subscription (the demo account when none is given).
#include "DevService/Control.h"

namespace DevService::WebApi {

class Module;

void addControlCommands(Control& control, Module& module);

} // namespace DevService::WebApi
