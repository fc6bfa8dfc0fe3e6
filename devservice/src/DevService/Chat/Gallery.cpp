/*
 * Builds the gallery's messages as injections without sending any of them. The helpers fill in
 * sender, recipient and text, then serialise a JSON object into either the message metadata or the
 * application metadata. Files are the one side effect: they go through the FileStore while the
 * list is being built, because the metadata has to carry the SID and link that come back. textItem
 * comes first, since items needs the stamp and text of a message that already exists for its quote
 * and forward.
 */
#include "DevService/Chat/Gallery.h"

#include "DevService/Chat/GalleryFiles.h"

#include <nlohmann/json.hpp>

#include <ctime>

namespace DevService::Chat::Gallery {

namespace {

using Json = nlohmann::json;

constexpr const char* kLink = "https://example.org/gallery";
// Used for both the generated MP3 and the duration in the metadata, so the two agree.
constexpr uint32_t kVoicemailSeconds = 3;

// Leaves the chat id at zero, which selects the private chat of the two. The text stays empty for
// kinds that are carried by their metadata alone.
Injection from(const Person& sender, const Person& peer, std::string text = {})
{
    Injection in;
    in.sender = sender.id;
    in.recipient = peer.id;
    in.text = std::move(text);
    return in;
}

// dump throws when a string is not valid UTF-8, so a person's name has to be valid before it gets
// into the metadata.
Item withMeta(std::string kind, Injection in, const Json& meta)
{
    in.meta = meta.dump();
    return {std::move(kind), std::move(in)};
}

Item withAppMeta(std::string kind, Injection in, const Json& appMeta)
{
    in.appMeta = appMeta.dump();
    return {std::move(kind), std::move(in)};
}

// An attachment item of the client's metadata, stored and ready.
Json fileItem(const std::string& name, const std::string& bytes, const StoredFile& stored)
{
    // A braced list in which each element is a pair starting with a string becomes a JSON object.
    // An element of another shape would turn the whole list into an array.
    return {{"name", name},
            {"size", bytes.size()},
            {"sid", stored.sid},
            {"publishURI", stored.publishUri},
            {"status", "ready"}};
}

// Stores the file first, as the sender's, and then describes it. If the store throws, no item is
// made.
Item attachment(std::string kind, const Person& sender, const Person& peer, const FileStore& files,
                const std::string& name, const std::string& bytes)
{
    Json meta = fileItem(name, bytes, files(sender.id, name, bytes));
    meta["type"] = "attachment";
    meta["atype"] = "file";
    return withMeta(std::move(kind), from(sender, peer), meta);
}

// Makes the local part of a mail address: "Ann Lee" gives "annlee", and an empty name or one of
// spaces only gives "user". Only ASCII letters are lowered, and other bytes pass through
// unchanged.
std::string lowerWord(const std::string& name)
{
    std::string out;
    for (char c : name)
        if (c != ' ') out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return out.empty() ? "user" : out;
}

} // namespace

Item textItem(const Person& sender, const Person& peer)
{
    const std::string before = std::string("Have a look at ") + kLink + ", ";
    const std::string mention = "@" + peer.name;
    // The emoji takes four bytes in UTF-8 and stands after the mention, so it does not shift the
    // mention's offsets.
    Injection in = from(sender, peer, before + mention + " \xF0\x9F\x98\x80");
    // Offsets count bytes, not characters, which is what size() gives. The text before the mention
    // is 15 + 27 + 2 = 44 bytes, so for a peer named "Bob" the mention starts at 44 and is 4 long,
    // the @ included.
    in.mentions.push_back({peer.id, static_cast<uint32_t>(before.size()), static_cast<uint32_t>(mention.size())});
    in.appMeta = Json{{"urls", Json::array({{{"url", kLink}, {"title", "The gallery"}}})}}.dump();
    return {"text", std::move(in)};
}

// Makes five calls to files along the way, so an exception part way through leaves the files
// already stored in place. The files parameter must hold a callable, as an empty std::function
// throws when it is called.
std::vector<Item> items(const Person& sender, const Person& peer, const Quoted& quoted, const FileStore& files)
{
    std::vector<Item> out;
    // The sender's id goes into most file names and ids, which keeps the items of the two users
    // apart: sender 7 gets "notes-7.txt" and "vm-7".
    const std::string tag = std::to_string(sender.id);

    // A reply quoting the text (the quoted text rides as the alternative text), and a forward.
    Injection reply = from(sender, peer, "Looks good to me");
    reply.altText = quoted.text;
    out.push_back(
        withMeta("quote", reply,
                 {{"type", "quote"}, {"sentTS", quoted.stamp}, {"fromUID", sender.id}, {"fromName", sender.name}}));
    // Unlike the quote, a forward has no type key and is known by its nested forward object. The
    // quoted text is sent again as the message's own text.
    out.push_back(withMeta("forward", from(sender, peer, quoted.text),
                           {{"forward", {{"msg_ts", quoted.stamp}, {"from_uid", peer.id}, {"from_name", peer.name}}}}));

    // Files in the sender's storage.
    const std::string notes = "Gallery notes of " + sender.name + "\n";
    out.push_back(attachment("file", sender, peer, files, "notes-" + tag + ".txt", notes));
    const GalleryFiles::Picture pic = GalleryFiles::picture(std::string(kLink) + "/" + tag);
    // Kept outside the block below because the podcast further down uses the same link as its
    // logo.
    const StoredFile picStored = files(sender.id, "picture-" + tag + ".png", pic.png);
    {
        Json meta = fileItem("picture-" + tag + ".png", pic.png, picStored);
        meta["type"] = "attachment";
        meta["atype"] = "image";
        meta["width"] = pic.width;
        meta["height"] = pic.height;
        // The preview names the same stored file at full size, so no second, smaller picture is
        // stored.
        meta["preview"] = {{"sid", picStored.sid},
                           {"publishURI", picStored.publishUri},
                           {"size", pic.png.size()},
                           {"width", pic.width},
                           {"height", pic.height}};
        out.push_back(withMeta("picture", from(sender, peer), meta));
    }
    const std::string card = GalleryFiles::vcard("Ann Lee", "+1 555 0100", "ann.lee@example.org");
    // Sent as an ordinary file attachment, so only the .vcf name and the content set it apart from
    // the notes.
    out.push_back(attachment("contact", sender, peer, files, "Ann Lee.vcf", card));

    // A voicemail needs two stored files, audio and transcript, and both must exist before the
    // metadata can give their links.
    const std::string mp3 = GalleryFiles::silentMp3(kVoicemailSeconds);
    const StoredFile audio = files(sender.id, "voicemail-" + tag + ".mp3", mp3);
    const StoredFile text = files(sender.id, "voicemail-" + tag + ".txt", GalleryFiles::transcript(sender.name));
    out.push_back(withAppMeta("voicemail", from(sender, peer, "Voicemail"),
                              {{"type", "voicemail"},
                               {"voicemail",
                                {{"id", "vm-" + tag},
                                 {"duration", kVoicemailSeconds},
                                 {"url", audio.publishUri},
                                 {"transcript_url", text.publishUri},
                                 {"transcript_status", "ready"}}}}));

    out.push_back(withAppMeta("poll", from(sender, peer, "Where do we meet?"),
                              {{"type", "poll"},
                               {"question", "Where do we meet?"},
                               {"options", {"Office", "Cafe", "Online"}},
                               {"is_multiple", false},
                               {"text_provided", false}}));
    // Amounts are whole cents: 1250 goes with the $12.50 of the text, as 500 does with $5.00 in
    // the invoice below. Change the number and the text together.
    out.push_back(withAppMeta("payment", from(sender, peer, "Payment of $12.50"),
                              {{"type", "payment_intent"},
                               {"from", sender.id},
                               {"to", peer.id},
                               {"amount", 1250},
                               {"currency", "usd"},
                               {"description", "Lunch"},
                               {"receipt_url", std::string(kLink) + "/receipt/" + tag}}));
    out.push_back(withAppMeta("invoice", from(sender, peer, "Invoice of $5.00"),
                              {{"type", "ex:invoice"},
                               {"status", "open"},
                               {"amount", 500},
                               {"currency", "usd"},
                               {"description", "Design review"},
                               {"text_provided", false}}));
    // The sender has signed and the peer has not, so one message shows both states. The signers'
    // ids are strings here, while the Dropbox Sign request below gives them as numbers.
    out.push_back(withAppMeta("nda", from(sender, peer, "Please sign the agreement"),
                              {{"type", "ex:nda"},
                               {"template_id", "tpl-" + tag},
                               {"text_provided", true},
                               {"status", "sent"},
                               {"template_url", std::string(kLink) + "/nda/template"},
                               {"template_name", "Mutual NDA"},
                               {"signers",
                                {{{"subscription_id", std::to_string(sender.id)},
                                  {"url", std::string(kLink) + "/nda/sign/" + tag},
                                  {"signed", true}},
                                 {{"subscription_id", std::to_string(peer.id)},
                                  {"url", std::string(kLink) + "/nda/sign/" + std::to_string(peer.id)},
                                  {"signed", false}}}}}));
    out.push_back(withAppMeta("podcast", from(sender, peer, "A good episode"),
                              {{"type", "podcast"},
                               {"logo", picStored.publishUri},
                               {"name", "The Gallery Show"},
                               {"title", "Episode " + tag},
                               {"player", std::string(kLink) + "/podcast/" + tag},
                               {"duration", 1800}}));
    out.push_back(withMeta("spcRecording", from(sender, peer), {{"type", "SPCRecording"}, {"sid", "rec-" + tag}}));
    out.push_back(withMeta("confRecording", from(sender, peer), {{"type", "ConfRecording"}, {"sid", "conf-" + tag}}));
    out.push_back(withAppMeta(
        "email", from(sender, peer, "The figures are in the attached sheet."),
        {{"type", "email"}, {"from", lowerWord(sender.name) + "@example.org"}, {"subject", "Quarterly figures"}}));
    // The meeting id falls between 1000 and 1999: sender 123456 gets 1000 + 456 = 1456, and
    // senders with the same last three digits share one. The start is an hour after the item is
    // built, in seconds, so this item differs from run to run.
    out.push_back(withAppMeta("meetingInfo", from(sender, peer, "Weekly sync"),
                              {{"type", "meeting-info"},
                               {"meetingId", 1000 + sender.id % 1000},
                               {"meetingTitle", "Weekly sync"},
                               {"meetingStartTime", static_cast<uint64_t>(std::time(nullptr)) + 3600},
                               {"from", sender.id},
                               {"status", "new"},
                               {"text_provided", false}}));
    out.push_back(withAppMeta("chatInvite", from(sender, peer, "Chat invitation"),
                              {{"type", "chat-invite"}, {"status", "sent"}}));
    out.push_back(withAppMeta("smsInvite", from(sender, peer), {{"type", "invite-to-tallik"}}));
    out.push_back(
        withAppMeta("dropBoxSign", from(sender, peer, "The lease, for your signature"),
                    {{"type", "ex:dropboxsign"},
                     {"document_url", std::string(kLink) + "/lease/" + tag},
                     {"document_name", "Lease"},
                     {"status", "processing"},
                     {"signers",
                      {{{"subscription_id", sender.id}, {"signed", true}, {"url", std::string(kLink) + "/ds/1"}},
                       {{"subscription_id", peer.id}, {"signed", false}, {"url", std::string(kLink) + "/ds/2"}}}},
                     {"text_provided", true}}));
    out.push_back(withAppMeta("giphy", from(sender, peer, "GIF"),
                              {{"type", "giphy"}, {"giphy", {{"id", "tk01"}, {"width", 200}, {"height", 100}}}}));
    // The empty array is spelled out because bare braces would not give a JSON array.
    out.push_back(withMeta("call", from(sender, peer),
                           {{"type", "MRX"}, {"version", 2}, {"status", "finished"}, {"conf_parts", Json::array()}}));
    return out;
}

} // namespace DevService::Chat::Gallery
