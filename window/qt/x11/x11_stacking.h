#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>

class QWidget;

namespace zumetra::qt {

// Keeps a top-level window that no window manager manages (override-redirect) above every
// window one does manage, as the manager raises, activates and maps those: a window manager
// stacks only its own windows, and some put their panels and "above" windows over anything.
// Unmanaged windows of others (menus, tooltips, screen lockers) may still cover it. Does
// nothing off X11.
class X11StaysAbove : public QAbstractNativeEventFilter {
  public:
    explicit X11StaysAbove(QWidget& window);
    ~X11StaysAbove() override;
    X11StaysAbove(const X11StaysAbove&) = delete;
    X11StaysAbove& operator=(const X11StaysAbove&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void Watch();
    // Once per turn of the event loop, however many windows were restacked in it.
    void Schedule();
    void Restack();

    QWidget& window_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    bool scheduled_ = false;
    xcb_get_window_attributes_cookie_t asked_{};
    bool watching_ = false;
    // Qt asked for no news of the root's children: what comes of ours is for us alone.
    bool keepFromQt_ = false;
};

}  // namespace zumetra::qt
