/*
 * Draws all countries in one widget instead of one widget per row, so positions are arithmetic on
 * kRowHeight: rowRect turns an index into a place, and rowAt turns a place into an index.
 * setEntries fills the entries and a parallel list of names, which painting and group letters read
 * by the same index. A tap is a left press and release on the same row, carried between the two
 * handlers by m_pressed.
 */
#include "Tallik/Pnv/PNVCountriesList.h"

#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace Tallik::Pnv {

namespace {
constexpr int kPadLeft = 10;
constexpr int kPadRight = 20;
constexpr int kLetterWidth = 24;
constexpr int kFlagSize = 28;
constexpr int kGap = 10;
} // namespace

PNVCountriesList::PNVCountriesList(TKD::UiContext& ctx,
                                   std::function<void(const TallikUtils::CallingCodesEntry&)> onTap, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onTap(std::move(onTap))
{
    setObjectName("countriesList");
    setCursor(Qt::PointingHandCursor);
}

void PNVCountriesList::setEntries(std::vector<TallikUtils::CallingCodesEntry> entries)
{
    m_entries = std::move(entries);
    m_names.clear();
    // One name per entry in the same order, looked up once here and not in each paint.
    for (const auto& e : m_entries)
        m_names.push_back(TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(e.countryIsoCode()));
    // The minimum makes an enclosing scroll area scroll instead of squeezing the rows.
    setMinimumHeight(int(m_entries.size()) * kRowHeight);
    updateGeometry();
    update();
}

QString PNVCountriesList::groupLetter(size_t i) const
{
    if (i >= m_names.size()) return {};
    const QString letter = m_names[i].left(1);
    // Looks only at the row before, so a letter shows once per group only while the entries are
    // sorted by name.
    if (i > 0 && m_names[i - 1].left(1) == letter) return {};
    return letter;
}

QRect PNVCountriesList::rowRect(size_t i) const
{
    return QRect(0, int(i) * kRowHeight, width(), kRowHeight);
}

QSize PNVCountriesList::sizeHint() const
{
    return QSize(400, int(m_entries.size()) * kRowHeight);
}

void PNVCountriesList::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Only rows touched by the area to repaint are drawn: a rect from y 100 to 200 gives rows 2 to
    // 4.
    const int first = std::max(0, e->rect().top() / kRowHeight);
    const int last = std::min(int(m_entries.size()) - 1, e->rect().bottom() / kRowHeight);
    for (int i = first; i <= last; ++i) buildItemContent(p, size_t(i));
}

void PNVCountriesList::buildItemContent(QPainter& p, size_t i)
{
    const QFont letterFont = Widgets::KitFont::semibold(16);
    const QFont nameFont = Widgets::KitFont::semibold(16);
    const QFont codeFont = Widgets::KitFont::regular(14);
    const QRect row = rowRect(i);
    int x = row.left() + kPadLeft;
    p.setFont(letterFont);
    p.setPen(QColor::fromRgba(Widgets::KitColors::lineGrey));
    p.drawText(QRect(x, row.top(), kLetterWidth, kRowHeight), Qt::AlignCenter, groupLetter(i));
    x += kLetterWidth + kGap;
    CountryFlag::paint(m_ctx, p, QRectF(x, row.top() + (kRowHeight - kFlagSize) / 2.0, kFlagSize, kFlagSize),
                       m_entries[i].countryIsoCode());
    x += kFlagSize + kGap;
    // QRect::right() is one less than left plus width, hence the 1.
    const int right = row.right() + 1 - kPadRight;
    const QString code = m_entries[i].getCallingCodePrefix();
    const int codeWidth = QFontMetrics(codeFont).horizontalAdvance(code);
    p.setFont(codeFont);
    p.setPen(QColor::fromRgba(Widgets::KitColors::accent));
    p.drawText(QRect(right - codeWidth, row.top(), codeWidth, kRowHeight), Qt::AlignVCenter | Qt::AlignRight, code);
    // The name gets what the code leaves: at 400 wide with a code of 40, x is 82 and right is 380,
    // so 248 remain; a narrow widget gives 0 and not a negative width.
    const int nameWidth = std::max(0, right - codeWidth - kGap - x);
    p.setFont(nameFont);
    p.setPen(QColor::fromRgba(Widgets::KitColors::darkText));
    const QString name = QFontMetrics(nameFont).elidedText(m_names[i], Qt::ElideRight, nameWidth);
    p.drawText(QRect(x, row.top(), nameWidth, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
}

int PNVCountriesList::rowAt(QPoint pos) const
{
    if (pos.y() < 0 || !rect().contains(pos)) return -1;
    const int i = pos.y() / kRowHeight;
    return i < int(m_entries.size()) ? i : -1;
}

void PNVCountriesList::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton ? rowAt(e->position().toPoint()) : -1;
    e->accept();
}

void PNVCountriesList::mouseReleaseEvent(QMouseEvent* e)
{
    const int pressed = std::exchange(m_pressed, -1);
    // rowAt checks against the present entries, so the index stays in range even if setEntries ran
    // since the press.
    if (pressed < 0 || e->button() != Qt::LeftButton || rowAt(e->position().toPoint()) != pressed) return;
    // The tap may close the screen that holds the list.
    const auto entry = m_entries[size_t(pressed)];
    if (const auto tap = m_onTap) tap(entry);
}

} // namespace Tallik::Pnv
