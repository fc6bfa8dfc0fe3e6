/*
 * Stages the editor tests: hooks on the fake core answer native chat and member calls from plain
 * structs, and tests read back what was sent from the core's record of calls. SetUp installs the
 * hooks before it makes chats a and b; make then puts an editor for one chat on the root. Hooks
 * find their chat by native handle, so a change to a FakeChat shows in later answers.
 */
#pragma once
// A message editor on an 800 x 600 root with the overlay, over fake chats whose members, sends
// and edits the fake core records.
#include "Kit/KitFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "TKDFake/Core.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/Chat/MessageEditor.h"

#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ChatEditor {

// One link of a chat's member list, handed out as an opaque pointer. A null next ends the walk.
struct Member {
    uint64_t uid = 0;
    TKDFake::User* user = nullptr;
    Member* next = nullptr;
};

// The addresses of members go out as handles, so they sit in a deque: adding at its end moves no
// element, where a growing vector would leave next dangling.
struct FakeChat {
    TKDFake::Chat* native = nullptr;
    std::deque<Member> members;
    int32_t sms = 0;
    int32_t able = 1;
};

class EditorFixture : public Kit::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        auto& fake = TKDFake::Core::instance();
        TKD_FAKE_ON(tkd_zaz_chat_type, [](void*) { return int32_t(2); });
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [](void*) { return uint64_t(1); });
        // sms and able are read when the call comes, so a test can still change them after SetUp.
        TKD_FAKE_ON(tkd_zaz_chat_isSMS, [this](void* c) { return chatOf(c).sms; });
        TKD_FAKE_ON(tkd_zaz_chat_isAbleSendMsg, [this](void* c) { return chatOf(c).able; });
        TKD_FAKE_ON(tkd_zaz_chat_firstMember, [this](void* c) -> void* {
            auto& f = chatOf(c);
            return f.members.empty() ? nullptr : &f.members.front();
        });
        TKD_FAKE_ON(tkd_zaz_chm_next, [](void* m) -> void* { return static_cast<Member*>(m)->next; });
        TKD_FAKE_ON(tkd_zaz_chm_info, [](void* m) {
            auto* f = static_cast<Member*>(m);
            return tkd_zaz_MemberInfo{f->uid, TKDFake::Handle{f->user}};
        });
        // The address of request serves as the handle; nothing here reads the int behind it.
        TKD_FAKE_ON(tkd_zaz_smr_create, [this]() -> void* { return &request; });
        TKD_FAKE_ON(tkd_zaz_chat_sendMessageEx, [](void*, void*) -> void* { return nullptr; });
        (void)fake;
        // a is made first, so its data is fakes.front().
        a = chat({{7, "Bob"}, {8, "Ann Lee"}});
        b = chat({{9, "Carl"}});
    }
    void TearDown() override
    {
        // A deleted child leaves its parent's list, so the root can't delete the editor a second
        // time.
        delete editor;
        editor = nullptr;
        models.clear();
        KitFixture::TearDown();
    }

    std::shared_ptr<TKD::Zaz::ZazChat> chat(std::vector<std::pair<uint64_t, std::string>> people, int32_t sms = 0)
    {
        auto& f = fakes.emplace_back();
        f.sms = sms;
        // native must be set before a hook can run, since chatOf dereferences it in the entries it
        // passes.
        f.native = &TKDFake::Core::instance().make<TKDFake::Chat>();
        for (auto& [uid, name] : people) {
            auto& user = TKDFake::Core::instance().make<TKDFake::User>();
            user.info.name = user.view(name);
            Member& m = f.members.emplace_back();
            m.uid = uid;
            m.user = &user;
        }
        // Links are set once the list is complete: Bob points to Ann Lee, whose next stays null.
        // Writing i + 1 < size keeps an empty list from underflowing.
        for (size_t i = 0; i + 1 < f.members.size(); ++i) f.members[i].next = &f.members[i + 1];
        auto model = TKD::Zaz::ZazChat::byImpl(ctx(), f.native->handle());
        models.push_back(model);
        return model;
    }
    FakeChat& chatOf(void* handle)
    {
        for (auto& f : fakes)
            if (f.native->handle() == handle) return f;
        // An unknown handle gets the first chat, so at least one must exist.
        return fakes.front();
    }
    Tallik::Chat::MessageEditor& make(std::shared_ptr<TKD::Zaz::ZazChat> c)
    {
        // Replaces the pointer without deleting the former editor; a test that calls make again
        // deletes that one first.
        editor = new Tallik::Chat::MessageEditor(ctx(), std::move(c), root());
        editor->setGeometry(0, 400, 800, 200);
        editor->show();
        turn();
        return *editor;
    }
    // The editor at its wanted height on the root's foot, on white, grabbed.
    void grab(const QString& name)
    {
        QCoreApplication::processEvents();
        const int h = editor->sizeHint().height();
        // A height of 100 gives y = 484 and a lower edge at 584, 16 above the root's foot.
        editor->setGeometry(16, 600 - 16 - h, 800 - 32, h);
        UiSupport::UiFixture::onWhite(*root());
        UiSupport::UiFixture::grab(*root(), name);
    }
    TKL::MessageEditor::MessageField* field() { return editor->field(); }
    void type(const QString& s) { QTest::keyClicks(field(), s); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(field(), k, m); }
    std::shared_ptr<TKD::Zaz::ZazMessage> message(QString text, uint64_t from = 1)
    {
        auto& native = TKDFake::Core::instance().make<TKDFake::Message>();
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), native.handle());
        m->text = std::move(text);
        // The default sender 1 equals the myUID hook's answer, which makes it the user's own
        // message.
        m->fromUid = from;
        return m;
    }
    // The calls of name with their texts, after the handle argument.
    std::vector<std::string> callsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const auto& c : TKDFake::Core::instance().calls()) {
            if (c.name != name) continue;
            std::string line;
            // Arguments handle, 7, 3, 3 give "7 3 3"; a handle alone gives an empty line.
            for (size_t i = 1; i < c.args.size(); ++i) line += (i > 1 ? " " : "") + c.args[i];
            out.push_back(line);
        }
        return out;
    }
    // The shown child of root named name that is a T (the kit's classes have no meta objects).
    template <class T>
    static T* shownChild(QWidget* root, const char* name)
    {
        // A null name matches children of every name.
        for (QWidget* w : root->findChildren<QWidget*>(name))
            if (auto* t = dynamic_cast<T*>(w); t && w->isVisibleTo(root)) return t;
        return nullptr;
    }
    bool visible(const char* name) const { return shownChild<QWidget>(editor, name) != nullptr; }

    std::deque<FakeChat> fakes;
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> models;
    std::shared_ptr<TKD::Zaz::ZazChat> a, b;
    Tallik::Chat::MessageEditor* editor = nullptr;
    int request = 0;
};

} // namespace ChatEditor
