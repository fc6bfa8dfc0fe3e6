#pragma once
// Tallik::Meetings::WheelPainter: the drawing common to the wheels of the meeting time picker: on
// every paint it writes the middle band (rows of 24 px, the band centred) into the controller, then
// a wheel kind draws its rows; the hover fill above and below the band, the two band lines and the
// fades towards the top and bottom edges are shared.
#include <QSizeF>

class QPainter;

namespace Tallik::Meetings {

class WheelController;

class WheelPainter {
public:
    explicit WheelPainter(WheelController& controller) : m_controller(controller) {}
    virtual ~WheelPainter() = default;
    WheelPainter(const WheelPainter&) = delete;
    WheelPainter& operator=(const WheelPainter&) = delete;

    void paint(QPainter& canvas, QSizeF size);
    static double bandTop(QSizeF size);
    static double bandBottom(QSizeF size);

protected:
    virtual void paintRows(QPainter& canvas, QSizeF size, double bandTop) = 0;
    void paintHover(QPainter& canvas, QSizeF size, double bandTop) const;
    void paintBand(QPainter& canvas, QSizeF size, double bandTop, bool fades) const;

    WheelController& m_controller;
};

} // namespace Tallik::Meetings
