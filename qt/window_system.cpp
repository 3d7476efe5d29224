/*
 * Picks the window system the program runs on and supplies the plain fallback in which Qt does
 * everything itself. PreferNativeWayland has to run before the QApplication, because its choice is
 * passed to Qt through environment variables. LoadWindowSystem later reads that stored choice,
 * then tests for X11, and settles for Qt alone when neither holds. Only the X11 path looks at the
 * desktop's report and the workarounds.
 */
#include "qt/window_system.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <string>
#include <string_view>

#include "qt/desktop_quirks.h"
#include "qt/x11/x11_desktop.h"
#include "qt/x11/x11_window_system.h"
#include "qt/x11/x11_xcb.h"
#if ZUMETRA_LAYER_SHELL
#include "qt/wayland/layer_shell_choice.h"
#include "qt/wayland/layer_window_system.h"
#endif

namespace zumetra::qt {
namespace {

Q_LOGGING_CATEGORY(desktopLog, "zumetra.desktop", QtInfoMsg)

// Qt alone, as on its offscreen platform: a mask for the outline, nothing more to ask.
class QtWindow : public NativeWindow {
  public:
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
    // Managed or not, a window gets the same native side, and the drag sink goes unused: no
    // pointer is read here apart from Qt's own events.
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool, DragInput&) override {
        return QtNativeWindow(window);
    }
    QSize ScreenSize() const override { return {}; }
    std::unique_ptr<MenuHold> HoldMenuOpen() override { return nullptr; }
    bool FocusesUnmanaged() const override { return true; }
};

// Those the desktop calls for, as the user's override changes them.
Quirks ChosenQuirks(const DesktopReport& report) {
    // Unset and empty read alike here, and leave the suffix off the log line below. The view
    // passed on borrows these bytes, so the array has to outlive the call.
    const QByteArray list = qgetenv(kQuirksVariable);
    const QuirksChoice choice =
        WithOverride(QuirksFor(report), std::string_view(list.constData(), list.size()));
    // A misspelt name costs a warning only; the quirks chosen alongside it still apply.
    for (const std::string& unknown : choice.unknown) {
        qCWarning(desktopLog, "%s: no workaround is called \"%s\"", kQuirksVariable,
                  unknown.c_str());
    }
    qCDebug(desktopLog, "X11%s, window manager \"%s\": %s%s",
            report.xwayland ? " through XWayland" : "", report.windowManager.c_str(),
            NamesOf(choice.quirks).c_str(), list.isEmpty() ? "" : " (as ZUMETRA_QUIRKS says)");
    return choice.quirks;
}

}  // namespace

void PreferNativeWayland() {
#if ZUMETRA_LAYER_SHELL
    ChooseLayerShell();
#endif
}

std::unique_ptr<WindowSystem> LoadWindowSystem() {
#if ZUMETRA_LAYER_SHELL
    if (OnLayerShell()) {
        qCDebug(desktopLog, "Wayland, layer shell");
        return MakeLayerWindowSystem();
    }
#endif
    if (!OnX11()) {
        return std::make_unique<QtWindowSystem>();
    }
    return MakeX11WindowSystem(ChosenQuirks(ReportX11Desktop(X11Connection())));
}

std::unique_ptr<NativeWindow> QtNativeWindow(QWidget& window) {
    return std::make_unique<QtWindow>(window);
}

}  // namespace zumetra::qt
