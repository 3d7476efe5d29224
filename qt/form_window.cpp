#include "qt/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "qt/qt_convert.h"

namespace zumetra::qt {
namespace {

// A frameless window is left to itself: a window manager would only get in its way, taking a
// screen-sized window for a maximised one that must not move, fitting it between panels and
// stacking panels over it. Such a window places and stacks itself, and has no taskbar entry.
// It is an ordinary window, not a tool one: wlroots compositors give the keyboard at a click
// to no XWayland window of the utility type, and the menu's keys would then go elsewhere.
bool IsUnmanaged(tk::WindowKind kind) {
    return !kind.framed;
}

Qt::WindowFlags FlagsFor(tk::WindowKind kind) {
    if (IsUnmanaged(kind)) {
        return Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    }
    Qt::WindowFlags flags = kind.inTaskbar ? Qt::Window : Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (kind.closeButton) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (kind.minimizeButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (kind.maximizeButton) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

}  // namespace

std::int16_t ButtonsOf(Qt::MouseButtons buttons) {
    return tk::ButtonCode(buttons.testFlag(Qt::LeftButton), buttons.testFlag(Qt::RightButton),
                          buttons.testFlag(Qt::MiddleButton));
}

std::int16_t ShiftOf(Qt::KeyboardModifiers modifiers) {
    return tk::ShiftCode(modifiers.testFlag(Qt::ShiftModifier),
                         modifiers.testFlag(Qt::ControlModifier),
                         modifiers.testFlag(Qt::AltModifier));
}

FormWindow::FormWindow(tk::Form& form, LabelText& labels, WindowSystem& windowSystem)
    : QDialog(nullptr, FlagsFor(form.WindowKind())),
      form_(form),
      surface_(form, labels),
      native_(windowSystem.NativeOf(*this, IsUnmanaged(form.WindowKind()), *this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (IsUnmanaged(form.WindowKind())) {
        // A visual with an alpha channel, though every pixel shown is painted opaque: mutter
        // draws no shadow around such a window, where around a shaped one it would blur every
        // tick.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setModal(false);
    // No window manager, taskbar or switcher shows the icon of a window it does not manage.
    if (form.Icon != nullptr && !IsUnmanaged(form.WindowKind())) {
        setWindowIcon(QPixmap::fromImage(ToQImage(*form.Icon)));
    }
    if (!form.WindowKind().framed) {
        PlaceNow();
    } else {
        // A framed window starts where the window manager puts new windows.
        tk::PixelRect window = form.WindowPixels();
        resize(window.width, window.height);
    }
}

void FormWindow::ScheduleSync() {
    if (syncPending_) {
        return;
    }
    syncPending_ = true;
    // A show in between has synced already.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (syncPending_) {
                SyncNow();
            }
        },
        Qt::QueuedConnection);
}

ChildWidgets& FormWindow::Children() {
    if (!children_) {
        children_.emplace(form_, *this, Covered().topLeft());
    }
    return *children_;
}

void FormWindow::SyncNow() {
    syncPending_ = false;
    setWindowTitle(ToQString(form_.Caption));
    QRegion widgets;
    if (children_) {
        children_->Sync();
        widgets = children_->Area();
    }
    QRegion shape = keyColor ? surface_.Opaque(*keyColor) + widgets : QRegion();
    if (shape != shape_) {
        QRect covered = Covered();
        shape_ = shape;
        if (Covered() != covered) {
            if (children_) {
                children_->MoveOrigin(Covered().topLeft());
            }
            // The window's new box and its new outline together: a move that waited would
            // put the outline at the old place for a moment.
            if (!form_.WindowKind().framed) {
                PlaceNow();
            }
        }
        ApplyShape();
    }
    update();
}

QRect FormWindow::Covered() const {
    tk::PixelRect window = form_.WindowPixels();
    QRect drawn = shape_.boundingRect();
    tk::PixelRect box = tk::CoveredBox({drawn.x(), drawn.y(), drawn.width(), drawn.height()},
                                       {0, 0, window.width, window.height});
    return {box.left, box.top, box.width, box.height};
}

QPoint FormWindow::ClientOrigin() const {
    return geometry().topLeft() - DesktopOrigin() - Covered().topLeft();
}

void FormWindow::ApplyShape() {
    native_->SetShape(shape_.translated(-Covered().topLeft()));
}

bool FormWindow::event(QEvent* event) {
    // A native window made anew has no outline yet.
    if (event->type() == QEvent::WinIdChange) {
        ApplyShape();
    }
    return QDialog::event(event);
}

void FormWindow::ShowNow() {
    if (IsUnmanaged(form_.WindowKind())) {
        native_->DropShadow();
    } else if (!form_.ShowInTaskbar) {
        native_->KeepOffTaskbar();
    }
    SyncNow();
    show();
    // The widgets once the window is mapped, still before its first paint: the first value a
    // scroll bar takes starts Qt's accessibility bridge (a session-bus round trip), which the
    // show has started by then, after the map, as for any Qt window.
    if (!children_) {
        Children();
        SyncNow();
    }
}

void FormWindow::FollowModel() {
    if (Covered().size() != size() || !isVisible() || followAtOnce_) {
        PlaceNow();
        return;
    }
    if (movePending_) {
        return;
    }
    movePending_ = true;
    auto finish = [this] { FinishMove(); };
    QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
}

void FormWindow::FinishMove() {
    if (movePending_) {
        PlaceNow();
    }
}

void FormWindow::PlaceNow() {
    movePending_ = false;
    tk::PixelRect window = form_.WindowPixels();
    QRect wanted = Covered().translated(DesktopOrigin() + QPoint(window.left, window.top));
    if (wanted.size() == size()) {
        native_->Move(wanted.topLeft());
    } else {
        setGeometry(wanted);
    }
}

void FormWindow::RaiseTopMost() {
    if (IsUnmanaged(form_.WindowKind())) {
        native_->StayAboveManaged();
        return;
    }
    Qt::WindowFlags flags = windowFlags() | Qt::WindowStaysOnTopHint;
    if (flags != windowFlags()) {
        if (isVisible()) {
            // The window manager learns of the change without the window being unmapped.
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
            if (!form_.ShowInTaskbar) {
                native_->KeepOffTaskbar();
            }
        } else {
            // A hidden window gets the flag when its native window is made, at the next show:
            // one made before would be made anew inside the show, losing the states set on it.
            setWindowFlags(flags);
        }
    }
    raise();
}

void FormWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The surface paints in the form's pixels.
    painter.setWindow(QRect(Covered().topLeft(), size()));
    surface_.Paint(painter, keyColor);
}

// From the pointer's place on the screen, not from the event's window-relative position:
// during a fast drag the window manager reports the window's new place late, and the ruler
// would lose part of the pointer's travel.
tk::TwipsPoint FormWindow::ClientTwips(QPoint global) const {
    QPoint screen = global - DesktopOrigin();
    QPoint origin = ClientOrigin();
    return form_.PointerTwips({screen.x(), screen.y()}, {origin.x(), origin.y()});
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    tk::TwipsPoint at = ClientTwips(event->globalPosition().toPoint());
    form_.RaiseMouseDown(ButtonsOf(event->button()), ShiftOf(event->modifiers()), at.x, at.y);
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
    Motion(event->globalPosition().toPoint(), event->buttons(), event->modifiers());
}

void FormWindow::Motion(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    tk::TwipsPoint at = ClientTwips(global);
    form_.RaiseMouseMove(ButtonsOf(buttons), ShiftOf(modifiers), at.x, at.y);
}

void FormWindow::DragMotion(QPoint global, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers) {
    followAtOnce_ = true;
    Motion(global, buttons, modifiers);
    followAtOnce_ = false;
}

// A drag ends exactly where the pointer left it, with no move left waiting.
void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    form_.RaiseMouseUp(ButtonsOf(event->buttons()));
    FinishMove();
    native_->Settle();
}

// Keys by their X11 keysym, which the xcb platform gives as the native virtual key. The
// dialog then sees every key too: Enter and Escape press its buttons.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (std::int16_t code = tk::KeyCodeOfKeysym(event->nativeVirtualKey()); code != 0) {
        form_.RaiseKeyDown(code, ShiftOf(event->modifiers()));
    }
    QDialog::keyPressEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (form_.RaiseQueryUnload(tk::vbFormControlMenu)) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Escape presses the form's cancel button; without one it does nothing.
void FormWindow::reject() {
    if (tk::CommandButton* button = form_.CancelButton()) {
        button->Press();
    }
}

}  // namespace zumetra::qt
