#pragma once
// Tallik::Numbers::PhoneContainer: a white card of number rows (PhoneNumberWidget), each with the
// action's light-green badge (its text in upper case; a tap hands the number to the action). A
// card with a title starts folded: a tap on its header folds the rows open or shut over 450 ms, on
// the fast-out, slow-in curve, clipping them from the bottom, and turns the chevron half a turn.
// A card without a title has no header and shows its rows. The fold is kept in a Fold that the
// card's owner may hand to the card it builds next, so a rebuilt card stays as it was.
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Layout/PanelCard.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class KitAnimation;
}

class QVBoxLayout;

namespace Tallik::Numbers {

class PhoneContainer : public Widgets::PanelCard {
public:
    static constexpr int kExpandMs = 450;
    // The action badge's height and its lift over a second line.
    static constexpr int kBadgeHeight = 21;
    static constexpr int kBadgeLift = 16;
    static constexpr int kRowGap = 16; // under every row, and under the header

    using Action = std::function<void(const TKD::Zaz::ZazPNMNumber&)>;

    // The fold of a titled card: collapsed, the chevron's turns and the animation (made at the
    // first tap) that drives the card shown last.
    struct Fold {
        explicit Fold(bool collapsed);
        ~Fold();
        bool collapsed;
        double turns = 0;
        std::unique_ptr<Widgets::KitAnimation> expand;
        QPointer<PhoneContainer> shown;
    };

    struct Options {
        std::vector<TKD::Zaz::ZazPNMNumber> numbers;
        QString actionText;
        Action action; // may be empty
        bool showAssignment = false;
        QString title; // empty: no header
        // The object name; the card's parts are named after it ("<name>Title", "<name>Chevron",
        // "<name>Header", "<name>Clip").
        QString name;
        // The fold of the card built before; none: a new one (folded when the card has a title).
        std::shared_ptr<Fold> fold;
    };

    PhoneContainer(TKD::UiContext& ctx, Options options, QWidget* parent = nullptr);

    const std::shared_ptr<Fold>& fold() const { return m_fold; }
    bool collapsed() const { return m_fold->collapsed; }
    double turns() const { return m_fold->turns; }
    // How far the rows are open: 0 shut .. 1 open, on the curve while they travel.
    double open() const;
    // The header's tap.
    void toggle();
    // Other numbers for the card that stays: the row of a number that shows the same is kept (a
    // press on its badge goes on), the others are made anew.
    void setNumbers(std::vector<TKD::Zaz::ZazPNMNumber> numbers);

private:
    QWidget* buildPhoneNumber(const TKD::Zaz::ZazPNMNumber& number);
    void applyExpand();

    TKD::UiContext& m_ctx;
    Options m_options;
    std::shared_ptr<Fold> m_fold;
    QPointer<QWidget> m_clip;
    QPointer<QWidget> m_chevron;
    QPointer<QVBoxLayout> m_rowsColumn;
    Widgets::KeptRows<TKD::Zaz::ZazPNMNumber> m_rows; // the rows of m_rowsColumn
};

} // namespace Tallik::Numbers
