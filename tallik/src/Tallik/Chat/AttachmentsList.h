#pragma once
// Tallik::Chat::AttachmentsList: the message editor's attachment strip over the draft's list
// (at most 10 items): adding files and contacts (the contact picker's selection is kept for later
// picks), the limit error (10 s), the tiles with their remove buttons and
// the "+" tile. The attachments live in the draft; the strip holds the draft and its view state.
// Made once by the editor and bound to each chat it attaches to. Thread: the UI thread.
#include "TKD/Lifetime.h"
#include "TKD/Scheduler.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazContact;
class ZazContactsSelectorModel;
class ZazMsgEditorAttachment;
class ZazMsgEditorState;
struct ZazPollInfo;
}

namespace Tallik::Widgets {
class RowScrollController;
}

namespace Tallik::Chat {

class EditorStdAttachmentTile;

class AttachmentsList {
public:
    static constexpr size_t kLimit = 10;
    static constexpr int kErrorMs = 10000;
    static constexpr int kTileWidth = 150;
    static constexpr int kTileHeight = 115;
    static constexpr int kNoteHeight = 23;
    static constexpr int kContactDialogWidth = 466;
    static constexpr int kContactDialogHeight = 660;
    // Opens the platform's file dialog (several files) and answers the chosen paths, or none.
    using FilesPicker = std::function<void(std::function<void(QStringList)>)>;

    AttachmentsList(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                          std::shared_ptr<TKD::Zaz::ZazMsgEditorState> state, std::function<void()> onChanged);
    ~AttachmentsList();
    AttachmentsList(const AttachmentsList&) = delete;
    AttachmentsList& operator=(const AttachmentsList&) = delete;

    void bind(std::shared_ptr<TKD::Zaz::ZazChat> chat, std::shared_ptr<TKD::Zaz::ZazMsgEditorState> state);
    const std::shared_ptr<TKD::Zaz::ZazChat>& chat() const { return m_chat; }
    TKD::UiContext& ctx() const { return m_ctx; }

    // A local file, as a regular-file attachment.
    void tryAddElement(const QString& attachmentPath);
    // A contact, as a contact attachment.
    void tryAddElement(const std::shared_ptr<TKD::Zaz::ZazContact>& cnt);
    void tryAddAttachment(std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment> attachment);
    // The new-poll dialog, whose poll goes to addPoll.
    void addNewPoll();
    // A poll is always the only attachment: refused with a panic line while the draft holds any.
    void addPoll(const TKD::Zaz::ZazPollInfo& info);
    void removeAt(size_t index);
    void addNewFile();
    // The "Choose contact" dialog: its picker allows as many as the draft has room for.
    void addNewContact();
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& contactsSelector() const { return m_contactsSelector; }
    bool isLimitErrorShown() const { return m_isLimitErrorShown; }
    // Expires with the list: for dialogs that add to it later.
    TKD::Lifetime::Token aliveToken() const { return m_lifetime.token(); }
    size_t count() const;
    // The draft's attachments, none without a draft.
    std::vector<std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment>> attachments() const;

    // The strip: the note or error line above a row of tiles that scrolls with buttons at its ends.
    QWidget* buildListView(QWidget* parent);
    // Brings the strip view built last up to date in place when its tiles still hold the same
    // attachments (only the note or error line may change); false when it must be built anew.
    bool updateListView(QWidget* view);
    Widgets::RowScrollController& scrollController() const { return *m_scrollController; }

    // The standard tile of an attachment that is not a file; without an icon its lead square is
    // left for an avatar that the caller lays over it.
    static EditorStdAttachmentTile* stdAttachmentWidget1(TKD::UiContext& ctx, const QString& title,
                                                         const QString& subtitle, const QString& icon = {},
                                                         bool isRewerseColor = false, QWidget* parent = nullptr);

    FilesPicker filesPicker;

private:
    // What a strip shows: its attachments in order, the "+" tile, the error or note line.
    struct StripShows {
        std::vector<const void*> items;
        bool addMore = false;
        bool error = false;
        std::optional<QString> note;
    };
    StripShows stripShows() const;
    QWidget* buildNote(const StripShows& shows, QWidget* parent);
    void _showError();
    void changed();
    void _addMoreAttachments();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    std::shared_ptr<TKD::Zaz::ZazMsgEditorState> m_state;
    std::function<void()> m_onChanged;
    // Shared with each strip's box, which may outlive the list.
    std::shared_ptr<Widgets::RowScrollController> m_scrollController;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_contactsSelector;
    bool m_isLimitErrorShown = false;
    TKD::Scheduler::Id m_errorTimer = 0;
    QPointer<QWidget> m_view; // the strip built last
    StripShows m_viewShows;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat
