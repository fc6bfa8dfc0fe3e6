#pragma once
// WinDisplayCaptureService: while the user shares the screen, the green border around the shared
// area, kept out of the captured picture. At most one border exists in the process. Thread: the
// GUI thread (the presenter posts area changes there).
#include "DesktopCapture.h"
#include "TKE/AppHooks.h"

class BorderOnlyWindow;

class WinDisplayCaptureService : public TKE::Hooks::Service {
public:
    explicit WinDisplayCaptureService(DesktopCapture& capture);
    ~WinDisplayCaptureService() override;

    // Adds the presenter and shows the border over the shared monitor (kept when there is one).
    void startPresenting();
    // Places the border around the area, in 1/96 inch from the shared monitor's top left corner.
    void showSharedArea(int32_t x, int32_t y, int32_t width, int32_t height);
    // Removes the presenter and the border.
    void stopPresenting();

    // The border of the process, or null.
    static BorderOnlyWindow* border();

private:
    void destroyBorder();

    DesktopCapture& m_capture;
};
