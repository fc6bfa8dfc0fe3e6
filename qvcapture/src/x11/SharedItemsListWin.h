#pragma once
// QVCapture::SharedItemsListWin: the shared-items list over X11. Walks the root's children (stacking order,
// topmost first), takes each one's client window (the one with WM_STATE, or the top-level itself
// without a window manager), and applies the window rules: not mapped and not iconic, or
// override-redirect: ignored; _NET_WM_WINDOW_TYPE desktop or dock: a shell window; normal windows
// and transients of nothing shown are main windows and listed; dialogs, utilities, menus and
// other helper types are fallback candidates of their process. Per grab, collectVisibleWindows
// lists the viewable windows topmost first (override-redirect ones too) with whether each is shared
// under a configuration, and ends with the root (the desktop), a shell window. Used under the
// capture front's lock.
#include "PixelRegion.h"
#include "QVRegion.h"
#include "SharedItemsList.h"

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QVCapture {

class SILConfig;
class XDisplay;

class SharedItemsListWin : public SharedItemsList {
public:
    using Visible = ZOrderWindow;

    explicit SharedItemsListWin(QVDesktopCapture* capture);
    ~SharedItemsListWin() override;

    void collectVisibleWindows(SILConfig* config);
    // processOf is asked only for a window the list does not hold.
    bool isWindowShared(::Window window, const std::function<uint32_t()>& processOf, uint32_t clientId,
                        SILConfig* config);

    const std::vector<Visible>& windowsInZOrder() const noexcept { return m_windowsInZOrder; }
    const std::vector<::Window>& hiddenWindows() const noexcept { return m_hiddenWindows; }
    bool isShellWindow(::Window w) const { return m_shellWindows.count(w) != 0; }
    // The frame (root child) of a listed window's client.
    ::Window frameOf(::Window client) const;

    // The application's icon as PNG: the largest _NET_WM_ICON (at most 256x256) of a window of the
    // process that runs imagePath, else the icon theme's PNG named by its desktop entry; 0 on
    // failure, otherwise the size of the malloc'ed buffer given in out.
    static int32_t getFileIconPng(const char* imagePath, uint8_t** out);
    static int32_t windowIconPng(XDisplay& x, ::Window window, uint8_t** out);
    // A window's icon as BGRA: the largest _NET_WM_ICON, else the WM_HINTS icon pixmap with its mask.
    static bool windowIconBgra(XDisplay& x, ::Window window, std::vector<uint8_t>& bgra, uint32_t& width,
                               uint32_t& height);
    // Completes an icon's pixels: an icon without alpha in any pixel becomes opaque where its mask
    // (a byte a pixel, non-zero where X draws the icon) is set, and everywhere without a mask.
    // False, with the log line, for an icon without pixels or without size.
    static bool iconToBitmap(std::vector<uint8_t>& bgra, uint32_t width, uint32_t height,
                             const std::vector<uint8_t>* mask);
    // A BGRA bitmap (stride width x 4) as PNG in a malloc'ed buffer given in out (the caller frees
    // it); 0 and no buffer on failure, with the log line.
    static int32_t savePng(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, uint8_t** out);

    static constexpr size_t kMaxTitleChars = 254;
    // Top-level windows one walk visits at most.
    static constexpr unsigned int kMaxWindows = 1000;

protected:
    void enumerateWindows() override;
    void addFallbackWindow(Item* process, Item* candidate) override;
    bool itemRect(const Item& window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;

private:
    struct TopLevel {
        ::Window frame = 0, client = 0;
        bool viewable = false, iconic = false, overrideRedirect = false;
        Rect rect;
    };
    // shownOnly: without the windows not viewable or empty, and without reading WM_STATE (iconic).
    std::vector<TopLevel> topLevels(bool shownOnly = false);
    void addWindow(const TopLevel& t);
    // Shown, not cloaked (whether or not a compositor runs) and with a positive width and height.
    bool isCapturableWindow(const TopLevel& t) const;
    std::string titleOf(::Window w);

    XDisplay* m_display;
    std::map<::Window, Item*> m_listedWindows;
    std::map<::Window, std::unique_ptr<Item>> m_shellWindows;
    std::map<::Window, ::Window> m_frames;
    std::vector<Visible> m_windowsInZOrder;
    std::vector<::Window> m_hiddenWindows;
    bool m_compositionEnabled = false;
    // The configuration of the grab in progress; none outside a grab.
    SILConfig* m_grabConfig = nullptr;
};

} // namespace QVCapture
