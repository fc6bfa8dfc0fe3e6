#pragma once
// DevService::Chat::Gallery: the messages of a gallery chat, one of every kind the chat screens
// draw, as injections from a sender to a peer in their private chat: text with a link, a link
// preview and a mention of the peer, a quote and a forward of that text, a file, a picture, a
// shared contact card (.vcf), a voicemail (MP3 and transcript), a poll, a payment and an invoice,
// a document to sign, a podcast, a call and a conference recording, an e-mail, a meeting notice,
// chat and SMS invitations, a Dropbox Sign request, an animated image ("tk01" of the GIF host) and
// a call record. Files are real bytes put into the sender's storage; metadata follow the client's
// readers (entry 16 for attachments, quotes, forwards, recordings and call records; entry 64 for
// the rest). Plain functions; any thread.
#include "DevService/Chat/Control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DevService::Chat::Gallery {

struct Person {
    uint64_t id = 0;
    std::string name;
};

struct Item {
    // What it shows: "text", "quote", "forward", "file", "picture", "contact", "voicemail", "poll",
    // "payment", "invoice", "nda", "podcast", "spcRecording", "confRecording", "email",
    // "meetingInfo", "chatInvite", "smsInvite", "dropBoxSign", "giphy", "call".
    std::string kind;
    Injection message;
};

// The message the quote and the forward refer to.
struct Quoted {
    uint64_t stamp = 0;
    std::string text;
};

// The first message: text with a link, its preview and a mention of the peer.
Item textItem(const Person& sender, const Person& peer);
// The other kinds, in gallery order; their files go to the sender's storage through files.
std::vector<Item> items(const Person& sender, const Person& peer, const Quoted& quoted, const FileStore& files);

} // namespace DevService::Chat::Gallery
