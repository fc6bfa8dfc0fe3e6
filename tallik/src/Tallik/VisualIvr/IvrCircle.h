#pragma once
// Tallik::VisualIvr::IvrCircle: the 40 x 40 circle at the head of the visual call-flow rows: a
// text (an option's key) or an icon centred on a fill. It takes no clicks (the row does).
#include <QColor>
#include <QString>
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class IvrCircle : public QWidget {
public:
    static constexpr int kSize = 40;

    // The key of an option, white on the accent colour.
    static IvrCircle* withText(const QString& text, QWidget* parent = nullptr);
    // asset (may be empty: the fill only) at 20 x 20 in iconColor.
    static IvrCircle* withIcon(TKD::UiContext& ctx, const QString& asset, QColor fill, QColor iconColor,
                               QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QString& asset() const { return m_asset; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    IvrCircle(TKD::UiContext* ctx, QString text, QString asset, QColor fill, QColor fg, QWidget* parent);

    TKD::UiContext* m_ctx;
    QString m_text;
    QString m_asset;
    QColor m_fill;
    QColor m_fg;
};

} // namespace Tallik::VisualIvr
