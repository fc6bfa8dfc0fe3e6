/*
 * Builds chat rows for attachments, contact cards and voicemails in chosen states and grabs each
 * set under a name. A test first fills the shared state the rows draw on (`downloads`, `uploads`,
 * `contacts`, `info`), then turns messages into items, and last passes raw pointers to `show`. The
 * tests assert nothing themselves; their result is the grabs.
 */
#include "AttachmentsFixture.h"

#include "Tallik/Chat/Messages/AttachmentPicture.h"
#include "Tallik/Chat/Messages/VoicemailMessage.h"
#include "UiSupport/PictureFile.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace ChatAttachments;
using namespace Tallik::Chat::Messages;

class AttachmentGallery : public AttachmentsFixture {
protected:
    void SetUp() override
    {
        AttachmentsFixture::SetUp();
        contacts[3] = {3, "Ann Lee", ""};
        contacts[4] = {4, "Bob Stone", ""};
        // One handle answers every request whatever its id, so all voicemail rows of a test share
        // one player state and can differ only through their messages.
        m_player = fake().make<TKDFake::Other>().handle();
        TKD_FAKE_ON(tkd_vmp_request, [this](uint64_t) -> void* { return m_player; });
        // `info` is read at each call, so a test can change it between two `show` calls. The
        // returned copy still points at the same levels array, which must therefore outlive the
        // rows.
        TKD_FAKE_ON(tkd_vmp_info, [this](void*) { return info; });
        TKD_FAKE_ON(tkd_vmp_getTranscript, [](void*) {
            // Static because the returned string carries a bare pointer to these characters.
            static const std::string t =
                "Hi, this is Ann. The parcel arrives on Thursday; call me back about the invoice.";
            return tkd_EString{t.c_str(), int32_t(t.size()), 0};
        });
    }
    // A picture file of a colour with a diagonal, w by h.
    QString pictureFile(const QString& name, int w, int h, QColor colour)
    {
        return UiSupport::pictureFile(m_dir.filePath(name), w, h, colour);
    }
    ZazMsgAttachmentItem localPicture(const QString& name, int w, int h, QColor colour, bool sent)
    {
        // An unsent picture gets an empty string here, leaving `localPath` as its one source.
        auto i = picture(w, h, sent ? QString("https://files.example.org/p/") + name : QString());
        i.localPath = pictureFile(name, w, h, colour);
        return i;
    }
    // Lays the rows out, lets the decodes finish and paints them.
    void show(std::vector<UIMessage*> items, const QString& name, int width = 900)
    {
        // The host works on borrowed pointers: callers keep the items alive until `show` returns.
        RowHost host(width);
        host.setItems(items);
        host.grab();
        QThreadPool::globalInstance()->waitForDone();
        // Waiting for the pool blocks this thread without running its event loop, so results
        // posted to it are still queued; they are delivered here, before the second layout.
        QCoreApplication::sendPostedEvents();
        host.relayout();
        // Spinners and rings turn for a while.
        host.grab();
        // Moving the clock by a set step after a first paint brings the animations to a repeatable
        // phase for the named grab.
        clock().advance(400);
        grab(host, name);
    }

    QTemporaryDir m_dir;
    tkd_vmp_Info info{};
    void* m_player = nullptr;
};

TEST_F(AttachmentGallery, PeerAndOwnPicturesAndFiles)
{
    std::vector<std::unique_ptr<UIMessage>> items;
    items.push_back(item(attachmentMsg({localPicture("a.png", 800, 600, QColor(0xFF6897F0), true),
                                        localPicture("b.png", 600, 800, QColor(0xFF38A727), true),
                                        localPicture("c.png", 900, 500, QColor(0xFFFFC12F), true)},
                                       2, "Photos from the site visit")));
    auto one = attachmentMsg({localPicture("d.png", 1200, 700, QColor(0xFF9B6CF0), true)}, 1);
    items.push_back(item(one));
    auto files =
        attachmentMsg({file("Quarterly report.pdf", 2400000), file("logs.zip", 13000), file("notes.txt", 900)}, 2);
    // The key is the message's `impl` and the attachment's index, so only the first file has an
    // entry: 960000 of its 2400000 is 40 %.
    downloads[{files->impl, 0}] = {960000, 2, 0};
    items.push_back(item(files));
    auto own = attachmentMsg({file("Invoice 2026-03.xlsx", 48000)}, 1, "Here is the invoice");
    own->flags = ZazMessage::kFlagEdited;
    items.push_back(item(own));
    std::vector<UIMessage*> raw;
    for (auto& i : items) raw.push_back(i.get());
    show(raw, "attachments_received");
}

TEST_F(AttachmentGallery, UploadsFailuresAndRemovedFiles)
{
    std::vector<std::unique_ptr<UIMessage>> items;
    auto sending =
        attachmentMsg({localPicture("e.png", 700, 500, QColor(0xFF3EB6C9), false),
                       localPicture("f.png", 500, 700, QColor(0xFFFF8A5F), false), file("draft.docx", 30000, "")},
                      1);
    sending->time = ZazMessage::kPendingTime;
    // Three different fractions, 30, 90 and 10 %, keep the attachments' progress distinguishable
    // within one message.
    uploads[{sending->impl, 0}] = {300, 1000};
    uploads[{sending->impl, 1}] = {900, 1000};
    uploads[{sending->impl, 2}] = {100, 1000};
    items.push_back(item(sending));
    auto failed = attachmentMsg({picture(640, 480)}, 2);
    downloads[{failed->impl, 0}] = {0, 4, 0};
    items.push_back(item(failed));
    auto broken = attachmentMsg({picture(640, 480)}, 2);
    items.push_back(item(broken));
    // This failure is set on the view's state, unlike the one above that comes through
    // `downloads`, so the item has to exist first.
    viewOf(*items.back())->state()->loadFailed = true;
    // Edge cases: a message with no attachments, then a picture of size 0 by 0, which gives no
    // aspect ratio to lay out from.
    items.push_back(item(attachmentMsg({}, 1)));
    items.push_back(item(attachmentMsg({picture(0, 0)}, 2)));
    std::vector<UIMessage*> raw;
    for (auto& i : items) raw.push_back(i.get());
    show(raw, "attachments_states");
}

TEST_F(AttachmentGallery, ContactCardsAndVoicemails)
{
    std::vector<std::unique_ptr<UIMessage>> items;
    auto cards = msg(ZazMsgType::contacts, at(2026, 3, 5, 11, 0, 0), 2, "");
    TKD::Zaz::ZazContactsInfo ci(true, false);
    // `SetUp` adds contacts 3 and 4; the last entry has id 0 and empty strings, so it offers no
    // name at all.
    ci.contacts = {{"", 3, "", ""}, {"", 4, "", "Bob from the warehouse team"}, {"", 0, "", ""}};
    cards->contactsInfo = ci;
    items.push_back(item(cards));
    auto own = msg(ZazMsgType::contacts, at(2026, 3, 5, 11, 1, 0), 1, "Ann's card, as promised");
    own->contactsInfo = TKD::Zaz::ZazContactsInfo(true, true);
    own->contactsInfo->contacts = {{"", 3, "", ""}};
    items.push_back(item(own));

    const auto vm = [&](uint64_t from, int status) {
        auto m = msg(ZazMsgType::voicemail, at(2026, 3, 5, 14, 5, 0), from, "");
        TKD::Zaz::ZazVoicemailInfo v;
        v.url = "https://vm.example.org/a.mp3";
        v.transcriptUrl = "https://vm.example.org/t/1";
        v.transcriptStatus = status;
        v.duration = 75;
        m->meta = v;
        return m;
    };
    // Static since `info` keeps only the pointer. The values run within 60 to 239 and don't
    // repeat: k = 1 gives 97, k = 5 gives 60 + 185 % 180 = 65.
    static const std::vector<int32_t> levels = [] {
        std::vector<int32_t> v;
        for (int k = 0; k < 75; ++k) v.push_back(60 + (k * 37) % 180);
        return v;
    }();
    info.levels = levels.data();
    info.levelsCount = uint32_t(levels.size());
    info.transcriptState = 2;
    info.duration = 75000;
    // 30000 of 75000 puts playback at 40 %; the total matches the message's own `duration` of 75
    // in thousandths.
    info.position = 30000;
    info.state = 5;
    items.push_back(item(vm(2, 2)));
    items.push_back(item(vm(1, 1)));
    std::vector<UIMessage*> raw;
    for (auto& i : items) raw.push_back(i.get());
    show(raw, "contacts_voicemails");

    // Changed only after the first grab, as the fake hands this state to every voicemail row; the
    // two new rows differ by sender and `transcriptStatus`.
    info.state = 3;
    info.transcriptState = 3;
    auto failed = item(vm(2, 2));
    auto unable = item(vm(1, 3));
    show({failed.get(), unable.get()}, "voicemail_failures");
}
