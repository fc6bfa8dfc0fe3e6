/*
 * An empty type whose header includes Calls and Kit headers.
 */
#pragma once
#include "App/Calls/CallBar.h"
#include "Kit/Button.h"
struct ChatPage {};
