#pragma once
// Tallik::Chat::Messages::FlexElement: children in a row or a column. A row lays its fixed
// children out first and shares what is left among its flexible ones (each takes at most its
// share, less when it needs less); a column gives every child the whole width. Children sit at
// the start, centre or end of the cross axis; a filling flex takes the whole width it is given.
#include "Tallik/Chat/Elements/Element.h"

#include <vector>

namespace Tallik::Chat::Messages {

class FlexElement : public Elements::Element {
public:
    enum class Axis { row, column };
    // stretch (columns): the child is laid out last, at the width of the others.
    enum class Align { start, center, end, stretch };

    explicit FlexElement(Axis axis) : m_axis(axis) {}
    static std::unique_ptr<FlexElement> row() { return std::make_unique<FlexElement>(Axis::row); }
    static std::unique_ptr<FlexElement> column() { return std::make_unique<FlexElement>(Axis::column); }

    // Adds a child; a flexible row child shares the room left by the fixed ones.
    Element& add(std::unique_ptr<Element> child, Align cross = Align::start, bool flexible = false);
    FlexElement& fill(Align main = Align::start)
    {
        m_fill = true;
        m_main = main;
        return *this;
    }
    FlexElement& spacing(double s)
    {
        m_spacing = s;
        return *this;
    }

    QSizeF layout(double width) override;

private:
    struct Slot {
        Align cross;
        bool flexible;
    };
    Axis m_axis;
    std::vector<Slot> m_slots;
    bool m_fill = false;
    Align m_main = Align::start;
    double m_spacing = 0;
};

} // namespace Tallik::Chat::Messages
