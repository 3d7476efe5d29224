#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace zumetra::qt {

// Keeps a top-level window that no window manager manages (override-redirect) above every
// window one does manage, as the manager raises, activates and maps those: a window manager
// stacks only its own windows, and some put their panels and "above" windows over anything.
// The program's own other windows (its dialogs, message boxes, menus) stay above it while they
// are shown: it then lies directly below the lowest of them. Unmanaged windows of others
// (menus, tooltips, screen lockers) may still cover it. Does nothing off X11 but raise it.
class X11StaysAbove : public QAbstractNativeEventFilter {
  public:
    // uncover is told the part of the window that our other windows cover, to be cut out of
    // its outline; empty once none shows.
    X11StaysAbove(QWidget& window, std::function<void(const QRegion&)> uncover);
    ~X11StaysAbove() override;
    X11StaysAbove(const X11StaysAbove&) = delete;
    X11StaysAbove& operator=(const X11StaysAbove&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // To the top of every window, or directly below the program's other windows if any shows.
    void Raise();
    // While quiet, Qt's connection hears nothing of the root's children, so that a drag's
    // moves do not each reach it; what changed meanwhile is looked at once it hears again.
    void Quiet(bool quiet);

  private:
    void Watch();
    // Once per turn of the event loop, however many windows were restacked in it.
    void Schedule();
    void Restack();
    // A shown top-level window of the program other than this one.
    bool IsOwnWindow(const QWidget& widget) const;
    bool OwnWindowShown() const;
    // The children of the root that are or hold the program's other shown
    // windows: a managed window's is the frame its window manager put around it.
    std::vector<xcb_window_t> OwnWindows() const;
    // Directly below the lowest of them, and uncovered where they lie; false when none shows.
    bool BelowOwnWindows();
    void Uncover(const std::vector<xcb_window_t>& own);

    QWidget& window_;
    std::function<void(const QRegion&)> uncover_;
    QRegion covered_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    bool scheduled_ = false;
    xcb_get_window_attributes_cookie_t asked_{};
    bool watching_ = false;
    std::uint32_t qtAsked_ = 0;  // Qt's own events on the root
    // Qt asked for no news of the root's children: what comes of ours is for us alone.
    bool keepFromQt_ = false;
};

}  // namespace zumetra::qt
