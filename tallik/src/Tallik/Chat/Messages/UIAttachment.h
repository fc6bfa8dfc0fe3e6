#pragma once
// Tallik::Chat::Messages::UIAttachment: the files of one message in a history row: its pictures as
// one mosaic (or a lone picture of unknown size), then a row per other file (kind icon, name,
// size, an optional preview above), with upload and download progress over them from the native
// state. Each picture and file row opens on a click, has the attachment menu and drags out of the
// window after 30 px. It follows the client's upload and download notices for its message and
// builds its parts again on each; the failure memory, the pending drag, the press on an item, the
// decoded local files and the turns of rings and spinners outlive those rebuilds in its State,
// which the item keeps.
// Thread: the UI thread of its window.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Elements/GrowingProgressRing.h"
#include "Tallik/Chat/Messages/AttachmentPicture.h"
#include "Tallik/Widgets/Controls/PointerState.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMsgAttachment.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMessage;
}
namespace TallikUtils {
class MosaicLayout2;
}

namespace Tallik::Chat::Messages {

class MessageContextWithChat;

class UIAttachment : public Elements::Element, public TKD::Zaz::ZazClientListenerMixin {
public:
    // Items of a quoted copy sit on the quoting message past this index.
    static constexpr int32_t kQuotedIndexBase = 1000000;
    // The size a picture of unknown size counts as in the mosaic.
    static constexpr QSizeF kUnknownPicture{720, 360};
    static constexpr double kPartGap = 10;

    struct StartDragInfo {
        const TKD::Zaz::ZazMessage* message = nullptr;
        int index = 0;
    };
    // What outlives a rebuild of the view.
    struct State {
        bool loadFailed = false;
        std::optional<StartDragInfo> dragInfo;
        // The progress ring of each item position keeps its turn across rebuilds.
        std::map<int, std::shared_ptr<Elements::GrowingProgressRing::Key>> progressKeys;
        // The press on each item position: a click or drag begun before a rebuild goes on after it.
        std::map<int, std::shared_ptr<Widgets::PointerState>> pointerStates;
        // The picture of each item position: its decoded local file, drawn at once by the rebuilt
        // picture, and its spinner's turn.
        std::map<int, std::shared_ptr<AttachmentPicture::Kept>> pictures;
        // The view that shows this state now (the latest made), none once it is gone.
        UIAttachment* view = nullptr;
    };
    struct ItemInfo {
        TKD::Zaz::ZazMsgAttachmentItem item;
        int index = 0;
        bool hasSize = false;
    };

    using MessagePtr = std::shared_ptr<TKD::Zaz::ZazMessage>;
    using ContextPtr = std::shared_ptr<MessageContextWithChat>;

    UIAttachment(TKD::UiContext& ctx, MessagePtr message, TKD::Zaz::ZazMsgAttachment attachment, ContextPtr chat,
                 std::shared_ptr<State> state = nullptr);
    ~UIAttachment() override;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    void onDownloadProgress(tkd_zaz_msg* message) override;
    void onUploadProgress(tkd_zaz_msg* message) override;

    static QString size2str(int64_t bytes);
    // A fraction (>= 0), -1 (nothing to show) or -2 (a failed download).
    double _progress(const TKD::Zaz::ZazMsgAttachmentItem& item, int index) const;
    // The scaled size of a lone picture in a maximum box (none: unknown).
    static std::optional<QSizeF> aloneSize(const TKD::Zaz::ZazMsgAttachmentItem& item, QSizeF maxBox);
    // The mosaic box for an available width and window height.
    QSizeF mosaicBox(double available, double windowHeight) const;

    void _openAttachment(int index);
    // The open of attachment index, holding only the message.
    std::function<void()> openAction(int index) const;
    void _saveAttachment(int index);
    // The save of attachment index (the dialog, then the native save), holding only the message.
    std::function<void()> saveAction(int index) const;
    std::vector<Widgets::CMItem> attachmentMenuItems(int index);
    void _showAttachmentMenu(int index, QPointF globalPos);
    // Drag start with the element to picture (a picture box or a file row); the picture is made on
    // the next turn, so a drag end before it cancels.
    void _onDragStart(int index, const Elements::Element& boundary, bool picture);
    void _onDragStop(int index);
    // The drag picture of an element: pictures at most 128 px a side, rows at scale 1.
    static QImage dragImage(const Elements::Element& boundary, bool picture);

    const std::vector<ItemInfo>& files() const { return m_files; }
    const std::vector<ItemInfo>& pictures() const { return m_pictures; }
    const std::vector<QSizeF>& pictureSizes() const { return m_pictureSizes; }
    const std::shared_ptr<State>& state() const { return m_state; }
    // The kept state of the progress ring of an item position, made on first use.
    std::shared_ptr<Elements::GrowingProgressRing::Key> progressKey(int index);
    // The kept press state of an item position, made on first use.
    std::shared_ptr<Widgets::PointerState> pointerState(int index);
    // The kept state of the picture of an item position, made on first use.
    std::shared_ptr<AttachmentPicture::Kept> keptPicture(int index);
    // The (handle, index) an item's operations address.
    std::pair<tkd_zaz_msg*, int32_t> address(int index) const;
    // Builds the parts again (a notice, the failure memory changed).
    void rebuild();
    // The window's size (its top-level widget's; 1280 x 900 before there is one).
    static QSizeF windowSize(TKD::UiContext& ctx);

private:
    void _fillItems();
    std::unique_ptr<Elements::Element> build(double width);
    std::unique_ptr<Elements::Element> mosaic(double available, QSizeF window);
    std::unique_ptr<Elements::Element> _aloneImage(const ItemInfo& info, QSizeF maxBox);
    std::unique_ptr<Elements::Element> _imgWidget(const ItemInfo& info, std::optional<QSizeF> size);
    std::unique_ptr<Elements::Element> _buildImageBox(const ItemInfo& info, std::unique_ptr<Elements::Element> picture,
                                                      bool outerLimit);
    std::unique_ptr<Elements::Element> _buildFileWidget(const ItemInfo& info, QSizeF maxBox);
    std::unique_ptr<Elements::Element> _buildErrorWidget();
    void _mouseBox(Elements::Element& part, const ItemInfo& info, const Elements::Element& boundary, bool picture);
    void setLoadFailed(bool failed);
    bool isQuotedCopy() const;
    // Several pictures, or one of known size (else a lone picture).
    bool usesMosaic() const;
    QString urlForLog(const QString& url) const;

    TKD::UiContext& m_ctx;
    MessagePtr m_message;
    TKD::Zaz::ZazMsgAttachment m_attachment;
    ContextPtr m_chat;
    std::shared_ptr<State> m_state;
    std::vector<ItemInfo> m_files;
    std::vector<ItemInfo> m_pictures;
    std::vector<QSizeF> m_pictureSizes;
    std::unique_ptr<TallikUtils::MosaicLayout2> m_layout;
    QSizeF m_layoutBox;
    // The window's size the parts were built for.
    QSizeF m_builtWindow;
    bool m_dirty = true;
    TKD::Zaz::ZazClient* m_client = nullptr;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
