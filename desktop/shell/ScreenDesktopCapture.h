#pragma once
// ScreenDesktopCapture: the desktop capture until the media side provides one: the primary
// screen at 96 dpi (Qt's logical pixels), a presenter count and the list of excluded windows.
#include "DesktopCapture.h"

#include <vector>

class ScreenDesktopCapture : public DesktopCapture {
public:
    Monitor sharedMonitor() const override;
    void addPresenter() override { ++m_presenters; }
    void removePresenter() override
    {
        if (m_presenters > 0) --m_presenters;
    }
    void excludeWindow(QWidget* window) override;
    void includeWindow(QWidget* window) override;

    int presenters() const { return m_presenters; }
    const std::vector<QWidget*>& excluded() const { return m_excluded; }

private:
    int m_presenters = 0;
    std::vector<QWidget*> m_excluded;
};
