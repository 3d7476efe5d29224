/*
 * Makes an X11Window for each widget and applies outline, stacking, moving and taskbar requests to
 * it through helpers. Most helpers exist only for unmanaged windows or for certain quirks, so the
 * methods test for them before use. The outline has two sources, the caller's region and what our
 * other windows cover; a change of either reshapes the window. One keyboard helper, owned by the
 * window system, serves the unmanaged windows and the menu holds.
 */
#include "qt/x11/x11_window_system.h"

#include <optional>

#include "qt/x11/x11_mover.h"
#include "qt/x11/x11_pointer_grab.h"
#include "qt/x11/x11_shadow.h"
#include "qt/x11/x11_shape.h"
#include "qt/x11/x11_stacking.h"
#include "qt/x11/x11_taskbar.h"
#include "qt/x11/x11_xcb.h"
#include "qt/x11/xwayland_input_region.h"
#include "qt/x11/xwayland_keys.h"
#include "qt/x11/xwayland_map_focus.h"
#include "qt/x11/xwayland_menu_focus.h"

namespace zumetra::qt {
namespace {

class X11Window : public NativeWindow {
  public:
    X11Window(QWidget& window, bool unmanaged, DragInput& drag, const Quirks& quirks,
              XWaylandKeys* xwaylandKeys)
        : window_(window) {
        if (unmanaged) {
            noShadow_.emplace();
            // The mover keeps a reference to drag, which therefore has to outlive this object.
            // staysAbove_ does not exist yet at this point, so the second callback looks it up
            // each time it is called.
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
            }
            if (quirks.inputRegionRedraw) {
                // Given as a function, since the outline is still empty here and changes later;
                // each call sees the current region less what is covered.
                inputRegion_ =
                    std::make_unique<XWaylandInputRegion>(window, [this] { return Shape(); });
            }
            if (quirks.mapAsUtility) {
                mapFocus_ = std::make_unique<XWaylandMapFocus>(window);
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
            // Made at the first call and kept. Its callback reshapes with the region last set, so
            // the caller need not set the outline again when a dialog opens or closes.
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
        // internalWinId() gives 0 where winId() would create the window.
        if (window_.internalWinId() != 0) {
            SetX11Shape(window_.internalWinId(), Shape());
        }
    }
    QRegion Shape() const {
        // With an outline 100 pixels wide whose right 40 are covered, the left 60 remain.
        return covered_.isEmpty() || region_.isEmpty() ? region_ : region_ - covered_;
    }

    QWidget& window_;
    QRegion region_;
    QRegion covered_;
    std::optional<X11NoShadow> noShadow_;
    std::unique_ptr<X11StaysAbove> staysAbove_;
    // Declared after staysAbove_ and so destroyed before it, as the mover's callback reads that
    // member. Likewise inputRegion_ goes before the regions that Shape() reads.
    std::optional<X11Mover> mover_;
    std::unique_ptr<XWaylandInputRegion> inputRegion_;
    std::unique_ptr<XWaylandMapFocus> mapFocus_;
};

class X11WindowSystem : public WindowSystem {
  public:
    explicit X11WindowSystem(const Quirks& quirks) : quirks_(quirks) {
        // Without this quirk keys_ stays null, which NativeOf passes on and HoldMenuOpen tests
        // for.
        if (quirks.keyboardGrab) {
            keys_ = std::make_unique<XWaylandKeys>(quirks.kwinKeyboard);
        }
    }
    tk::Capabilities Supports() const override { return {}; }
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool unmanaged,
                                           DragInput& drag) override {
        return std::make_unique<X11Window>(window, unmanaged, drag, quirks_, keys_.get());
    }
    // As the server gave it at the connection.
    QSize ScreenSize() const override {
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(X11Connection())).data;
        return {root->width_in_pixels, root->height_in_pixels};
    }
    std::unique_ptr<MenuHold> HoldMenuOpen() override {
        LetPointerGo();
        // The hold keeps a reference to keys_, so it must be gone before this object is. Callers
        // have to accept null, meaning there is no keyboard to hold.
        return keys_ != nullptr ? std::make_unique<XWaylandMenuFocus>(*keys_) : nullptr;
    }
    // Not through KWin's XWayland: KWin then activates no window, so that XWayland loses the
    // keyboard of the X11 window that had it and no window has one (its menus' keys too).
    // GNOME Shell gives XWayland the keyboard for that focus; sway moves it back at once.
    bool FocusesUnmanaged() const override { return !quirks_.kwinKeyboard; }

  private:
    // A copy, since windows are made from it after the constructor's argument may be gone.
    Quirks quirks_;
    std::unique_ptr<XWaylandKeys> keys_;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem(const Quirks& quirks) {
    return std::make_unique<X11WindowSystem>(quirks);
}

}  // namespace zumetra::qt
