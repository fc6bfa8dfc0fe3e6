/*
 * Defines, on the Chat side, the function that Calls declares.
 */
#include "App/Calls/ChatScreens.h"
#include "App/Chat/ChatPage.h"
void ChatScreens::openChat() {}
