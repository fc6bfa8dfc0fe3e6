#pragma once
// Tallik::Pnv::CountryFlag: the flag picture of a country (assets/img/flags/<iso>.svg), stretched
// to the size asked and clipped to 4 px rounded corners.
#include <QString>
#include <QWidget>

class QPainter;
class QRectF;

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

class CountryFlag : public QWidget {
public:
    static constexpr qreal kRadius = 4;

    CountryFlag(TKD::UiContext& ctx, const QString& iso, int width, int height, QWidget* parent = nullptr);

    static QWidget* build(TKD::UiContext& ctx, const QString& iso, int width, int height);
    // The same picture painted into a list's own painter.
    static void paint(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const QString& iso);

    const QString& iso() const { return m_iso; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    QString m_iso;
};

} // namespace Tallik::Pnv
