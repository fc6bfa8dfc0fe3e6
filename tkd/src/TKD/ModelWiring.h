#pragma once
// TKD::wireModels: fills every hook table of a context (client-model parts, chats, meetings, API
// requests, wallet loads, the main window's token requests) with the real models of the same
// context. Run once per context by UiContext::start, before the window channel binds the window.
// Thread: its UI thread.

namespace TKD {

class UiContext;

void wireModels(UiContext& ctx);

} // namespace TKD
