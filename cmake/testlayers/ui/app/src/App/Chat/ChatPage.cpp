#include "App/Chat/ChatPage.h"
#include "App/Shell/Window.h"
