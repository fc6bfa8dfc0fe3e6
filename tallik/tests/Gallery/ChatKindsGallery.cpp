// Every kind the message item factory makes, once as the user's own message and once as a peer's,
// in a group chat: one picture per kind and side (chat_<kind>_own / chat_<kind>_peer), the rows
// chained as the history chains them (grouping, headers, day dividers) and painted at 640 px.
#include "ChatAttachments/AttachmentsFixture.h"
#include "ChatKinds/GifHost.h"
#include "ChatGallerySupport.h"
#include "GalleryShots.h"

#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/MsgHoverBtn.h"

#include "TKD/Zaz/ZazForwardInfo.h"
#include "TKD/Zaz/ZazGiphyMeta.h"
#include "TKD/Zaz/ZazMsgQuote.h"
#include "TKD/Zaz/ZazPollInfo.h"
#include "TKD/Zaz/ZazStripeInvoiceInfo.h"
#include "TKD/Zaz/ZazStripePaymentInfo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <functional>
#include <map>
#include <set>

namespace {

using namespace ChatAttachments;
using namespace Tallik::Chat::Messages;
using TKD::Zaz::ZazMessageMetaValue;
using MessagePtr = std::shared_ptr<ZazMessage>;

// Turns scripted messages into real chat items, lays them out in a row host and saves a picture
// for each kind and side. A test describes its messages with message(), attachments() and text();
// shootBoth() asks for them once per sender, and shoot() makes the items, links them, waits for
// background work and takes the picture. What a message does not carry itself, such as poll
// results, transfer progress, the voicemail player's state and the first unread message, sits in
// the fixture and has to be set before shoot() runs.
constexpr uint64_t kMe = 1, kAnn = 2, kBob = 3;
// The second value of a text entry. The third is a user id, which the entries here fill in for a
// mention and leave 0 for plain text and links.
constexpr uint32_t kPlain = 1, kLink = 2, kMention = 3;

class KindsGallery : public AttachmentsFixture {
protected:
    void SetUp() override
    {
        AttachmentsFixture::SetUp();
        contacts[kAnn] = {kAnn, "Ann Lee", ""};
        contacts[kBob] = {kBob, "Bob Stone", ""};
        gifs = std::make_unique<ChatKinds::GifHost>(ctx(), http());
        TKD_FAKE_ON(tkd_recordingURL, [] {
            // The returned struct holds a bare pointer, so the characters have to outlive the
            // lambda, hence static. sizeof counts the closing zero, which the length must leave
            // out: 22 - 1 = 21 here.
            static const char url[] = "https://rec.example/r";
            return tkd_EString{url, int32_t(sizeof url - 1), 0};
        });
        TKD_FAKE_ON(tkd_apiURL, [] {
            static const char url[] = "https://api.test/v4";
            return tkd_EString{url, int32_t(sizeof url - 1), 0};
        });
        ctx().single<MessageActions>().openUrl = [](const QString&) {};
        // Results are looked up by message handle and user together. A message that setPoll()
        // never saw gets a zeroed result, which is how the poll still open for choosing gets its
        // state.
        TKD_FAKE_ON(tkd_zaz_msg_pollResults, [this](void* m, uint64_t uid) {
            auto it = polls.find({m, uid});
            return it == polls.end() ? tkd_zaz_PollResults{} : it->second;
        });
        // Reads the same map as the results above, so the two answers cannot disagree: a user has
        // voted exactly when the stored myVotes is not 0.
        TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [this](void* m, uint64_t uid) -> int32_t {
            auto it = polls.find({m, uid});
            return it != polls.end() && it->second.myVotes != 0 ? 1 : 0;
        });
        m_player = fake().make<TKDFake::Other>().handle();
        // Each request gets the same player handle, and the info fake below copies the player
        // field at the time of the call, so a test can fill that field after SetUp().
        TKD_FAKE_ON(tkd_vmp_request, [this](uint64_t) -> void* { return m_player; });
        TKD_FAKE_ON(tkd_vmp_info, [this](void*) { return player; });
        TKD_FAKE_ON(tkd_vmp_getTranscript, [](void*) {
            // Static for the same reason as the addresses above: the result points into the
            // string's own buffer.
            static const std::string t =
                "Hi, this is Ann. The parcel arrives on Thursday; call me back about the invoice.";
            return tkd_EString{t.c_str(), int32_t(t.size()), 0};
        });
        // The persona's users, so that headers, notices and avatars name the senders.
        users.install({{kMe, "Mia Park"}, {kAnn, "Ann Lee"}, {kBob, "Bob Stone"}});
        // The client again, so that its persona takes that users list.
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_galleryClient});
        TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);
        // A private chat's peer (chat invitations name it).
        TKD_FAKE_ON(tkd_zaz_chat_peerUID, [](void*) { return kAnn; });
        // shoot() reads m_chat anew on each call, so a test can put another chat here before its
        // first shot.
        m_chat = makeChat({.me = kMe, .type = 2, .lastReaders = {kAnn, kBob}, .readers = {kAnn, kBob}});
        select(m_chat);
    }

    // A message of the chat at minutes past 09:00 on 5 March 2025 (more than a year back, so dates
    // read the same whenever the gallery runs).
    static int64_t when(int minutes) { return at(2025, 3, 5, 9, 0, 0) + minutes * 60; }
    // Base for most kinds: the kind picks the item, and meta carries the data special to that
    // kind. Left out, meta is a default value, as for plain text.
    MessagePtr message(ZazMsgType type, uint64_t from, int minutes, QString text = {}, ZazMessageMetaValue meta = {})
    {
        auto m = msg(type, when(minutes), from, std::move(text));
        m->meta = std::move(meta);
        return m;
    }
    MessagePtr attachments(std::vector<ZazMsgAttachmentItem> files, uint64_t from, int minutes, QString text = {})
    {
        // attachmentMsg() takes no time, so the time is set afterwards and ts rebuilt to agree
        // with it: seconds in the upper 32 bits, the message's own low 16 bits kept below.
        // Changing time alone would leave the two telling different moments.
        auto m = attachmentMsg(std::move(files), from, std::move(text));
        m->time = uint32_t(when(minutes));
        m->ts = (uint64_t(m->time) << 32) | (m->ts & 0xFFFF);
        return m;
    }
    MessagePtr text(uint64_t from, int minutes, QString text)
    {
        return message(ZazMsgType::regular, from, minutes, std::move(text));
    }

    // The messages as one stretch of the history (oldest first), painted and written as
    // chat_<kind>_<own|peer>; what must change after the first layout (hover buttons) goes in after.
    void shoot(const QString& kind, uint64_t from, const std::vector<MessagePtr>& messages,
               const std::function<void(std::vector<std::unique_ptr<UIMessage>>&)>& after = {})
    {
        // Owns the items for the whole call. The host is declared later and gets bare pointers to
        // them, so it is destroyed first and never outlives the rows it shows.
        std::vector<std::unique_ptr<UIMessage>> items;
        for (const auto& m : messages) items.push_back(UIMessage::create(m, chatContext(m_chat)));
        // Stands in for the message just above the stretch. It is linked to the first item but not
        // given to the host, so it takes part in the chaining without being drawn.
        auto before = UIMessage::create(msg(ZazMsgType::regular, 0, 0, "", true), chatContext(m_chat));
        before->init(items.front().get(), nullptr);
        // Each item is told the one that follows it and the last gets null. With three items the
        // calls pass item 1, item 2 and nullptr. They run before the host sees the rows, since
        // grouping and headers depend on neighbours.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->init(i + 1 < items.size() ? items[i + 1].get() : nullptr, unread);
        std::vector<UIMessage*> raw;
        for (auto& i : items) raw.push_back(i.get());
        RowHost host(640);
        UiSupport::UiFixture::onWhite(host);
        host.setItems(raw);
        // Pictures decode off the thread, GIF records and frames come from the GIF host.
        host.grab();
        // The order matters. The grab above makes the rows ask for their pictures, waitForDone()
        // lets the decoding end, and sendPostedEvents() delivers what was queued for this thread.
        // The GIF host answers next, and the second wait and delivery cover the work those answers
        // start. Without them the picture could show rows still loading.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        gifs->serveAll(clock());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        // Runs once the rows are laid out and loaded but before relayout(), so a change that
        // alters a row's height is still taken into account.
        if (after) after(items);
        host.relayout();
        // Paints the final layout once before the clock moves on by 400, so that an animation
        // started by this paint has advanced by the time the real shot is taken.
        host.grab();
        clock().advance(400);
        // The side comes from the sender alone: a stretch shot for kMe ends in _own and for anyone
        // else in _peer, even when it holds messages of both.
        const QString name = "chat_" + kind + (from == kMe ? "_own" : "_peer");
        // The picture is written in both branches; a name listed in goldens is compared with its
        // committed picture as well. The name must match in full, side included.
        if (goldens.count(name))
            Gallery::matchGolden(Gallery::shoot(host, name), name);
        else
            Gallery::shoot(host, name);
    }
    // Both sides of a kind: make gives the messages of a sender.
    void shootBoth(const QString& kind, const std::function<std::vector<MessagePtr>(uint64_t from)>& make)
    {
        // make runs once per side, so the two pictures never share message objects. It also runs
        // before the body of shoot(), which lets it set fixture state, as the unread test does.
        for (uint64_t from : {kMe, kAnn}) shoot(kind, from, make(from));
    }

    // A picture file of a colour, w by h, sent (with its address) or not.
    ZazMsgAttachmentItem localPicture(const QString& name, int w, int h, QColor colour, bool sent = true)
    {
        // An unsent picture gets an empty address and is known by its local file alone, as in the
        // upload shot.
        auto i = picture(w, h, sent ? QString("https://files.example.org/p/") + name : QString());
        i.localPath = Gallery::pictureFile(m_dir.filePath(name), w, h, colour);
        return i;
    }
    void setPoll(const ZazMessage& m, uint64_t uid, uint32_t voters, uint32_t choices, std::vector<uint32_t> counters)
    {
        tkd_zaz_PollResults r{};
        r.votersCount = voters;
        r.myVotes = choices;
        // Copies at most 30 counters and drops the rest; options without a counter stay at 0
        // because r starts zeroed.
        for (size_t i = 0; i < counters.size() && i < 30; ++i) r.data[i] = counters[i];
        polls[{m.handle(), uid}] = r;
    }

    std::unique_ptr<ChatKinds::GifHost> gifs;
    std::map<std::pair<void*, uint64_t>, tkd_zaz_PollResults> polls;
    tkd_vmp_Info player{};
    void* m_player = nullptr;
    // Handle of the first unread message, given to each item's init(). Null, as in the tests that
    // leave it alone, marks no message as unread.
    tkd_zaz_msg* unread = nullptr;
    Gallery::ChatUsers users;
    int m_galleryClient = 0;
    QTemporaryDir m_dir;
    // The shots compared with a committed picture.
    std::set<QString> goldens = {"chat_attachment_pictures_peer", "chat_text_peer"};
};

TEST_F(KindsGallery, TextRunsReactionsEditsFailuresAndPending)
{
    shootBoth("text", [&](uint64_t from) {
        // The other side of the talk, so that in both pictures the question comes from one person
        // and the answers from the other.
        const uint64_t other = from == kMe ? kAnn : kMe;
        auto reacted = text(from, 2, "Yes, the deck is in the shared folder, the second tab has the numbers.");
        reacted->emojis = {{kAnn, 0}, {kBob, 0}, {kMe, 1}};
        auto edited = text(from, 3, "And the summary follows after lunch.");
        edited->flags = ZazMessage::kFlagEdited | ZazMessage::kFlagRead;
        // Minutes 1, 2 and 3 lie close enough to form one run; minute 9 is six minutes after the
        // last of them and so starts a new one.
        auto later = text(from, 9, "Six minutes on, past the run: a new header.");
        return std::vector<MessagePtr>{text(other, 0, "Is the review deck ready?"), text(from, 1, "Morning!"), reacted,
                                       edited, later};
    });
    auto failed = text(kMe, 20, "This one did not go out.");
    failed->errorCode = 403;
    auto pending = text(kMe, 21, "On its way...");
    // text() has already stamped a real time, so both fields are replaced: time takes the pending
    // mark and ts carries the same mark in its upper half, with 1 below it.
    pending->time = ZazMessage::kPendingTime;
    pending->ts = (uint64_t(ZazMessage::kPendingTime) << 32) | 1;
    shoot("text_failed_pending", kMe, {text(kAnn, 19, "Send me the numbers, please."), failed, pending});
}

TEST_F(KindsGallery, ATextMessageChatShowsNoReactionsAndNoEditedMark)
{
    // Replaces the group chat from SetUp(). This has to come before the shots, because the items
    // take their chat from m_chat when they are created.
    m_chat = makeChat({.me = kMe, .sms = 1, .type = 1, .lastReaders = {}, .readers = {}});
    shootBoth("sms_text", [&](uint64_t from) {
        auto reacted = text(from, 1, "Your table for four is ready at 7 pm.");
        reacted->emojis = {{kAnn, 0}};
        auto edited = text(from, 2, "Reply STOP to opt out.");
        edited->flags = ZazMessage::kFlagEdited;
        return std::vector<MessagePtr>{reacted, edited};
    });
}

TEST_F(KindsGallery, HoverButtonsOverAMessage)
{
    for (uint64_t from : {kMe, kAnn})
        shoot("hover_buttons", from, {text(from, 0, "Point at me: the buttons show beside the bubble.")},
              [](auto& items) { static_cast<GroupMessage&>(*items[0]).hoverButtons()->showButtons(); });
}

TEST_F(KindsGallery, DayDividerAndUnreadBar)
{
    // Yesterday's last message is the sender's; today's unread ones are Ann's.
    shootBoth("divider_unread", [&](uint64_t from) {
        // Minus 1440 minutes is 09:00 on 4 March, the day before the other two, which brings out
        // the day divider.
        auto yesterday = text(from, -24 * 60, "See you tomorrow.");
        auto first = text(kAnn, 0, "Good morning, the first unread one.");
        // Set again for each side, since each side has a new first message with a handle of its
        // own.
        unread = first->handle();
        return std::vector<MessagePtr>{yesterday, first, text(kAnn, 1, "And a second.")};
    });
}

TEST_F(KindsGallery, MentionsLinksAndPreviews)
{
    shootBoth("links", [&](uint64_t from) {
        auto a = text(from, 0, "");
        a->textEntries = {{"Hi ", kPlain, 0},
                          {"@Bob Stone", kMention, kBob},
                          {", see ", kPlain, 0},
                          {"https://example.com/docs", kLink, 0}};
        // The preview belongs to the link entry with the same address. The second message has a
        // link but no urls entry, so it shows the plain case.
        a->urls = {{"https://example.com/docs", "Example documentation", ""}};
        auto b = text(from, 1, "");
        b->textEntries = {{"Plain link without a preview: ", kPlain, 0}, {"https://example.org/a?b=c", kLink, 0}};
        return std::vector<MessagePtr>{a, b};
    });
}

TEST_F(KindsGallery, QuotesAndForwards)
{
    shootBoth("quote", [&](uint64_t from) {
        const uint64_t other = from == kMe ? kAnn : kMe;
        auto original = text(other, 0, "Can we move the review to 3 pm?");
        auto quote = message(ZazMsgType::quote, from, 2, "3 pm works for me.");
        TKD::Zaz::ZazMsgQuote q;
        // The quote refers to the original by its timestamp, so it is taken from that message and
        // not typed in. The name below has to follow the same choice of sender.
        q.sentTS = original->ts;
        q.fromName = other == kMe ? "Mia Park" : "Ann Lee";
        quote->meta = q;
        quote->altText = original->text;
        return std::vector<MessagePtr>{original, quote};
    });
    shootBoth("forward", [&](uint64_t from) {
        auto fwd = text(from, 0, "The parcel arrives on Thursday.");
        TKD::Zaz::ZazForwardInfo info;
        // Bob is neither of the two senders, so the forward names a third person on both sides.
        info.fromUid = kBob;
        info.fromName = "Bob Stone";
        fwd->forwardInfo = info;
        return std::vector<MessagePtr>{fwd};
    });
}

TEST_F(KindsGallery, AttachmentsPicturesAndFiles)
{
    shootBoth("attachment_picture", [&](uint64_t from) {
        return std::vector<MessagePtr>{attachments({localPicture("one.png", 1200, 700, QColor(0xFF9B6CF0))}, from, 0)};
    });
    shootBoth("attachment_pictures", [&](uint64_t from) {
        return std::vector<MessagePtr>{attachments({localPicture("a.png", 800, 600, QColor(0xFF6897F0)),
                                                    localPicture("b.png", 600, 800, QColor(0xFF38A727)),
                                                    localPicture("c.png", 900, 500, QColor(0xFFFFC12F))},
                                                   from, 0, "Photos from the site visit")};
    });
    shootBoth("attachment_files", [&](uint64_t from) {
        auto files = attachments({file("Quarterly report.pdf", 2400000), file("logs.zip", 13000)}, from, 0);
        // Progress is stored by message and by the file's place in it. File 0 stands at 960000 of
        // 2400000 bytes, or 40 percent; file 1 has no entry.
        downloads[{files->impl, 0}] = {960000, 2, 0};
        return std::vector<MessagePtr>{
            files, attachments({file("Invoice 2025-03.xlsx", 48000)}, from, 1, "Here is the invoice")};
    });
    // A download that failed and a picture that could not be loaded.
    for (uint64_t from : {kMe, kAnn}) {
        auto failed = attachments({picture(640, 480)}, from, 0);
        downloads[{failed->impl, 0}] = {0, 4, 0};
        shoot("attachment_failed", from, {failed, attachments({picture(640, 480)}, from, 1)}, [](auto& items) {
            // The failure is set on the view's state after the first layout, because no item
            // exists before that. dropCache() then makes the row paint anew instead of reusing
            // what it drew earlier.
            viewOf(*items[1])->state()->loadFailed = true;
            items[1]->dropCache();
        });
    }
    // Neither file has an address yet, and the upload entries put them at 300 of 1000 and 700 of
    // 1000, so the two bars stand at 30 and 70 percent. Shot for kMe alone, since an upload in
    // progress is seen by its sender.
    auto sending =
        attachmentMsg({localPicture("e.png", 700, 500, QColor(0xFF3EB6C9), false), file("draft.docx", 30000, "")}, kMe);
    sending->time = ZazMessage::kPendingTime;
    uploads[{sending->impl, 0}] = {300, 1000};
    uploads[{sending->impl, 1}] = {700, 1000};
    shoot("attachment_uploading", kMe, {sending});
}

TEST_F(KindsGallery, SharedContactsAndVoicemails)
{
    shootBoth("contact", [&](uint64_t from) {
        auto cards = message(ZazMsgType::contacts, from, 0);
        TKD::Zaz::ZazContactsInfo ci(true, false);
        ci.contacts = {{"", kAnn, "", ""}, {"", kBob, "", "Bob from the warehouse team"}};
        cards->contactsInfo = ci;
        return std::vector<MessagePtr>{cards};
    });
    // player.levels is a bare pointer into this vector, so it is static and outlives the shots.
    // The values stay within 60 to 239: k = 4 gives 208 and k = 5 wraps round to 65.
    static const std::vector<int32_t> levels = [] {
        std::vector<int32_t> v;
        for (int k = 0; k < 75; ++k) v.push_back(60 + (k * 37) % 180);
        return v;
    }();
    player.levels = levels.data();
    player.levelsCount = uint32_t(levels.size());
    player.transcriptState = 2;
    // The player counts in thousandths of the unit used by the message: 75000 here is the same
    // length as v.duration = 75 below. Position 30000 puts playback at 40 percent.
    player.duration = 75000;
    player.position = 30000;
    player.state = 5;
    shootBoth("voicemail", [&](uint64_t from) {
        TKD::Zaz::ZazVoicemailInfo v;
        v.url = "https://vm.example.org/a.mp3";
        v.transcriptUrl = "https://vm.example.org/t/1";
        v.transcriptStatus = 2;
        v.duration = 75;
        return std::vector<MessagePtr>{message(ZazMsgType::voicemail, from, 0, "", v)};
    });
}

TEST_F(KindsGallery, PollsChoosingAndResults)
{
    shootBoth("poll", [&](uint64_t from) {
        TKD::Zaz::ZazPollInfo open;
        open.question = "Where do we eat?";
        open.options = {"Pizza", "Sushi", "A very long option text that cannot fit on one line of the poll"};
        TKD::Zaz::ZazPollInfo done;
        done.question = "Tea or coffee?";
        done.options = {"Tea", "Coffee"};
        done.textProvided = true;
        auto choosing = message(ZazMsgType::poll, from, 0, open.question, open);
        auto results = message(ZazMsgType::poll, from, 5, "Vote before the meeting, please.", done);
        // Three voters, with counters 1 and 2 adding up to 3. 0b10 has bit 1 set, the second
        // option, so my own vote is Coffee. The poll above gets no such call and therefore counts
        // as not voted on.
        setPoll(*results, kMe, 3, 0b10, {1, 2});
        return std::vector<MessagePtr>{choosing, results};
    });
}

TEST_F(KindsGallery, PaymentsAndInvoices)
{
    // Sender and payer are separate arguments so that a test can make them differ, as the second
    // shot below does.
    const auto payment = [&](uint64_t sender, uint64_t payer, int64_t amount, QString description, int minutes) {
        TKD::Zaz::ZazStripePaymentInfo info;
        info.from = payer;
        info.amount = amount;
        info.description = std::move(description);
        return message(ZazMsgType::stripePayment, sender, minutes, "Payment", info);
    };
    const auto invoice = [&](uint64_t sender, bool paid, int64_t amount, QString description, int minutes) {
        TKD::Zaz::ZazStripeInvoiceInfo info;
        info.isPaid = paid;
        info.amount = amount;
        info.description = std::move(description);
        // An unpaid invoice keeps its receipt address empty, so the pair shot below covers an
        // invoice with a receipt and one without.
        if (paid) info.receiptUrl = "https://pay.stripe.test/r/1";
        return message(ZazMsgType::stripeInvoice, sender, minutes, "Invoice", info);
    };
    shootBoth("payment",
              [&](uint64_t from) { return std::vector<MessagePtr>{payment(from, from, 1200, "Dinner on Friday", 0)}; });
    // A payment tile that a member other than the payer sends reads as its plain text; the
    // assistant's (user 0) reads as a tile.
    shoot("payment_forged", kAnn, {payment(kAnn, kMe, 50000, "", 0), payment(0, kMe, 500, "Tallik Payment", 5)});
    shootBoth("invoice", [&](uint64_t from) {
        return std::vector<MessagePtr>{invoice(from, false, 4200, "Design work for the March release", 0),
                                       invoice(from, true, 99900, "Annual plan", 5)};
    });
}

TEST_F(KindsGallery, KindsWithoutAnItemOfTheirOwnReadAsText)
{
    shootBoth("other_kinds", [&](uint64_t from) {
        return std::vector<MessagePtr>{message(ZazMsgType::mentionNotify, from, 0, "Mia mentioned you in Project team"),
                                       message(ZazMsgType::hubInvite, from, 1, "Join the Build group"),
                                       message(ZazMsgType::connectRequest, from, 2, "Ann wants to connect")};
    });
}

TEST_F(KindsGallery, AnimatedImages)
{
    shootBoth("gif", [&](uint64_t from) {
        TKD::Zaz::ZazGiphyMeta gif;
        gif.id = "tk07";
        return std::vector<MessagePtr>{message(ZazMsgType::giphy, from, 0, "Giphy", gif)};
    });
}

TEST_F(KindsGallery, DocumentsPodcastsEmailsAndMeetings)
{
    shootBoth("document", [&](uint64_t from) {
        TKD::Zaz::ZazNdaInfo doc;
        doc.templateName = "Supplier NDA";
        doc.templateUrl = "https://sign.example/template";
        doc.status = "pending";
        // One signer with the flag off and one with it on, so both states show in the same tile.
        doc.signers = {{"0", {"https://sign.example/me", false}}, {"8", {"https://sign.example/8", true}}};
        doc.textProvided = true;
        TKD::Zaz::ZazDropBoxSignInfo dbs;
        dbs.documentName = "Lease.pdf";
        dbs.status = "completed";
        dbs.textProvided = true;
        return std::vector<MessagePtr>{message(ZazMsgType::nda, from, 0, "Please sign the NDA.", doc),
                                       message(ZazMsgType::dropBoxSign, from, 5, "Sign by Friday.", dbs)};
    });
    shootBoth("podcast", [&](uint64_t from) {
        TKD::Zaz::ZazPodcastEpisodeInfo p;
        p.name = "Build Notes";
        p.title = "Episode 12: flaky sockets";
        p.duration = 125;
        p.player = "https://pod.example/play/12";
        return std::vector<MessagePtr>{message(ZazMsgType::podcast, from, 0, "New episode is out.", p)};
    });
    shootBoth("email", [&](uint64_t from) {
        TKD::Zaz::ZazEmailInfo mail;
        mail.from = "ann@mail.example";
        mail.subject = "Quarterly numbers";
        return std::vector<MessagePtr>{message(ZazMsgType::email, from, 0, "See the attached numbers.", mail)};
    });
    shootBoth("meeting", [&](uint64_t from) {
        TKD::Zaz::ZazMeetingInfo meeting;
        meeting.meetingId = 1;
        meeting.meetingTitle = "Design review";
        // Fixed like the message times, four days after the message, so the tile's date does not
        // move with the day of the run.
        meeting.meetingStartTime = at(2025, 3, 9, 15, 0, 0);
        meeting.from = from;
        meeting.textProvided = true;
        return std::vector<MessagePtr>{message(ZazMsgType::meetingInfo, from, 0, "Agenda in the doc.", meeting)};
    });
}

TEST_F(KindsGallery, NoticesCallsRecordingsJoinsAndInvitations)
{
    shootBoth("call", [&](uint64_t from) {
        return std::vector<MessagePtr>{message(ZazMsgType::call, from, 0, "", TKD::Zaz::ZazCallMsgInfo(1, 0)),
                                       message(ZazMsgType::call, from, 5, "", TKD::Zaz::ZazCallMsgInfo(2, 0)),
                                       message(ZazMsgType::call, from, 10, "", TKD::Zaz::ZazCallMsgInfo(3, 75))};
    });
    shootBoth("recording", [&](uint64_t from) {
        // One recording serves both kinds; each message gets its own copy of it as meta.
        TKD::Zaz::ZazRecording rec;
        rec.sid = "r-42";
        return std::vector<MessagePtr>{message(ZazMsgType::spcRecording, from, 0, "", rec),
                                       message(ZazMsgType::confRecording, from, 5, "", rec)};
    });
    shootBoth("join_leave", [&](uint64_t from) {
        auto join = message(ZazMsgType::join, from, 0);
        // The person acted on is Bob in all three notices, never the sender, so the own and peer
        // pictures differ just in who acts.
        join->otherUid = kBob;
        auto leave = message(ZazMsgType::leave, from, 5);
        leave->otherUid = kBob;
        auto shared = message(ZazMsgType::shareHistory, from, 10);
        shared->otherUid = kBob;
        return std::vector<MessagePtr>{join, leave, shared};
    });
    shootBoth("invitation", [&](uint64_t from) {
        auto failed = message(ZazMsgType::chatInvite, from, 5, "", QString("sent"));
        // Fails the second of three invitations, so the failed row can be compared with a sent one
        // directly above it.
        failed->errorCode = 403;
        return std::vector<MessagePtr>{message(ZazMsgType::chatInvite, from, 0, "", QString("sent")), failed,
                                       message(ZazMsgType::smsInvite, from, 10)};
    });
}

} // namespace
