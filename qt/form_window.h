#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

#include "qt/child_widgets.h"
#include "qt/surface.h"
#include "qt/window_system.h"
#include "toolkit/form.h"

namespace zumetra::qt {

// The native window of one form, whatever the form is: it paints the form's windowless
// controls, holds widgets for the windowed ones, and turns the user's input into the form's
// events. A dialog underneath, so that Enter presses the default button.
class FormWindow : public QDialog, private DragInput {
  public:
    FormWindow(tk::Form& form, LabelText& labels, WindowSystem& windowSystem);

    tk::Form& Form() const { return form_; }
    // What the handlers name the window by: the window itself, as its native window is made
    // only when it is first shown, so that a form that stays hidden costs no native window.
    tk::WindowHandle Handle() const { return reinterpret_cast<tk::WindowHandle>(this); }
    Surface& Paintable() { return surface_; }
    // The widgets of the windowed controls, made when the window is first shown: a window
    // that stays hidden, as the version box mostly does, never pays for them.
    ChildWidgets& Children();

    // Brings the window in step with the model once the current event is done: many
    // properties change per event, the window follows once.
    void ScheduleSync();
    void SyncNow();
    // Shown in step with the model, with its mask in place, so the screen never flashes the
    // key colour.
    void ShowNow();
    // Places the window where the model says. A mere move waits for the events already
    // queued, so that a drag moves the window once for all the pointer's motion they hold.
    void FollowModel();
    // Where a move still waiting goes now.
    void FinishMove();

    // The colour keyed out of the window's shape, if any.
    std::optional<tk::Color> keyColor;
    // Above every window that is not top-most, and at the top of those that are; a window no
    // window manager manages stays below the program's own other windows that show.
    void RaiseTopMost();

    // What the window shows and takes presses on, in the form's pixels; empty for a window
    // that keys out nothing.
    const QRegion& Shape() const { return shape_; }
    // The part of the form the native window covers, in the form's pixels: of a keyed form
    // only the box around its shape, as nothing outside that is seen or takes a press.
    QRect Covered() const;
    // Where the form's client area starts on the screen, from the primary monitor's corner,
    // though the window may cover only part of it.
    QPoint ClientOrigin() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    // The pointer's motion, from Qt or from a window system that reads a drag itself.
    void Motion(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    // Already the latest of the motion that came: the window follows at once.
    void DragMotion(QPoint global, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers) override;
    void ApplyShape();
    void PlaceNow();
    tk::TwipsPoint ClientTwips(QPoint global) const;

    tk::Form& form_;
    Surface surface_;
    std::optional<ChildWidgets> children_;
    std::unique_ptr<NativeWindow> native_;
    bool syncPending_ = false;
    bool movePending_ = false;
    bool followAtOnce_ = false;  // while the latest motion is handled
    QRegion shape_;
};

// Button and key state as the form's events take them.
std::int16_t ButtonsOf(Qt::MouseButtons buttons);
std::int16_t ShiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace zumetra::qt
