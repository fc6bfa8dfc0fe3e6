// The meta texts messages carry: attachments (one item, several, the older "files" list, files on a
// quote), conference-call records, quotes and forwards, written and read back.
#include "TestSupport/LogCapture.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"
#include "ZAZ/UI/Chats/ForwardedMessage.h"
#include "ZAZ/UI/Calls/MRXCallMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/QuoteMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ZAZ::UI::AMessage;
using ZAZ::UI::AttachmentItem;
using ZAZ::UI::AttachmentMessage;
using ZAZ::UI::MRXCallMessage;

// A received message of user 7 with these texts.
RefObj::Ptr<AMessage> received(const std::string& text, const std::string& meta, const std::string& userData = {})
{
    auto m = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage);
    m->senderId = 7;
    m->timeStamp = (uint64_t(1000) << 32) | 1;
    m->text = text;
    // The third text carries the meta and the fourth the user data. Everything the tests read of a
    // message starts from these two and the plain text.
    m->textThree = meta;
    m->textFour = userData;
    // There is no chat behind the message, so what is read comes from the texts alone.
    ZAZ::UI::MessageInfo info(nullptr, AMessage::Message, 0, m->timeStamp);
    info.message = m.get();
    return RefObj::Ptr<AMessage>::adopt(new AMessage(info));
}

AttachmentItem item(const std::string& name, uint32_t status, const std::string& sid, uint64_t size)
{
    AttachmentItem i;
    i.name = name;
    i.status = status;
    i.sid = sid;
    i.size = size;
    return i;
}

// The local paths are left out on purpose: they are not written to the meta, so they cannot
// survive the round trip.
void expectSameItem(const AttachmentItem& a, const AttachmentItem& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.sid, b.sid);
    EXPECT_EQ(a.publishURI, b.publishURI);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.duration, b.duration);
    EXPECT_EQ(a.previewSid, b.previewSid);
    EXPECT_EQ(a.previewPublishURI, b.previewPublishURI);
    EXPECT_EQ(a.previewSize, b.previewSize);
    EXPECT_EQ(a.previewWidth, b.previewWidth);
    EXPECT_EQ(a.previewHeight, b.previewHeight);
}

TEST(AttachmentMeta, OneItemIsWrittenInTheObjectItselfWithoutItems)
{
    AttachmentMessage a;
    a.atype = 2;
    a.device = "desktop";
    AttachmentItem photo = item("photo.png", AttachmentItem::Ready, "S1", 2048);
    photo.width = 640;
    photo.height = 480;
    photo.publishURI = "https://files.example/p/S1";
    photo.previewSid = "P1";
    photo.previewSize = 300;
    photo.previewWidth = 64;
    photo.previewHeight = 48;
    a.items.push_back(photo);
    // toMeta() also takes the message the attachment belongs to and builds on the meta it has.
    // This one has none, so the result holds only the attachment's own fields.
    AMessage empty(uint64_t(1));
    std::string meta;
    a.toMeta(meta, empty);
    // The whole text is compared, so the order of the keys counts as well. The numbers 2 and Ready
    // are written as the words "image" and "ready", and fields without a value, such as duration,
    // are left out.
    EXPECT_EQ(meta, "{\"type\":\"attachment\",\"atype\":\"image\",\"device\":\"desktop\",\"status\":\"ready\","
                    "\"name\":\"photo.png\",\"size\":2048,\"width\":640,\"height\":480,\"sid\":\"S1\","
                    "\"publishURI\":\"https://files.example/p/S1\",\"preview\":{\"sid\":\"P1\",\"size\":300,"
                    "\"width\":64,\"height\":48}}");

    RefObj::Ptr<AMessage> back = received("", meta);
    // The type "attachment" is kept as number 2. The quote in a later test gives 3.
    EXPECT_EQ(back->metaType, 2u);
    AttachmentMessage read(*back);
    EXPECT_EQ(read.atype, 2u);
    EXPECT_EQ(read.device, "desktop");
    ASSERT_EQ(read.items.size(), 1u);
    expectSameItem(read.items[0], photo);
    EXPECT_EQ(read.status(), uint32_t(AttachmentItem::Ready));
}

TEST(AttachmentMeta, ThreeItemsWriteTheSecondAndThirdUnderItems)
{
    AttachmentMessage a;
    a.atype = 1;
    // The first item goes into the object itself, so "items" lists only b.txt and c.txt. The empty
    // sid of b.txt is not written.
    a.items = {item("a.txt", AttachmentItem::Ready, "A", 1), item("b.txt", AttachmentItem::Failed, "", 2),
               item("c.txt", AttachmentItem::Pending, "C", 3)};
    a.items[2].duration = 9;
    AMessage empty(uint64_t(1));
    std::string meta;
    a.toMeta(meta, empty);
    EXPECT_NE(meta.find("\"items\":[{\"status\":\"failed\",\"name\":\"b.txt\",\"size\":2},"
                        "{\"status\":\"pending\",\"name\":\"c.txt\",\"size\":3,\"duration\":9,\"sid\":\"C\"}]"),
              std::string::npos)
        << meta;

    RefObj::Ptr<AMessage> back = received("", meta);
    AttachmentMessage read(*back);
    ASSERT_EQ(read.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) expectSameItem(read.items[i], a.items[i]);
    // a.txt is ready and is passed over. b.txt comes next and gives Failed, and the pending c.txt
    // after it is no longer looked at.
    EXPECT_EQ(read.status(), uint32_t(AttachmentItem::Failed)) << "the first item that is not ready";
}

TEST(AttachmentMeta, FilesListAndNumbersAreRead)
{
    // Of the four entries two remain. "skip" is no object and {"name":"none"} has neither sid nor
    // status. The last has a status that is not known, so it stays with status 0. Numbers are
    // taken in either form: status 4 as a number and size "12" as text.
    RefObj::Ptr<AMessage> m = received("report.pdf", R"({"type":"attachment","atype":7,"files":[)"
                                                     R"({"sid":"F1","status":4,"size":"12"},"skip",{"name":"none"},)"
                                                     R"({"status":"weird"}]})");
    AttachmentMessage read(*m);
    EXPECT_EQ(read.atype, 7u);
    ASSERT_EQ(read.items.size(), 2u) << "only objects with a sid or a status";
    EXPECT_EQ(read.items[0].sid, "F1");
    EXPECT_EQ(read.items[0].status, 4u);
    EXPECT_EQ(read.items[0].size, 12u);
    EXPECT_EQ(read.items[1].status, 0u);
    EXPECT_EQ(AttachmentMessage().status(), 1u) << "no item";
}

TEST(AttachmentMeta, TopItemWithoutNameTakesTheText)
{
    RefObj::Ptr<AMessage> m = received("notes.txt", R"({"type":"attachment","sid":"X","status":"ready"})");
    // The item has a sid and a status but no name, so the text of the message, "notes.txt", serves
    // as the file name.
    AttachmentMessage read(*m);
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0].name, "notes.txt");
}

TEST(AttachmentMeta, FilesOnAQuoteReplaceItsFilesList)
{
    RefObj::Ptr<AMessage> m = received("look", R"({"type":"quote","sentTS":5,"files":[{"sid":"old"}]})");
    ASSERT_EQ(m->metaType, 3u);
    AttachmentMessage a;
    a.items = {item("n.txt", AttachmentItem::Ready, "new", 4)};
    std::string meta;
    // Because the message is a quote, its type and sentTS have to stay. The item goes under
    // "files" in place of the old list, and not into the object itself.
    a.toMeta(meta, *m);
    EXPECT_EQ(meta, R"({"files":[{"status":"ready","name":"n.txt","size":4,"sid":"new"}],"sentTS":5,"type":"quote"})");
}

TEST(AttachmentMeta, LocalPathsComeOnlyFromTheUploadersAppData)
{
    // This shares only the base class with the uploader's data. The slot in the message can hold
    // either kind, so UploaderAppData::of() has to tell them apart by their actual type.
    struct OtherAppData : ZAZ::UI::MsgAppData {
        std::string note = "not an upload";
    };
    const std::string meta = R"({"type":"attachment","atype":"file","status":"ready","name":"a","sid":"A",)"
                             R"("items":[{"status":"ready","name":"b","sid":"B"}]})";
    RefObj::Ptr<AMessage> m = received("", meta);
    auto upload = std::make_unique<ZAZ::UI::UploaderAppData>();
    // The paths are matched by position: the first pair belongs to the item in the object itself
    // and the second to the first entry of "items". Each pair is a file and its preview, and b.bin
    // has no preview.
    upload->paths = {{"/home/u/a.bin", "/home/u/a.png"}, {"/home/u/b.bin", ""}};
    m->uploaderData = std::move(upload);
    AttachmentMessage own(*m);
    ASSERT_EQ(own.items.size(), 2u);
    EXPECT_EQ(own.items[0].localPath, "/home/u/a.bin");
    EXPECT_EQ(own.items[0].previewLocalPath, "/home/u/a.png");
    EXPECT_EQ(own.items[1].localPath, "/home/u/b.bin");
    EXPECT_NE(ZAZ::UI::UploaderAppData::of(*m), nullptr);

    m->uploaderData = std::make_unique<OtherAppData>();
    EXPECT_EQ(ZAZ::UI::UploaderAppData::of(*m), nullptr) << "another kind of application data";
    // The meta is the same as before, so both items are still read. Only the local paths are gone,
    // because the other data is not taken for an upload.
    AttachmentMessage other(*m);
    ASSERT_EQ(other.items.size(), 2u);
    EXPECT_EQ(other.items[0].localPath, "");
    EXPECT_EQ(other.items[1].localPath, "");
}

TEST(AttachmentMeta, AMessageOwnsItsUploaderDataAndACloneHasNone)
{
    struct CountedData : ZAZ::UI::MsgAppData {
        explicit CountedData(int& gone) : gone(gone) {}
        ~CountedData() override { ++gone; }
        int& gone;
    };
    // Declared before the message, so that the counter outlives the data whose destructor writes
    // to it, even if the test ends early.
    int gone = 0;
    RefObj::Ptr<AMessage> m = received("", R"({"type":"attachment","status":"pending","name":"a"})");
    m->uploaderData = std::make_unique<CountedData>(gone);
    RefObj::Ptr<AMessage> copy = RefObj::Ptr<AMessage>::adopt(m->clone());
    // The data has a single owner. A clone that carried the same pointer would free it a second
    // time.
    EXPECT_EQ(copy->uploaderData, nullptr);
    copy = nullptr;
    EXPECT_EQ(gone, 0) << "the copy must not free the original's data";
    m = nullptr;
    EXPECT_EQ(gone, 1);
}

TEST(AttachmentMeta, UnreadableMetaGivesNoItems)
{
    TestSupport::LogCapture log;
    // The texts fail in different ways: empty, cut off, an array or a string where an object
    // belongs, and "items" as an object instead of a list. None may throw out of the constructor.
    const char* texts[] = {"", "{", "[1,2]", "{\"items\":{\"sid\":1}}", "\"text\"", "{\"type\":\"attachment\",\"x\":"};
    for (const char* text : texts) {
        RefObj::Ptr<AMessage> m = received("", text);
        AttachmentMessage read(*m);
        EXPECT_TRUE(read.items.empty()) << text;
    }
}

TEST(QuoteMeta, QuoteOfAQuoteKeepsTheInnerFilesButNotTheInnerQuote)
{
    // The quoted message is itself a quote of user 9, named X. The new quote must name its direct
    // sender instead, user 7 as Bob, and of the inner meta only the files are carried on.
    RefObj::Ptr<AMessage> inner = received(
        "files",
        R"({"type":"quote","sentTS":3,"fromUID":9,"fromName":"X","quoted":{"meta":{}},"files":[{"sid":"F"}]})");
    inner->peerName = "Bob";
    std::string meta;
    ZAZ::UI::QuoteMessage(meta, *inner, nullptr);
    EXPECT_EQ(meta, "{\"type\":\"quote\",\"sentTS\":" + std::to_string(inner->sentTS) +
                        ",\"fromUID\":7,\"fromName\":\"Bob\",\"quoted\":{\"meta\":{\"files\":[{\"sid\":\"F\"}]}}}");

    // A message quoting it reads the quoted files.
    RefObj::Ptr<AMessage> quoting = received("see", meta);
    AttachmentMessage read(*quoting);
    // The files of the quoted message are kept apart from the message's own items, so a reader
    // does not mistake them for new attachments.
    ASSERT_EQ(read.quotedItems.size(), 1u);
    EXPECT_EQ(read.quotedItems[0].sid, "F");
}

TEST(QuoteMeta, GuestSenderAndForeignTextsThatAreNotJson)
{
    TestSupport::LogCapture log;
    RefObj::Ptr<AMessage> m = received("hi", "{broken");
    // The flag decides which id is written. The message still has sender 7, but the quote gets
    // "fromGID" and no "fromUID".
    m->flags |= AMessage::GuestSender;
    m->guestID = "g-1";
    m->peerName = "Guest \"One\"";
    // Both the meta and the application meta are unreadable here, so "quoted" stays an empty
    // object. Copying either one in would make the whole quote unreadable.
    m->appMeta = "not json";
    std::string meta;
    ZAZ::UI::QuoteMessage(meta, *m, nullptr);
    EXPECT_EQ(meta, "{\"type\":\"quote\",\"sentTS\":" + std::to_string(m->sentTS) +
                        ",\"fromGID\":\"g-1\",\"fromName\":\"Guest \\\"One\\\"\",\"quoted\":{}}")
        << "texts that are not JSON are never inserted as JSON";
}

TEST(ForwardMeta, ForwardRecordJoinsTheForwardedMeta)
{
    TestSupport::LogCapture log;
    RefObj::Ptr<AMessage> m = received("fwd", R"({"type":"attachment","sid":"S","status":"ready"})");
    std::string meta;
    ZAZ::UI::ForwardedMessage(meta, *m, nullptr);
    // The forward record is added beside the fields of the attachment, which stay at the top
    // level. That is why the text below still reads as an attachment with one item.
    EXPECT_EQ(meta, "{\"forward\":{\"from_uid\":7,\"msg_ts\":" + std::to_string(m->sentTS) +
                        "},\"sid\":\"S\",\"status\":\"ready\",\"type\":\"attachment\"}");
    RefObj::Ptr<AMessage> back = received("fwd", meta);
    EXPECT_EQ(back->metaType, 2u);
    EXPECT_EQ(AttachmentMessage(*back).items.size(), 1u);
}

TEST(CallRecord, RecordsReadTheirStateParticipantsAndRecordings)
{
    TestSupport::LogCapture log;
    // The last four fields are the expected results. A record is counted only in the two rows with
    // call state 4, the unanswered and the rejected call. In the "missed" row the end reason
    // outweighs the status "live", and in the last row the broken user data must not spoil the
    // record.
    struct Case {
        const char* name;
        const char* meta;
        const char* userData;
        uint32_t status, endReason, callState;
        bool counted;
    } cases[] = {
        {"version 1", R"({"type":"MRX","status":"finished"})", "", 2, 0, 0, false},
        {"missed", R"({"type":"MRX","version":2,"status":"live","end_reason":"UNANSWERED"})", "", 4, 2, 4, true},
        {"joined", R"({"type":"MRX","version":2,"status":"moved"})", R"({"type":"call_state","state":"JOINED"})", 3, 0,
         2, false},
        {"bad user data", R"({"type":"MRX","version":2,"end_reason":"REJECTED"})", "{", 1, 1, 4, true},
    };
    for (const Case& c : cases) {
        RefObj::Ptr<AMessage> m = received("", c.meta, c.userData);
        MRXCallMessage r;
        EXPECT_TRUE(r.parse(m.get(), "", "")) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.endReason, c.endReason) << c.name;
        EXPECT_EQ(r.callState, c.callState) << c.name;
        // The flag has the opposite sense of the column: NotCounted is clear when the record
        // counts.
        EXPECT_EQ((m->flags & AMessage::NotCounted) == 0, c.counted) << c.name;
    }

    RefObj::Ptr<AMessage> m =
        received("",
                 R"({"type":"MRX","conf_number":62,"conf_parts":[{"id":61,"rec":true},7,{"id":1,"rec":"https://p/x"},)"
                 R"({"id":2,"rec":3}]})");
    // The duration runs from the sent stamp to the edit stamp in whole seconds, here from 1000 to
    // 1075, which gives 75.
    m->editTS = m->sentTS + (uint64_t(75) << 32);
    MRXCallMessage r;
    ASSERT_TRUE(r.parse(m.get(), "https://files/rec", "https://player/"));
    ASSERT_EQ(r.participants.size(), 2u) << "a non-object and a numeric rec are skipped";
    EXPECT_EQ(r.participants[0].id, 61u);
    // The conference number and the participant id are written in base 62: 62 becomes "10" and 61
    // the last digit, "z".
    EXPECT_EQ(r.participants[0].recordingFile, "https://files/rec/10/z");
    // With "rec" true, the player address is built around the recording's address, which has to be
    // escaped as a parameter. The slashes added for the two numbers become %2F, while those of the
    // given base stay.
    EXPECT_EQ(r.participants[0].recordingPlayer, "https://player/?audioRecordingUrl=https%3A//files/rec%2F10%2Fz");
    // A "rec" that is a text is used as the player address as it stands.
    EXPECT_EQ(r.participants[1].recordingPlayer, "https://p/x");
    EXPECT_EQ(r.duration(), 75u);
}

// Meta and user data come from other clients: a failure line names their size, and what the reader
// quotes of the text is escaped, so none of their line breaks reaches the log.
TEST(MessageMeta, UnreadableTextsAreLoggedOnOneLineEach)
{
    TestSupport::LogCapture log;
    // The text has a raw line break inside a string that is never closed. It is therefore
    // unreadable, and it would split a log line if it were copied as it is.
    const std::string broken = "{\"state\":\"JOINED\n[forged] line";
    const std::string size = "[<" + std::to_string(broken.size()) + " bytes>]: ";
    // Made first: a call record reads itself once when it is made.
    RefObj::Ptr<AMessage> record = received("", R"({"type":"MRX","version":2})", broken);
    RefObj::Ptr<AMessage> badRecord = received("", R"({"type":"MRX"})");
    // The broken text is put in after the message is made, so that the reading in the case below
    // is the one that meets it.
    badRecord->meta = broken;
    RefObj::Ptr<AMessage> badFiles = received("", R"({"type":"attachment"})");
    badFiles->meta = broken;
    struct Case {
        const char* head;
        std::function<void()> read;
    } cases[] = {
        {"ZAZ::UI:: fail parse message user data ",
         [&] {
             MRXCallMessage r;
             // Broken user data does not fail the record, since its meta is readable. Only the
             // call state falls back to 4.
             ASSERT_TRUE(r.parse(record.get(), "", ""));
             EXPECT_EQ(r.callState, 4u);
         }},
        {"ZAZ::UI:: fail parse message meta ",
         [&] {
             MRXCallMessage r;
             // Here the meta itself is broken, so nothing can be read and parse() returns false.
             EXPECT_FALSE(r.parse(badRecord.get(), "", ""));
         }},
        {"Fail parse message meta ", [&] { EXPECT_TRUE(AttachmentMessage(*badFiles).items.empty()); }},
    };
    for (const Case& c : cases) {
        // Making the messages may already have logged a failure, so the log is emptied before each
        // reading. The count of one then belongs to that reading alone.
        log.clear();
        c.read();
        EXPECT_EQ(log.countContaining(std::string(c.head) + size), 1u) << c.head << log.lines();
        // The raw text would contain these quotation marks unescaped. A quotation that has been
        // escaped does not match.
        EXPECT_EQ(log.countContaining("\"state\":\"JOINED"), 0u) << c.head << log.lines();
        for (const std::string& line : log.texts()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST(CallRecord, UnreadableRecordsNeverThrow)
{
    TestSupport::LogCapture log;
    for (const char* meta : {"{", R"({"conf_parts":"x"})", R"({"conf_parts":[null,[],{"rec":null}]})", "[]"}) {
        RefObj::Ptr<AMessage> m = received("", meta);
        MRXCallMessage r;
        // The return value is ignored because the texts differ in how far they can be read. What
        // they share is that no exception leaves parse() and no participant comes out.
        r.parse(m.get(), "", "");
        EXPECT_TRUE(r.participants.empty()) << meta;
    }
}

} // namespace
