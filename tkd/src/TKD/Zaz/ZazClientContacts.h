#pragma once
// The window's UI client as the contact code sees it. Thread: its UI thread only.

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazClient;

// The UI client of ctx, or null before the client model is made.
ZazClient* uiClient(UiContext& ctx);

} // namespace TKD::Zaz
