// alice sends, edits, reacts to and deletes messages through the exports against the local service;
// bob's client sees each change. History reports are asserted on the UI queue's thread.
#include "UxTestSupport/MsgPairFixture.h"
#include "TKD/Handle.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using UxTest::MsgEvent;
using ZAZ::UI::AMessage;

using UxTest::Native;
using UxTest::str;

// In these tests a is alice's client with her chat ours, and b is bob's client with the same
// conversation as theirs.
class SendAndChange : public UxTest::MsgPairFixture {
protected:
    // The first onNewMessage among the callbacks.
    static std::optional<MsgEvent> added(const std::vector<MsgEvent>& all)
    {
        // Gives the earliest match as a copy, or nullopt if the list has none.
        for (const MsgEvent& e : all)
            if (e.what == "added") return e;
        return std::nullopt;
    }
};

// Follows one message through its whole life. Each step waits for the other side before the next
// begins, because messages are found by their current text, which the edit changes.
TEST_F(SendAndChange, AttachmentMessageIsEchoedThenEditedReactedAndDeleted)
{
    const std::string content(3000, 'x');
    const std::string path = file("photo.png", content);
    tkd_zaz_msg* sent = nullptr;
    a.w.ui.run([&] {
        auto* request = tkd_zaz_smr_create();
        // Inside this lambda file is the string argument and hides the fixture's file() helper, so
        // the path has to be made before it.
        Native text("look at this"), file(path), none("");
        tkd_zaz_smr_swapText(request, text.s.handle);
        tkd_zaz_smr_addAttachment(request, file.s.handle, 40, 30, none.s.handle, 0, 0);
        sent = tkd_zaz_chat_sendMessageEx(TKD::handleOf<tkd_zaz_chat>(ours), request);
        // The request is no longer needed once the send has returned: the file path below is read
        // from the message.
        tkd_zaz_smr_destroy(request);
        ASSERT_NE(sent, nullptr);
        // A pending message has all ones in the upper 32 bits of its time stamp, for example
        // 0xFFFFFFFF00000001 >> 32 == 0xFFFFFFFF.
        EXPECT_EQ(tkd_zaz_msg_info(sent, 0).ts >> 32, 0xFFFFFFFFull) << "pending until the service approves it";
        const uint32_t now = ours->netClient()->serverTime();
        EXPECT_LE(tkd_zaz_msg_info(sent, 0).writtenAt, now);
        // Together with the line above this allows five seconds: with now at 1000, 995 to 1000
        // pass. Adding 5 on the left avoids an unsigned subtraction that could wrap.
        EXPECT_GE(tkd_zaz_msg_info(sent, 0).writtenAt + 5, now) << "dated when written while it waits";
        auto* uad = tkd_zaz_msg_uad(sent);
        ASSERT_NE(uad, nullptr);
        EXPECT_EQ(str(tkd_zaz_uad_filePath(uad, 0)), path);
        // Only one attachment was added, so index 1 is past the end and yields an empty string.
        EXPECT_EQ(str(tkd_zaz_uad_filePath(uad, 1)), "");
        EXPECT_EQ(str(tkd_zaz_uad_previewPath(uad, 0)), "");
    });
    // The handle is fetched again by text, so from here on sent refers to the approved message.
    ASSERT_TRUE(a.until([&] { return (sent = TKD::handleOf<tkd_zaz_msg>(ourMessage("look at this"))) != nullptr; }))
        << "approved";
    a.w.ui.run([&] { EXPECT_EQ(tkd_zaz_msg_info(sent, 0).writtenAt, 0u) << "the service's time once approved"; });
    for (const MsgEvent& e : events(kAlice))
        EXPECT_FALSE(e.what == "added" && (e.flags & 1u)) << "an own message is never unread";

    AMessage* theirsMsg = nullptr;
    // Waits for the message and then for its item to be Ready. Each pass creates its own view and
    // destroys it before returning, so repeated polling leaves none behind.
    ASSERT_TRUE(b.until([&] {
        theirsMsg = theirMessage("look at this");
        if (!theirsMsg) return false;
        auto* view = tkd_zaz_atm_create(TKD::handleOf<tkd_zaz_msg>(theirsMsg));
        const bool ready = tkd_zaz_atm_status(view) == ZAZ::UI::AttachmentItem::Ready;
        tkd_zaz_atm_destroy(view);
        return ready;
    })) << "bob sees the committed attachment";
    b.w.ui.run([&] {
        const tkd_zaz_MsgInfo info = tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(theirsMsg), 1);
        EXPECT_EQ(info.party, alice.id);
        EXPECT_EQ(info.kind, 2u) << "attachments";
        EXPECT_EQ(info.piecesCount, 0u) << "plain words only";
        auto* view = tkd_zaz_atm_create(TKD::handleOf<tkd_zaz_msg>(theirsMsg));
        ASSERT_EQ(tkd_zaz_atm_itemsCount(view), 1u);
        const tkd_zaz_AtmItem item = tkd_zaz_atm_item(view, 0);
        EXPECT_EQ(str(item.name), "photo.png");
        EXPECT_EQ(item.size, content.size());
        // The kind and size do not come from the pixels: the file holds 3000 letters, and the
        // width is the 40 passed to addAttachment.
        EXPECT_EQ(item.value, 2u) << "an image";
        EXPECT_EQ(item.width, 40u);
        EXPECT_FALSE(str(item.url).empty());
        tkd_zaz_atm_destroy(view);
    });
    {
        const std::optional<MsgEvent> echo = added(events(kBob));
        ASSERT_TRUE(echo);
        // The mask picks four bits and ignores the others: flags of 7 pass, while 23 fails because
        // the pending bit 16 is set.
        EXPECT_EQ(echo->flags & (1u | 2u | 4u | 16u), 1u | 2u | 4u) << "unread, live, newest, not pending";
    }
    EXPECT_TRUE(allOnUiThread(b, kBob));
    // Finishing the upload is itself an edit that moves editTS past sentTS. Waiting for its answer
    // matters, as the flag check below would otherwise prove nothing.
    ASSERT_TRUE(a.until([&] {
        const auto* m = TKD::objectOrNull<AMessage>(sent);
        return !m->action && m->editTS > m->sentTS;
    })) << "the edit that finishes the upload is answered";
    // Bit 2 of the info's flags marks an edit; in the callback flags above the same bit means
    // live.
    a.w.ui.run([&] { EXPECT_EQ(tkd_zaz_msg_info(sent, 0).flags & 2u, 0u) << "finishing the upload is no edit"; });
    b.w.ui.run([&] {
        EXPECT_GT(theirsMsg->editTS, theirsMsg->sentTS) << "bob took the version that finished the upload";
        EXPECT_EQ(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(theirsMsg), 1).flags & 2u, 0u)
            << "nor is it for bob, who saw the upload pending";
    });

    a.w.ui.run([&] {
        Native edited("look at https://example.com/photo now");
        tkd_zaz_chat_editMessage(TKD::handleOf<tkd_zaz_chat>(ours), sent, edited.s.handle, nullptr);
        // The old split belongs to the old text, so the flag must drop for the pieces to be worked
        // out again.
        EXPECT_FALSE(TKD::objectOrNull<AMessage>(sent)->flags & ZAZ::UxMessage::PiecesReady) << "runs dropped";
    });
    ASSERT_TRUE(b.until([&] { return theirMessage("look at https://example.com/photo now") != nullptr; }));
    b.w.ui.run([&] {
        const tkd_zaz_MsgInfo info =
            tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(theirMessage("look at https://example.com/photo now")), 1);
        // The words before the address, the address itself and the word after it; the first text,
        // with no address, had 0.
        EXPECT_EQ(info.piecesCount, 3u) << "the edited text is split again";
        EXPECT_NE(info.flags & 2u, 0u) << "alice's edit is marked for bob";
    });
    ASSERT_TRUE(a.until([&] { return (tkd_zaz_msg_info(sent, 0).flags & 2u) != 0; })) << "a person's edit is marked";

    a.w.ui.run([&] {
        tkd_zaz_chat_setMsgEmoji(TKD::handleOf<tkd_zaz_chat>(ours), sent, 0x1F44D);
        // Alice's own count rises without waiting for the service, whereas bob's has to be polled
        // for.
        EXPECT_EQ(tkd_zaz_msg_info(sent, 0).reactions, 1u) << "recorded at once";
    });
    ASSERT_TRUE(b.until([&] {
        AMessage* m = theirMessage("look at https://example.com/photo now");
        return m && tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(m), 0).reactions == 1;
    }));
    b.w.ui.run([&] {
        const tkd_zaz_MsgEmoji e =
            tkd_zaz_msg_emoji(TKD::handleOf<tkd_zaz_msg>(theirMessage("look at https://example.com/photo now")), 0);
        EXPECT_EQ(e.userId, alice.id);
        EXPECT_EQ(e.code, 0x1F44Du);
    });

    // Taken before the delete, since earlier steps may already have been counted. The two kinds
    // are added up so that the deletion may be reported as either one.
    const size_t removedBefore = count(kBob, "removed") + count(kBob, "changed");
    a.w.ui.run([&] { tkd_zaz_chat_deleteMessage(TKD::handleOf<tkd_zaz_chat>(ours), sent); });
    ASSERT_TRUE(b.until([&] {
        return theirMessage("look at https://example.com/photo now") == nullptr &&
               count(kBob, "removed") + count(kBob, "changed") > removedBefore;
    })) << "bob's copy is deleted";
    EXPECT_TRUE(allOnUiThread(b, kBob));
    EXPECT_TRUE(allOnUiThread(a, kAlice));
}

TEST_F(SendAndChange, PlainSendWipeAndUserData)
{
    tkd_zaz_msg* sent = nullptr;
    a.w.ui.run([&] {
        Native text("voicemail here");
        sent = tkd_zaz_chat_sendMessage(TKD::handleOf<tkd_zaz_chat>(ours), text.s.handle);
    });
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(a.until([&] { return (sent = TKD::handleOf<tkd_zaz_msg>(ourMessage("voicemail here"))) != nullptr; }));
    ASSERT_TRUE(b.until([&] { return theirMessage("voicemail here") != nullptr; }));
    a.w.ui.run([&] {
        tkd_zaz_chat_setVmTranscriptRemoved(TKD::handleOf<tkd_zaz_chat>(ours), sent);
        EXPECT_EQ(tkd_zaz_chat_getVmTranscriptRemoved(sent), 1) << "shown at once";
    });
    ASSERT_TRUE(a.until([&] {
        // Looks for the exact bytes, including the space after the colon, in what the service
        // received from alice.
        for (auto& r : chat->received())
            if (r.userId == alice.id && r.bytes.find("{\"vm_transcript\": true}") != std::string::npos) return true;
        return false;
    })) << "the user data reaches the service";
    // Kept outside the lambda because the last step derives an unknown time stamp from it.
    uint64_t ts = 0;
    a.w.ui.run([&] {
        ts = tkd_zaz_msg_info(sent, 0).ts;
        tkd_zaz_chat_wipeMessageById(TKD::handleOf<tkd_zaz_chat>(ours), ts);
        EXPECT_EQ(tkd_zaz_msg_isWipe(sent), 1) << "marked at once";
    });
    // Drops earlier lines, so the one counted below belongs to the time stamp that matches no
    // message.
    log.clear();
    a.w.ui.run([&] { tkd_zaz_chat_wipeMessageById(TKD::handleOf<tkd_zaz_chat>(ours), ts + 999); });
    EXPECT_EQ(log.countContaining("not found for wipe"), 1u);
}

TEST_F(SendAndChange, ForwardAndResendWithoutLocalFiles)
{
    tkd_zaz_msg* original = nullptr;
    a.w.ui.run([&] {
        Native text("forward me");
        original = tkd_zaz_chat_sendMessage(TKD::handleOf<tkd_zaz_chat>(ours), text.s.handle);
    });
    ASSERT_TRUE(a.until([&] { return (original = TKD::handleOf<tkd_zaz_msg>(ourMessage("forward me"))) != nullptr; }));
    void* forwarded = nullptr;
    a.w.ui.run([&] { forwarded = tkd_zaz_chat_forwardMessage(TKD::handleOf<tkd_zaz_chat>(ours), original, nullptr); });
    ASSERT_NE(forwarded, nullptr);
    ASSERT_TRUE(b.until([&] {
        size_t n = 0;
        // The original and its forward have the same text, so a lookup by text could not tell one
        // from two; the list is walked from the newest back and must give 2.
        for (AMessage* m = theirs->messages().lastMessage(); m; m = m->prev) n += m->text == "forward me" ? 1 : 0;
        return n == 2;
    })) << "the forward carries the text";
    b.w.ui.run([&] {
        // The forward was sent last, so it is the newest message in bob's list.
        const std::string meta =
            str(tkd_zaz_msg_info(TKD::handleOf<tkd_zaz_msg>(theirs->messages().lastMessage()), 0).meta);
        EXPECT_NE(meta.find("\"forward\""), std::string::npos) << meta;
    });

    // A failed message whose files are all in the quoted list: the resend carries none.
    auto* failed = new ZAZ::UxMessage(0xFFFFFFFF00000999ull);
    failed->type = AMessage::Message;
    failed->text = "again";
    failed->meta = "{\"type\":\"attachment\",\"quoted\":{\"meta\":{\"status\":\"ready\",\"name\":\"q.png\"}}}";
    // Derived from meta, so it must be set after it.
    failed->metaType = AMessage::metaTypeOf(failed->meta);
    tkd_zaz_msg* resent = nullptr;
    a.w.ui.run([&] {
        resent = tkd_zaz_chat_resendMessage(TKD::handleOf<tkd_zaz_chat>(ours), TKD::handleOf<tkd_zaz_msg>(failed));
        ASSERT_NE(resent, nullptr);
        // Unlike the attachment message in the first test, which has an upload object right after
        // sending.
        EXPECT_EQ(tkd_zaz_msg_uad(resent), nullptr) << "no upload";
        EXPECT_EQ(str(tkd_zaz_msg_info(resent, 0).text), "again");
    });
    ASSERT_TRUE(b.until([&] { return theirMessage("again") != nullptr; }));
    // The resent message has to be approved first, because the removal below is meant to be
    // refused for that very reason.
    ASSERT_TRUE(a.until([&] { return (resent = TKD::handleOf<tkd_zaz_msg>(ourMessage("again"))) != nullptr; }));
    log.clear();
    a.w.ui.run([&] { tkd_zaz_chat_removeFailedMessage(TKD::handleOf<tkd_zaz_chat>(ours), resent); });
    EXPECT_EQ(log.countContaining("ZAZ::UI failed remove failed message"), 1u) << "an approved message stays";
    // The test created this message itself, so it gives up its own reference here.
    tkd_zaz_msg_release(TKD::handleOf<tkd_zaz_msg>(failed));
}

} // namespace
