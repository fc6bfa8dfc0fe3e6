#pragma once
// Tallik::Widgets::DialogWidget: the frame of every dialog: a white rounded box with a shadow and
// a 16 px margin, a title bar (title, close button, optional left button and divider), the content
// and an optional footer. How tall it is follows the height mode (see sizeIn). Its close button
// closes this dialog only, when it is still shown. Shown through OverlayLayer::pushDialog.
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

struct DialogWidgetOptions {
    std::optional<QSize> minSize, maxSize; // constraints of the frame box
    std::optional<int> width;
    // -1: as tall as its parts; 0: shrinks to the room left; above 0: that high; none: the full
    // height of the window.
    std::optional<double> height;
    std::optional<double> heightFlex; // a fraction of the window height
    std::optional<Qt::Orientation> scrollDirection; // given: the content in a vertical scroll view
    // Runs on the close button; true when it dealt with the close itself.
    std::function<bool()> doClose;
    QWidget* customTitle = nullptr;
    QWidget* leftButton = nullptr;
    bool titleBorder = true;
    bool titleCentered = false;
    QWidget* footer = nullptr;
};

class DialogWidget : public QWidget {
public:
    using Options = DialogWidgetOptions;

    DialogWidget(TKD::UiContext& ctx, QWidget* content, const QString& title, Options options = {},
                 QWidget* parent = nullptr);

    // The frame's size with its margin in a window of that size.
    QSize sizeIn(QSize window) const;

    // A footer: padding 20, topPadding, 20, 16, a divider line on top, the child centred.
    static QWidget* buildFooter(QWidget* child, int topPadding = 16);
    // The body margin of some dialogs: 75 left and right, 24 top and bottom.
    static QWidget* addPadding(QWidget* child);

    QWidget* closeButton() const { return m_close; }
    QWidget* box() const { return m_box; }

    // The title bar follows a host that shows other content in the frame (not with a custom
    // title): the title's text, and the left button (none: the placeholder of a centred title);
    // the old button goes on the next turn.
    void setTitle(const QString& title);
    void setLeftButton(QWidget* button);

private:
    QWidget* buildTitle(const QString& title);
    QWidget* leftSlot(QWidget* button) const;
    void onClose();

    TKD::UiContext& m_ctx;
    Options m_options;
    QWidget* m_box = nullptr;
    QWidget* m_close = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    QWidget* m_left = nullptr;
};

} // namespace Tallik::Widgets
