#pragma once
// Tallik::Widgets::DatePicker: the kit's month calendar (270 x 294): month and year with two
// arrows, the weekday names and six weeks of days with the selected day marked. A click reports
// the day; the owner stores it and gives it back with setDate(), which selects it and shows its
// month. The arrows change only the shown month. Weeks start on Monday when the system says so.
// Also the weekday selector of weekly repetitions (a mask, bit 0 Sunday to bit 6 Saturday).
// Thread: the GUI thread.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class RoundLink;

class DatePicker : public QWidget {
public:
    using OnDate = std::function<void(const QDate&)>;
    using OnMask = std::function<void(int mask)>;
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 294;
    static constexpr int kHeaderHeight = 46;
    static constexpr int kRowHeight = 36;
    // The weekday names' line: a 16 px text's line is 1.256875 times its size.
    static constexpr int kNamesLine = 20;
    static constexpr int kGap = 8;
    static constexpr double kCellWidth = (kWidth - 6.0 * kGap) / 7.0;
    static constexpr int kDays = 42;
    // The month arrows: round links of 28 on light accent with the chevron at 14 x 14, the
    // previous one mirrored.
    static constexpr int kArrowSize = 28;
    static constexpr int kArrowIcon = 14;
    static constexpr const char* kArrowAsset = "assets/img/chevron-right.svg";

    // Index 0 and 7 are both Sunday.
    static const QStringList& shortDayNames();
    static const QStringList& monthNames();

    DatePicker(TKD::UiContext& ctx, const QDate& date, OnDate onChange, QWidget* parent = nullptr);

    // The owner's date: selects it and shows its month.
    void setDate(const QDate& date);
    const QDate& selected() const { return m_cur; }
    const QDate& shownMonth() const { return m_base; }
    // The first day of the week (Sunday 0 or Monday 1).
    int weekStartOffset() const { return m_weekStart; }

    QString title() const;
    QStringList weekdayNames() const;
    QDate cellDate(int index) const; // 0..41, row by row
    QAbstractButton* dayButton(int index) const { return m_days[size_t(index)]; }
    RoundLink* previousButton() const { return m_prev; }
    RoundLink* nextButton() const { return m_next; }

    // Seven day buttons spread with equal space between them, Monday to Sunday or Sunday to
    // Saturday as the week starts.
    static QWidget* dayOfWeekSelector(int mask, OnMask onChange, QWidget* parent = nullptr);
    // Day 0..7 (0 and 7 Sunday): 58 x 28, blue when its bit is in the mask; a click reports the
    // mask with the bit flipped.
    static QAbstractButton* dayOfWeekButton(int day, int mask, OnMask onChange, QWidget* parent = nullptr);
    // Shows mask on the buttons of a dayOfWeekSelector (or on one button) in place; their next
    // clicks flip their bits of it.
    static void setDayOfWeekMask(QWidget* selector, int mask);
    static int dayBit(int day) { return day == 7 ? 1 : 1 << day; }
    static QString dayOfWeekName(const QDate& date);

private:
    void updateBase(const QDate& anyDay);
    // The weekday names row, from the week-start offset.
    void dowNames();
    void refresh();

    OnDate m_onChange;
    int m_weekStart = 0;
    QDate m_cur;
    QDate m_base;
    QDate m_first; // the top-left cell
    QLabel* m_title = nullptr;
    std::vector<QLabel*> m_names;
    std::vector<QAbstractButton*> m_days;
    RoundLink* m_prev = nullptr;
    RoundLink* m_next = nullptr;
};

} // namespace Tallik::Widgets
