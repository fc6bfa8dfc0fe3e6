#pragma once
// Tallik::Pnv::PNVCountriesList: the rows of the countries screen, painted as they come into
// view: group letter, flag, name and calling code, 48 px each; a tap on a row reports its entry.
#include "TallikUtils/CallingCodesEntry.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}

class QPainter;

namespace Tallik::Pnv {

class PNVCountriesList : public QWidget {
public:
    static constexpr int kRowHeight = 48;

    PNVCountriesList(TKD::UiContext& ctx, std::function<void(const TallikUtils::CallingCodesEntry&)> onTap,
                     QWidget* parent = nullptr);

    void setEntries(std::vector<TallikUtils::CallingCodesEntry> entries);
    const std::vector<TallikUtils::CallingCodesEntry>& entries() const { return m_entries; }
    // The group letter row i shows; empty when it repeats the previous row's.
    QString groupLetter(size_t i) const;
    QRect rowRect(size_t i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int rowAt(QPoint p) const;
    // Draws row i: group letter, flag, name and calling code.
    void buildItemContent(QPainter& p, size_t i);

    TKD::UiContext& m_ctx;
    std::function<void(const TallikUtils::CallingCodesEntry&)> m_onTap;
    std::vector<TallikUtils::CallingCodesEntry> m_entries;
    std::vector<QString> m_names;
    int m_pressed = -1;
};

} // namespace Tallik::Pnv
