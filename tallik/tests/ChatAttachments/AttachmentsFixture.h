/*
 * Swaps the chat library's C calls for lambdas that read the fixture's own members, so a test
 * steers a row by filling contacts, downloads, uploads or savePath. The lambdas look these up at
 * the moment of each call, so a change counts from the next call on. SetUp installs the fakes
 * before it brings the client up. A test then makes a message, passes it to item(), and has its
 * row built by laidOut() or viewOf().
 */
#pragma once
// Attachment, contact-card and voicemail items over the message items' fixture: a chat client with
// a persona and a contacts list whose contacts a test names, scripted upload and download states,
// a save dialog that answers a path, and items with their files.
#include "ChatItems/ItemsFixture.h"

#include "Tallik/Chat/Messages/UIAttachment.h"
#include "Tallik/Utils/OpenFileDialog.h"

#include "TKD/ManualScheduler.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMsgAttachment.h"

#include <map>
#include <string>

namespace ChatAttachments {

using namespace ChatItems;
using TKD::Zaz::ZazMsgAttachment;
using TKD::Zaz::ZazMsgAttachmentItem;

// The address of an entry in the contacts map serves as that contact's handle in the fakes below.
struct FakeContact {
    uint64_t userId = 0;
    std::string name;
    std::string avatar;
};

class AttachmentsFixture : public ItemsFixture {
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        m_contactsList = fake().make<TKDFake::Other>().handle();
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return 1; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void*) -> void* { return m_contactsList; });
        // The handle is the address of the map's own entry. A std::map does not move its entries
        // when others are added, so the handle holds until that contact is erased. An unknown id
        // gives null.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* {
            auto it = contacts.find(uid);
            return it == contacts.end() ? nullptr : &it->second;
        });
        // Finds the contact by comparing addresses, and a handle that matches none gives an
        // all-zero answer. The strings point into the map entry, so they hold only while its name
        // and avatar are unchanged.
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* c, void*) {
            tkd_zaz_ShortContactInfo s{};
            for (auto& [uid, f] : contacts)
                if (&f == c) {
                    s.userId = f.userId;
                    s.name = tkd_EString{f.name.c_str(), int32_t(f.name.size()), 0};
                    s.avatar = tkd_EString{f.avatar.c_str(), int32_t(f.avatar.size()), 0};
                }
            return s;
        });
        // An attachment the test did not script gets a zeroed state; the same goes for uploads.
        TKD_FAKE_ON(tkd_zaz_cli_downloaderInfo, [this](void*, void* m, int32_t i) {
            auto it = downloads.find({m, i});
            return it == downloads.end() ? tkd_zaz_DownloaderInfo{} : it->second;
        });
        TKD_FAKE_ON(tkd_zaz_cli_uploaderInfo, [this](void*, void* m, int32_t i) {
            auto it = uploads.find({m, i});
            return it == uploads.end() ? tkd_zaz_UploaderInfo{} : it->second;
        });
        // The fakes are all in place by now, so whatever the ready report asks for is answered by
        // them.
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_client});
        TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);
        // Answers before the picker call returns, so a test can check the outcome right after it
        // starts a save. An empty savePath is handed on as it is.
        ctx().single<Tallik::Utils::OpenFileDialog>().picker = [this](const QString& suggested, auto done) {
            suggestedNames.push_back(suggested);
            done(savePath);
        };
    }

    static TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    void turn() { clock().advance(0); }

    static ZazMsgAttachmentItem file(QString name, int64_t size,
                                     QString url = "https://files.example.org/f/abc?sig=s3cret")
    {
        ZazMsgAttachmentItem i;
        i.name = std::move(name);
        // Only the name is set at this point, so the type can come from nothing else.
        i._decodeFileType();
        i.size = size;
        i.publishUri = std::move(url);
        return i;
    }
    static ZazMsgAttachmentItem picture(int64_t w, int64_t h,
                                        QString url = "https://files.example.org/p/1.png?sig=s3cret")
    {
        ZazMsgAttachmentItem i = file("photo.png", 120000, std::move(url));
        i.width = w;
        i.height = h;
        return i;
    }
    // The default sender 2 differs from the persona's own id 1.
    std::shared_ptr<ZazMessage> attachmentMsg(std::vector<ZazMsgAttachmentItem> items, uint64_t from = 2,
                                              QString text = "")
    {
        auto m = msg(ZazMsgType::attachment, at(2026, 3, 5, 10, 0, 0), from, std::move(text));
        ZazMsgAttachment a;
        a.items = std::move(items);
        m->meta = a;
        return m;
    }
    std::unique_ptr<UIMessage> item(const std::shared_ptr<ZazMessage>& m, bool search = false)
    {
        // The chat is made once and shared by all items of a test, in search and outside it.
        if (!m_chat) m_chat = makeChat();
        std::shared_ptr<Tallik::Chat::Messages::MessageContextWithChat> c;
        if (search)
            c = std::make_shared<Tallik::Chat::Messages::SearchMessageContext>(m_chat);
        else
            c = chatContext(m_chat);
        auto i = UIMessage::create(m, c);
        i->setFlag(2 | 4);
        return i;
    }
    // The item's row laid out at a width.
    static Element& laidOut(UIMessage& item, double width)
    {
        Element& row = item.getWidget4Render();
        row.layout(width);
        return row;
    }
    // Gives the first attachment view in the row, or null when it has none.
    static Tallik::Chat::Messages::UIAttachment* viewOf(UIMessage& item)
    {
        auto views = all<Tallik::Chat::Messages::UIAttachment>(item.getWidget4Render());
        return views.empty() ? nullptr : views.front();
    }

    std::map<uint64_t, FakeContact> contacts;
    std::map<std::pair<void*, int32_t>, tkd_zaz_DownloaderInfo> downloads;
    std::map<std::pair<void*, int32_t>, tkd_zaz_UploaderInfo> uploads;
    std::vector<QString> suggestedNames;
    std::optional<QString> savePath = QString("/tmp/saved/report.pdf");
    std::shared_ptr<ZazChat> m_chat;
    // Only the addresses of these two are used, as handles; their values mean nothing.
    int m_client = 0;
    int m_persona = 0;
    void* m_contactsList = nullptr;
};

} // namespace ChatAttachments
