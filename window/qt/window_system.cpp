/*
 * Picks the window system the program's windows go through: the layer shell where it is compiled
 * in and in use, else X11, else Qt alone. The Qt classes here are that last resort, answering with
 * empty values or doing nothing where Qt offers no means.
 */
#include "window_system.h"

#include "x11/x11_shape.h"
#include "x11/x11_window_system.h"
#if ZUMETRA_LAYER_SHELL
#include "wayland/layer_shell_choice.h"
#include "wayland/layer_window_system.h"
#endif

namespace zumetra::qt {
namespace {

// Qt alone, as on its offscreen platform: a mask for the outline, nothing more to ask.
class QtWindow : public NativeWindow {
  public:
    // Only a reference is kept, so the widget must outlive this object.
    explicit QtWindow(QWidget& window) : window_(window) {}
    void SetShape(const QRegion& region) override { window_.setMask(region); }
    void DropShadow() override {}
    void StayAboveManaged() override { window_.raise(); }
    void KeepOffTaskbar() override {}
    void Move(QPoint place) override { window_.move(place); }
    void Settle() override {}

  private:
    QWidget& window_;
};

class QtWindowSystem : public WindowSystem {
  public:
    tk::Capabilities Supports() const override { return {}; }
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool, DragInput&) override {
        return QtNativeWindow(window);
    }
    // A default QSize is invalid, -1 by -1, and so differs from any real screen's size.
    QSize ScreenSize() const override { return {}; }
    std::unique_ptr<MenuHold> HoldMenuOpen() override { return nullptr; }
    bool FocusesUnmanaged() const override { return true; }
};

}  // namespace

void PreferNativeWayland() {
#if ZUMETRA_LAYER_SHELL
    ChooseLayerShell();
#endif
}

namespace {

std::unique_ptr<WindowSystem> MakeWindowSystem() {
#if ZUMETRA_LAYER_SHELL
    if (OnLayerShell()) {
        return MakeLayerWindowSystem();
    }
#endif
    return OnX11() ? MakeX11WindowSystem() : std::make_unique<QtWindowSystem>();
}

}  // namespace

WindowSystem& CurrentWindowSystem() {
    // Made at the first call and kept for good: by then OnLayerShell and OnX11 must already give
    // their final answers.
    static const std::unique_ptr<WindowSystem> current = MakeWindowSystem();
    return *current;
}

std::unique_ptr<NativeWindow> QtNativeWindow(QWidget& window) {
    return std::make_unique<QtWindow>(window);
}

}  // namespace zumetra::qt
