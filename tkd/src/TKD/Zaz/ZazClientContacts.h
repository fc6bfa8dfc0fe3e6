#pragma once
// The contact operations of the UI client and of a persona, kept as free functions beside the
// contact model: the window's UI client as the contact code sees it, the number-lookup entry of a
// number, a persona's own contact. Thread: its UI thread only.
#include <QString>

#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazClient;
class ZazContact;
class ZazPersona;
struct ZazNLCEntry;

// The UI client of ctx, or null before the client model is made.
ZazClient* uiClient(UiContext& ctx);

// The client's number-lookup entry of number (the native cache makes and refreshes it); the
// empty entry over a client without a native object.
ZazNLCEntry nlcEntry(UiContext& ctx, const ZazClient& client, const QString& number);

// The persona's own contact, from its contacts list; the empty contact for the empty persona.
std::shared_ptr<ZazContact> personaContact(UiContext& ctx, const ZazPersona& persona);

} // namespace TKD::Zaz
