#include "x11_window_system.h"

#include <optional>

#include "x11_shadow.h"
#include "x11_shape.h"
#include "x11_stacking.h"
#include "x11_taskbar.h"

namespace zumetra::qt {
namespace {

class X11Window : public NativeWindow {
  public:
    X11Window(QWidget& window, bool unmanaged) : window_(window) {
        if (unmanaged) {
            noShadow_.emplace();
            mover_.emplace(window);
        }
    }

    // Until the native window exists there is nothing to shape; it is shaped once made.
    void SetShape(const QRegion& region) override {
        if (window_.internalWinId() != 0) {
            SetX11Shape(window_.internalWinId(), region);
        }
    }
    void DropShadow() override {
        if (noShadow_) {
            noShadow_->Apply(window_);
        }
    }
    void StayAboveManaged() override {
        if (!staysAbove_) {
            staysAbove_ = std::make_unique<X11StaysAbove>(window_);
        }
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
    QWidget& window_;
    std::optional<X11NoShadow> noShadow_;
    std::unique_ptr<X11StaysAbove> staysAbove_;
    std::optional<X11Mover> mover_;
};

class X11WindowSystem : public WindowSystem {
  public:
    tk::Capabilities Supports() const override { return {}; }
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool unmanaged) override {
        return std::make_unique<X11Window>(window, unmanaged);
    }
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem() {
    return std::make_unique<X11WindowSystem>();
}

}  // namespace zumetra::qt
