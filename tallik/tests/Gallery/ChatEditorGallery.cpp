// The message editor in each of its states, on the foot of an 800 x 600 window: empty with its
// placeholder, with text, the reply and edit bars, the attachment strip with a picture and a file,
// the mention popup, the add menu and the GIF picker with a chosen GIF (chat_editor_<state>).
#include "ChatEditor/EditorFixture.h"
#include "ChatKinds/GifHost.h"
#include "ChatGallerySupport.h"
#include "GalleryShots.h"

#include "Tallik/Chat/MsgAddMenu.h"
#include "Tallik/Chat/AttachmentsList.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

class EditorGallery : public ChatEditor::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        gifs = std::make_unique<ChatKinds::GifHost>(ctx(), http());
        // The client's main persona and its users: the reply bar and the mention popup name and
        // show them.
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        users.install({{7, "Bob"}, {8, "Ann Lee"}});
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_client});
        TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);
        // A caret that does not blink: the same picture on every run.
        m_flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        QApplication::setCursorFlashTime(m_flashTime);
    }
    // Empties the field as the user does.
    void erase()
    {
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
    }
    // The editor at its wanted height on the window's foot, written as chat_editor_<state>.
    void shoot(const QString& state)
    {
        turn();
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        const int h = editor->sizeHint().height();
        editor->setGeometry(16, root()->height() - 16 - h, root()->width() - 32, h);
        UiSupport::UiFixture::onWhite(*root());
        turn();
        const QString name = "chat_editor_" + state;
        if (state == "reply")
            Gallery::golden(*root(), name);
        else
            Gallery::shoot(*root(), name);
    }
    std::unique_ptr<ChatKinds::GifHost> gifs;
    QTemporaryDir m_dir;
    Gallery::ChatUsers users;
    int m_client = 0, m_persona = 0;
    int m_flashTime = 0;
};

TEST_F(EditorGallery, EmptyTextAndTheBars)
{
    make(a);
    shoot("empty");
    type("Hello there, the numbers are in the second tab.");
    shoot("text");
    erase();
    type("3 pm works");
    a->requestMessageReplay(message("Can we move the review to 3 pm?", 8));
    shoot("reply");
    QTest::keyRelease(field(), Qt::Key_Escape);
    auto edited = message("");
    edited->textEntries = {{"Hi ", 1, 0}, {"Bob", 3, 7}, {", the deck is ready.", 1, 0}};
    a->requestMessageEdit(edited);
    shoot("edit");
}

TEST_F(EditorGallery, AttachmentsMentionsAndTheAddMenu)
{
    make(a);
    editor->attachmentsList().tryAddElement(Gallery::pictureFile(m_dir.filePath("site.png"), 640, 420,
                                                                 QColor(0xFF6897F0)));
    QFile notes(m_dir.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray(4700, 'n'));
    notes.close();
    editor->attachmentsList().tryAddElement(notes.fileName());
    type("The photo and the notes");
    shoot("attachments");
    while (editor->attachmentsList().count() > 0) editor->attachmentsList().removeAt(0);
    erase();
    type("Hi @");
    shoot("mention_popup");
    erase();
    editor->_onAddBtnClick();
    ASSERT_NE(Tallik::Chat::MsgAddMenu::shown(ctx()), nullptr);
    shoot("add_menu");
    Tallik::Chat::MsgAddMenu::hide(ctx());
}

TEST_F(EditorGallery, TheGifPickerAndAChosenGif)
{
    make(a);
    editor->_onEmojiClicked();
    ASSERT_TRUE(editor->isGifPickerOpen());
    gifs->serveAll(clock());
    shoot("gif_picker");
    editor->onGifChosen("tk02", "200", "113");
    gifs->serveAll(clock());
    shoot("gif_chosen");
}

} // namespace
