#include "Kit/Button.h"
#include "App/Chat/ChatPage.h"
