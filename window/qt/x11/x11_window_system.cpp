#include "x11_window_system.h"

#include <QCoreApplication>
#include <optional>
#include <string>

#include "x11_display.h"
#include "x11_pointer_grab.h"
#include "x11_shadow.h"
#include "x11_shape.h"
#include "x11_stacking.h"
#include "x11_taskbar.h"
#include "x11_xcb.h"
#include "xwayland_focus.h"
#include "xwayland_input_region.h"
#include "xwayland_keys.h"
#include "xwayland_map_focus.h"

namespace zumetra::qt {
namespace {

// The name the window manager gives itself; empty where none says.
std::string ManagerName(xcb_connection_t* connection) {
    const auto [check, name, utf8] =
        Atoms<3>(connection, {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto held = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!held || xcb_get_property_value_length(held.get()) != sizeof(xcb_window_t)) {
        return {};
    }
    const xcb_window_t manager = *static_cast<xcb_window_t*>(xcb_get_property_value(held.get()));
    auto named = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, manager, name, utf8, 0, 64), nullptr));
    if (!named) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(named.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(named.get()))};
}

bool UnderKWin() {
    static const bool kwin = OnWayland() && ManagerName(X11Connection()) == "KWin";
    return kwin;
}

// The X window manager of wlroots, which sway and other compositors built on it run.
bool UnderWlroots() {
    static const bool wlroots = OnWayland() && ManagerName(X11Connection()) == "wlroots wm";
    return wlroots;
}

class X11Window : public NativeWindow {
  public:
    X11Window(QWidget& window, bool unmanaged, DragInput& drag, XWaylandKeys* xwaylandKeys)
        : window_(window) {
        if (unmanaged) {
            noShadow_.emplace();
            mover_.emplace(
                window,
                [&drag](QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
                    drag.DragMotion(global, buttons, keys);
                },
                [this](bool quiet) {
                    if (staysAbove_) {
                        staysAbove_->Quiet(quiet);
                    }
                });
            if (xwaylandKeys != nullptr) {
                xwaylandKeys->Follow(window);
                inputRegion_ =
                    std::make_unique<XWaylandInputRegion>(window, [this] { return Shape(); });
                if (UnderWlroots()) {
                    mapFocus_ = std::make_unique<XWaylandMapFocus>(window);
                }
            }
        }
    }

    void SetShape(const QRegion& region) override {
        region_ = region;
        ApplyShape();
    }
    void DropShadow() override {
        if (noShadow_) {
            noShadow_->Apply(window_);
        }
    }
    void StayAboveManaged() override {
        if (!staysAbove_) {
            staysAbove_ = std::make_unique<X11StaysAbove>(window_, [this](const QRegion& covered) {
                covered_ = covered;
                ApplyShape();
            });
        }
        staysAbove_->Raise();
    }
    void KeepOffTaskbar() override { qt::KeepOffTaskbar(window_); }
    void Move(QPoint place) override {
        if (mover_) {
            mover_->Move(place);
        } else {
            window_.move(place);
        }
    }
    void Settle() override {
        if (mover_) {
            mover_->Settle();
        }
    }

  private:
    // Until the native window exists there is nothing to shape; it is shaped once made. What
    // the program's other windows cover is left out.
    void ApplyShape() {
        if (window_.internalWinId() != 0) {
            SetX11Shape(window_.internalWinId(), Shape());
        }
    }
    QRegion Shape() const {
        return covered_.isEmpty() || region_.isEmpty() ? region_ : region_ - covered_;
    }

    QWidget& window_;
    QRegion region_;
    QRegion covered_;
    std::optional<X11NoShadow> noShadow_;
    std::unique_ptr<X11StaysAbove> staysAbove_;
    std::optional<X11Mover> mover_;
    std::unique_ptr<XWaylandInputRegion> inputRegion_;
    std::unique_ptr<XWaylandMapFocus> mapFocus_;
};

class X11WindowSystem : public WindowSystem {
  public:
    tk::Capabilities Supports() const override { return {}; }
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool unmanaged,
                                           DragInput& drag) override {
        return std::make_unique<X11Window>(window, unmanaged, drag, keys_);
    }
    // As the server gave it at the connection.
    QSize ScreenSize() const override {
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(X11Connection())).data;
        return {root->width_in_pixels, root->height_in_pixels};
    }
    std::unique_ptr<MenuHold> HoldMenuOpen() override {
        LetPointerGo();
        return keys_ != nullptr ? std::make_unique<XWaylandMenuFocus>(*keys_) : nullptr;
    }
    // Not through KWin's XWayland: KWin then activates no window, so that XWayland loses the
    // keyboard of the X11 window that had it and no window has one (its menus' keys too).
    // GNOME Shell gives XWayland the keyboard for that focus; sway moves it back at once.
    bool FocusesUnmanaged() const override { return !UnderKWin(); }

  private:
    XWaylandKeys* keys_ =
        OnWayland() ? new XWaylandKeys(QCoreApplication::instance(), UnderKWin()) : nullptr;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem() {
    return std::make_unique<X11WindowSystem>();
}

}  // namespace zumetra::qt
