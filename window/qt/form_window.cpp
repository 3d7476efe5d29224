#include "form_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "qt_convert.h"
#include "x11_taskbar.h"

namespace zumetra::qt {
namespace {

Qt::WindowFlags FlagsFor(const tk::Form& form) {
    Qt::WindowFlags flags = form.ShowInTaskbar ? Qt::Window : Qt::Tool;
    if (form.BorderStyle == tk::BorderStyle::None) {
        return flags | Qt::FramelessWindowHint;
    }
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form.ControlBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (form.MinButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (form.MaxButton) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

}  // namespace

std::int16_t ButtonsOf(Qt::MouseButtons buttons) {
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? tk::vbLeftButton : 0) |
                                     (buttons & Qt::RightButton ? tk::vbRightButton : 0) |
                                     (buttons & Qt::MiddleButton ? tk::vbMiddleButton : 0));
}

std::int16_t ShiftOf(Qt::KeyboardModifiers modifiers) {
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? tk::vbShiftMask : 0) |
                                     (modifiers & Qt::ControlModifier ? tk::vbCtrlMask : 0) |
                                     (modifiers & Qt::AltModifier ? tk::vbAltMask : 0));
}

FormWindow::FormWindow(tk::Form& form)
    : QDialog(nullptr, FlagsFor(form)), form_(form), surface_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setModal(false);
    if (form.Icon != nullptr) {
        setWindowIcon(QPixmap::fromImage(ToQImage(*form.Icon)));
    }
    const tk::Pixels& pixels = surface_.Pixels();
    QSize size(pixels.FromTwips(form.Width()), pixels.FromTwips(form.Height()));
    if (form.BorderStyle == tk::BorderStyle::None) {
        setGeometry(QRect(QPoint(pixels.FromTwips(form.Left), pixels.FromTwips(form.Top)), size));
    } else {
        // A framed window starts where the window manager puts new windows.
        resize(size);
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
        children_.emplace(form_, *this);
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
    if (keyColor) {
        QRegion opaque = surface_.Opaque(*keyColor) + widgets;
        if (opaque != mask()) {
            setMask(opaque);
        }
    } else if (!mask().isEmpty()) {
        clearMask();
    }
    update();
}

void FormWindow::ShowNow() {
    if (!form_.ShowInTaskbar) {
        KeepOffTaskbar(*this);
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
    const tk::Pixels& pixels = surface_.Pixels();
    QRect wanted(pixels.FromTwips(form_.Left), pixels.FromTwips(form_.Top),
                 pixels.FromTwips(form_.Width()), pixels.FromTwips(form_.Height()));
    if (wanted.size() == size()) {
        move(wanted.topLeft());
    } else {
        setGeometry(wanted);
    }
}

void FormWindow::RaiseTopMost() {
    Qt::WindowFlags flags = windowFlags() | Qt::WindowStaysOnTopHint;
    if (flags != windowFlags()) {
        if (isVisible()) {
            // The window manager learns of the change without the window being unmapped.
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
            if (!form_.ShowInTaskbar) {
                KeepOffTaskbar(*this);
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
    surface_.Paint(painter);
}

// From the pointer's place on the screen and the window's place as the model holds it, not
// from the event's window-relative position: during a fast drag the window manager reports
// the window's new place late, and the ruler would lose part of the pointer's travel.
QPointF FormWindow::ClientTwips(const QMouseEvent& event) const {
    QPoint global = event.globalPosition().toPoint();
    const tk::Pixels& pixels = surface_.Pixels();
    return {pixels.ToTwips(global.x()) - form_.Left, pixels.ToTwips(global.y()) - form_.Top};
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    QPointF at = ClientTwips(*event);
    form_.RaiseMouseDown(ButtonsOf(event->button()), ShiftOf(event->modifiers()),
                         static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
    QPointF at = ClientTwips(*event);
    form_.RaiseMouseMove(ButtonsOf(event->buttons()), ShiftOf(event->modifiers()),
                         static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    form_.RaiseMouseUp(ButtonsOf(event->buttons()));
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
