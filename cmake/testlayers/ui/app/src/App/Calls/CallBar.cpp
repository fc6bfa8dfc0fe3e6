#include "App/Calls/CallBar.h"
#include "App/Chat/ChatPage.h"
