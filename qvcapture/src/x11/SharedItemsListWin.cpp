/*
 * Sorts the X server's top-level windows into the shared-items list, and for each grab decides
 * which visible windows may be shown. Both jobs start from topLevels(), which pairs each root
 * child (the frame) with its client window. enumerateWindows() refills m_listedWindows,
 * m_shellWindows and m_frames; collectVisibleWindows() then judges windows against those maps, so
 * its answers depend on the last enumeration, while stacking order and rectangles are read anew.
 * Without a display the walks leave their results empty.
 */
#include "SharedItemsListWin.h"

#include "AppInfoProvider.h"
#include "DWM.h"
#include "Log/Log.h"
#include "QVDesktopCapture.h"
#include "SILConfig.h"
#include "TString.h"
#include "Utils/Format.h"
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace QVCapture {

SharedItemsList* SharedItemsList::createPlatform(QVDesktopCapture* capture)
{
    return new SharedItemsListWin(capture);
}

SharedItemsListWin::SharedItemsListWin(QVDesktopCapture* capture)
    : SharedItemsList(capture), m_display(capture->display())
{
    if (m_display) m_compositionEnabled = DWM::isCompositionEnabled(*m_display);
}

SharedItemsListWin::~SharedItemsListWin() = default;

namespace {

// The client below a top-level: the window with WM_STATE, searched breadth first.
::Window findClient(XDisplay& x, ::Window top, Atom wmState, int depth = 0)
{
    if (x.hasProperty(top, wmState)) return top;
    // The property test comes before this limit, so windows down to four levels below the top are
    // still tested, but the children of that fourth level are not queried.
    if (depth > 3) return 0;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    ::Window found = 0;
    // The windows belong to other programs and can vanish between two requests; Xlib's default
    // error handler would then end the process.
    XErrorTrap trap(x.get());
    if (XQueryTree(x.get(), top, &root, &parent, &children, &n) && !trap.failedBeforeReply()) {
        for (unsigned int i = 0; i < n && !found; ++i) found = findClient(x, children[i], wmState, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

} // namespace

std::vector<SharedItemsListWin::TopLevel> SharedItemsListWin::topLevels(bool shownOnly)
{
    std::vector<TopLevel> out;
    if (!m_display) return out;
    XDisplay& x = *m_display;
    Display* dpy = x.get();
    const Atom wmState = x.atom("WM_STATE");
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, x.root(), &root, &parent, &children, &n)) return out;
    unsigned int visited = 0;
    // XQueryTree lists children bottom to top, so walking backwards yields the topmost first. With
    // n = 3 the indices are 2, 1, 0; with n = 0 the unsigned counter stops before it is used.
    for (unsigned int i = n; i-- > 0;) {
        // Windows that are skipped further down count too. Leaving by break rather than return
        // keeps the XFree below in the path.
        if (visited == kMaxWindows) break;
        ++visited;
        TopLevel t;
        t.frame = children[i];
        XWindowAttributes a;
        XErrorTrap trap(dpy);
        if (!XGetWindowAttributes(dpy, t.frame, &a) || trap.failedBeforeReply()) {
            // A grab leaves a window it cannot measure out of both regions.
            if (shownOnly) LOG_FLT("Can't get region for window %p", reinterpret_cast<void*>(t.frame));
            continue;
        }
        if (a.c_class == InputOnly) continue;
        t.viewable = a.map_state == IsViewable;
        t.overrideRedirect = a.override_redirect;
        // X reports the outer corner of the border but a width without it: x = 10, width 100 and
        // border 2 give right = 114, the first column outside the window.
        t.rect = Rect{a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width};
        if (shownOnly && (!t.viewable || t.rect.empty())) continue;
        t.client = findClient(x, t.frame, wmState);
        // Without a window manager no window carries WM_STATE, so the top-level stands for itself
        // and frame equals client.
        if (!t.client) t.client = t.frame;
        if (!shownOnly) {
            const auto state = x.cardinals(t.client, wmState, wmState, 2);
            t.iconic = !state.empty() && state[0] == IconicState;
        }
        out.push_back(t);
    }
    // Also when the walk ended at exactly the limit.
    if (visited == kMaxWindows) LOG_PNC("EnumWindows_W10 - ENUM windows limit reached");
    if (children) XFree(children);
    return out;
}

std::string SharedItemsListWin::titleOf(::Window w)
{
    XDisplay& x = *m_display;
    const std::string name = x.bytes(w, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"));
    if (!name.empty()) return TString::fromUtf8(name, kMaxTitleChars);
    const std::string legacy = x.bytes(w, XA_WM_NAME, AnyPropertyType);
    return TString::fromLatin1(legacy, kMaxTitleChars);
}

void SharedItemsListWin::enumerateWindows()
{
    m_listedWindows.clear();
    m_shellWindows.clear();
    m_frames.clear();
    if (!m_display) return;
    m_compositionEnabled = DWM::isCompositionEnabled(*m_display);
    for (const TopLevel& t : topLevels()) addWindow(t);
}

void SharedItemsListWin::addWindow(const TopLevel& t)
{
    XDisplay& x = *m_display;
    if (t.overrideRedirect) return;
    // Minimized windows are unmapped but stay listed because they are iconic; one that is neither
    // has been withdrawn.
    if (!t.viewable && !t.iconic) return;
    if (m_compositionEnabled && !DWM::isNotCloaked(x, t.client)) return;
    std::string imagePath, appName;
    uint32_t pid = 0, thread = 0;
    AppInfoProvider::getImageFileNameByPID(x, t.client, imagePath, appName, pid, thread);
    std::string title = titleOf(t.client);
    // Dropped only when both are missing. An untitled window with an area goes on and gets a
    // made-up title below.
    if (title.empty() && t.rect.empty()) return;

    const auto types = x.atoms(t.client, x.atom("_NET_WM_WINDOW_TYPE"));
    auto hasType = [&](const char* name) { return std::find(types.begin(), types.end(), x.atom(name)) != types.end(); };
    // Shell windows are kept out of the list and in a map of their own, because isWindowShared()
    // lets them follow the whole-screen setting instead of an item state.
    if (hasType("_NET_WM_WINDOW_TYPE_DESKTOP") || hasType("_NET_WM_WINDOW_TYPE_DOCK")) {
        auto item = std::make_unique<Item>();
        item->kind = kWindow;
        item->title = title;
        item->window = t.client;
        item->processId = pid;
        item->threadId = thread;
        m_shellWindows[t.client] = std::move(item);
        m_frames[t.client] = t.frame;
        return;
    }
    if (title.empty()) Utils::appendFormat(title, "HWND:%p", reinterpret_cast<void*>(t.client));

    bool main;
    if (hasType("_NET_WM_WINDOW_TYPE_NORMAL")) {
        main = true;
    } else if (!types.empty()) {
        main = false; // dialogs, utilities, toolbars, menus, splashes
    } else {
        ::Window owner = 0;
        // An untyped window counts as main unless it is transient for a window that is viewable
        // now. A hint of none or the root, or an owner that can't be read, leaves it main.
        main = true;
        XErrorTrap trap(x.get());
        if (XGetTransientForHint(x.get(), t.client, &owner) && owner != 0 && owner != x.root()) {
            XWindowAttributes a;
            main = !(XGetWindowAttributes(x.get(), owner, &a) && !trap.failedBeforeReply() && a.map_state == IsViewable);
        }
    }
    m_frames[t.client] = t.frame;
    // A main window is listed even with an empty rectangle, whereas a helper window needs an area
    // to become a candidate.
    if (main) {
        m_listedWindows[t.client] = addWindowItem(t.client, pid, thread, title, appName, imagePath);
    } else if (!t.rect.empty()) {
        addCandidateWindow(t.client, pid, thread, title, appName, imagePath);
    }
}

void SharedItemsListWin::addFallbackWindow(Item* process, Item* candidate)
{
    // Process id, application name and key come from the process item; window, thread and title
    // from the candidate. Entering the result in m_listedWindows makes isWindowShared() judge it
    // by its own item from then on.
    Item* w = addWindowItem(candidate->window, process->processId, candidate->threadId, candidate->title,
                            process->title, process->key);
    m_listedWindows[candidate->window] = w;
}

::Window SharedItemsListWin::frameOf(::Window client) const
{
    auto it = m_frames.find(client);
    return it == m_frames.end() ? client : it->second;
}

bool SharedItemsListWin::itemRect(const Item& window, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    if (!m_display) return false;
    XWindowAttributes a;
    XErrorTrap trap(m_display->get());
    // The frame is measured, not the client: a root child's position is in root coordinates, while
    // a client inside a frame is placed relative to that frame.
    if (!XGetWindowAttributes(m_display->get(), frameOf(window.window), &a) || trap.failedBeforeReply()) return false;
    left = a.x;
    top = a.y;
    right = a.x + a.width + 2 * a.border_width;
    bottom = a.y + a.height + 2 * a.border_width;
    return true;
}

bool SharedItemsListWin::isWindowShared(::Window window, const std::function<uint32_t()>& processOf, uint32_t clientId,
                                        SILConfig* config)
{
    // The order of the tests matters: exclusion beats every setting, even the whole screen, and a
    // listed window's own state beats that of its process.
    if (excludedWindows().count(window)) return false;
    if (m_shellWindows.count(window)) return config->wholeScreen;
    auto listed = m_listedWindows.find(window);
    if (listed != m_listedWindows.end()) return config->getItemState(listed->second->id) == SILConfig::Shared;
    const uint32_t processId = processOf();
    // An unlisted window from the same process and X client as a shell window, such as a panel's
    // popup, follows the desktop rather than its process.
    for (const auto& shell : m_shellWindows)
        if (shell.second->processId == processId && shell.second->threadId == clientId) return config->wholeScreen;
    return config->isProcessShared(processId);
}

bool SharedItemsListWin::isCapturableWindow(const TopLevel& t) const
{
    return t.viewable && !t.rect.empty() && DWM::isNotCloaked(*m_display, t.client);
}

void SharedItemsListWin::collectVisibleWindows(SILConfig* config)
{
    m_hiddenWindows.clear();
    m_windowsInZOrder.clear();
    if (!m_display) return;
    m_grabConfig = config;
    for (const TopLevel& t : topLevels(true)) {
        if (!isCapturableWindow(t)) continue;
        // Either id may have been registered as excluded, so both the client and its frame are
        // looked up.
        const bool excluded = excludedWindows().count(t.client) || excludedWindows().count(t.frame);
        bool shared = false;
        if (!excluded) {
            // The owner's process only when the window is not one of the list's.
            shared = isWindowShared(
                t.client, [&] { return AppInfoProvider::processOf(*m_display, t.client); },
                m_display->clientOf(t.client), m_grabConfig);
        }
        if (!shared) m_hiddenWindows.push_back(t.client);
        m_windowsInZOrder.push_back(Visible{t.client, shared, t.rect});
    }
    m_grabConfig = nullptr;
    // The desktop below every window.
    Screen* s = ScreenOfDisplay(m_display->get(), m_display->screen());
    const bool desktopShared = config->wholeScreen;
    if (!desktopShared) m_hiddenWindows.push_back(m_display->root());
    m_windowsInZOrder.push_back(Visible{m_display->root(), desktopShared,
                                        Rect{0, 0, WidthOfScreen(s), HeightOfScreen(s)}});
}

} // namespace QVCapture
