#include "x11_window_system.h"

#include <optional>

#include "x11_display.h"
#include "x11_pointer_grab.h"
#include "x11_shadow.h"
#include "x11_shape.h"
#include "x11_stacking.h"
#include "x11_taskbar.h"
#include "x11_xcb.h"
#include "xwayland_focus.h"

namespace zumetra::qt {
namespace {

class X11Window : public NativeWindow {
  public:
    X11Window(QWidget& window, bool unmanaged, DragInput& drag) : window_(window) {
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
            SetX11Shape(window_.internalWinId(),
                        covered_.isEmpty() || region_.isEmpty() ? region_ : region_ - covered_);
        }
    }

    QWidget& window_;
    QRegion region_;
    QRegion covered_;
    std::optional<X11NoShadow> noShadow_;
    std::unique_ptr<X11StaysAbove> staysAbove_;
    std::optional<X11Mover> mover_;
};

class X11WindowSystem : public WindowSystem {
  public:
    tk::Capabilities Supports() const override { return {}; }
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool unmanaged,
                                           DragInput& drag) override {
        return std::make_unique<X11Window>(window, unmanaged, drag);
    }
    // As the server gave it at the connection.
    QSize ScreenSize() const override {
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(X11Connection())).data;
        return {root->width_in_pixels, root->height_in_pixels};
    }
    std::unique_ptr<MenuHold> HoldMenuOpen() override {
        LetPointerGo();
        return OnWayland() ? std::make_unique<XWaylandMenuFocus>() : nullptr;
    }
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem() {
    return std::make_unique<X11WindowSystem>();
}

}  // namespace zumetra::qt
