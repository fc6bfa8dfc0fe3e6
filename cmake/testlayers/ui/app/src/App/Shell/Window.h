/*
 * An empty type whose header includes both Calls and Chat.
 */
#pragma once
#include "App/Calls/CallBar.h"
#include "App/Chat/ChatPage.h"
struct Window {};
