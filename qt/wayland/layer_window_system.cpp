#include "qt/wayland/layer_window_system.h"

#include <QtWaylandClient/private/qwaylandwindow_p.h>
#include <LayerShellQt/Window>

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <optional>

#include "qt/wayland/drag_pointer.h"

namespace zumetra::qt {
namespace {

// The ruler: an overlay above every window and panel, pushing none aside and on no taskbar,
// taking the keyboard when it is clicked.
class LayerWindow : public QObject, public NativeWindow {
  public:
    LayerWindow(QWidget& window, DragInput& drag)
        : window_(window), pointer_([this, &drag](QPoint global, Qt::MouseButtons buttons) {
              drag.DragMotion(global, buttons, QGuiApplication::keyboardModifiers());
          }) {
        window_.installEventFilter(this);
    }

    void SetShape(const QRegion& region) override {
        window_.setMask(region);
        if (QtWaylandClient::QWaylandWindow* surface = Surface()) {
            surface->commit();
        }
    }
    // Before the first map: the surface becomes a layer-shell one.
    void DropShadow() override {
        if (layer_ != nullptr) {
            return;
        }
        window_.winId();
        QWindow* handle = window_.windowHandle();
        handle->setScreen(QGuiApplication::primaryScreen());
        layer_ = LayerShellQt::Window::get(handle);
        layer_->setLayer(LayerShellQt::Window::LayerOverlay);
        layer_->setAnchors({LayerShellQt::Window::AnchorTop, LayerShellQt::Window::AnchorLeft});
        layer_->setExclusiveZone(-1);
        // Mapped with none: some compositors (sway) give the keyboard to an overlay that wants
        // it as it maps, away from the window the user is typing in.
        layer_->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityNone);
        layer_->setScope(QStringLiteral("zumetra"));
        Place(window_.pos());
    }
    void StayAboveManaged() override {}
    void KeepOffTaskbar() override {}
    // Qt's idea of the place follows too: menus open from it, and events count from it.
    void Move(QPoint place) override {
        window_.move(place);
        Place(place);
    }
    void Settle() override {}

    // Qt's motion during a drag counts from a place some compositors no longer use.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            // Once the first picture is out, and the surface mapped, a press gives the keyboard.
            case QEvent::Paint:
                if (layer_ != nullptr && !takesKeys_) {
                    takesKeys_ = true;
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            layer_->setKeyboardInteractivity(
                                LayerShellQt::Window::KeyboardInteractivityOnDemand);
                            if (QtWaylandClient::QWaylandWindow* surface = Surface()) {
                                surface->commit();
                            }
                        },
                        Qt::QueuedConnection);
                }
                return false;
            // A new size comes with its place, and the place may change with it.
            case QEvent::Move:
                Place(window_.pos());
                return false;
            case QEvent::MouseButtonPress:
                pointer_.Follow(true);
                return false;
            case QEvent::MouseMove:
                return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                    pointer_.Follow(false);
                }
                return false;
            default:
                return false;
        }
    }

  private:
    // The margins from the output's corner, committed at once.
    void Place(QPoint place) {
        if (layer_ == nullptr || place == placed_) {
            return;
        }
        placed_ = place;
        const QPoint margin = place - window_.windowHandle()->screen()->geometry().topLeft();
        layer_->setMargins({margin.x(), margin.y(), 0, 0});
        // Margins wait for a commit, which Qt makes only with a new picture.
        if (QtWaylandClient::QWaylandWindow* surface = Surface()) {
            surface->commit();
        }
        pointer_.Placed(place);
    }
    QtWaylandClient::QWaylandWindow* Surface() const {
        QWindow* handle = window_.windowHandle();
        return handle != nullptr ? dynamic_cast<QtWaylandClient::QWaylandWindow*>(handle->handle())
                                 : nullptr;
    }

    QWidget& window_;
    DragPointer pointer_;
    LayerShellQt::Window* layer_ = nullptr;
    std::optional<QPoint> placed_;
    bool takesKeys_ = false;
};

class LayerWindowSystem : public WindowSystem {
  public:
    tk::Capabilities Supports() const override { return {}; }
    std::unique_ptr<NativeWindow> NativeOf(QWidget& window, bool unmanaged,
                                           DragInput& drag) override {
        if (unmanaged) {
            return std::make_unique<LayerWindow>(window, drag);
        }
        // A dialog of the program's: an ordinary window, placed by the compositor.
        return QtNativeWindow(window);
    }
    QSize ScreenSize() const override { return {}; }
    std::unique_ptr<MenuHold> HoldMenuOpen() override { return nullptr; }
    bool FocusesUnmanaged() const override { return true; }
};

}  // namespace

std::unique_ptr<WindowSystem> MakeLayerWindowSystem() {
    return std::make_unique<LayerWindowSystem>();
}

}  // namespace zumetra::qt
