#pragma once
// Tallik::Calls::RoundCallButton: one in-call control: a round button (100 x scale, icon 42 x
// scale) with its label 10 x scale under it (18 x text scale). Active draws it inverted (dark disc,
// white icon); disabled draws it at half opacity and ignores presses. An optional chevron (52 x
// scale, white ring of 5 x scale) at the disc's lower right runs its own action; an optional
// microphone level overlaps the icon. A right click asks for the replace menu when the button can
// be replaced, else explains that it cannot. GUI thread only.
#include "Tallik/Widgets/Media/AudioActivityState.h"

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class RoundCallButton : public QWidget {
public:
    static constexpr QRgb kFill = 0xFFF2F4F7;
    static constexpr QRgb kDark = 0xFF172B4D;

    struct Options {
        bool hasChevron = true;
        bool isActive = false;
        bool isDisabled = false;
        QString key;
        std::function<void(QWidget* anchor)> onChevronClick;
        // The window position of the right click.
        std::function<void(QPointF)> replaceWith;
        // Given: the microphone level over the icon, from these call levels (owned by the button).
        std::unique_ptr<Widgets::AudioActivityState> showMicLevel;
    };

    RoundCallButton(TKD::UiContext& ctx, const QString& icon, std::function<void()> action, const QString& label,
                    double scale, double textScale, Options options, QWidget* parent = nullptr);
    ~RoundCallButton() override;

    QString label() const { return m_label; }
    const QString& icon() const { return m_icon; }
    bool isActive() const { return m_active; }
    bool isDisabled() const { return m_disabled; }
    // The chevron, null without one.
    QWidget* chevron() const { return m_chevron; }
    QWidget* micLevelWidget() const { return m_mic; }
    QRect disc() const { return m_disc; }
    // Shows another look in place (a press under way goes on); a level shown already keeps its
    // levels, a chevron stays.
    void setLook(const QString& icon, std::function<void()> action, const QString& label, double scale,
                 double textScale, Options options);
    // Takes the sizes of another scale in place: a press, the hover and the level meter go on.
    void setScale(double scale, double textScale);
    double scale() const { return m_scale; }

    static constexpr const char* kCannotReplace = "You cannot replace this button";
    static constexpr const char* kCannotReplaceText =
        "Right click another button (except \"Mute\", \"Dialpad\", \"Audio\" and \"More\")";

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintFace(QPainter& p) const;
    void layOut(double scale, double textScale);

    TKD::UiContext& m_ctx;
    QString m_icon;
    std::function<void()> m_action;
    QString m_label;
    double m_scale = 1;
    double m_textScale = 0;
    bool m_active = false;
    bool m_disabled = false;
    std::function<void(QPointF)> m_replaceWith;
    std::function<void(QWidget* anchor)> m_onChevron;
    std::unique_ptr<Widgets::AudioActivityState> m_levels;
    QRect m_disc;
    QPointer<QWidget> m_chevron;
    QPointer<QWidget> m_mic;
    QLabel* m_text = nullptr;
    bool m_pressed = false;
    QPixmap m_face; // the disc and icon at ratio 1, made at the first plain paint
};

} // namespace Tallik::Calls
