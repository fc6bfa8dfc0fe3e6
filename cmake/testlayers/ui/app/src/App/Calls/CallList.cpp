#include "ChatScreens.h"
#include "../Chat/ChatPage.h"
