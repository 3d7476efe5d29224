#pragma once

#include <QRegion>
#include <vector>

#include "toolkit/form.h"

class QWidget;

namespace zumetra::qt {

// The native widgets of a form's windowed controls: scroll bars, frames, picture boxes,
// buttons, and labels inside a frame. Created once with the window, kept in step with the
// model by Sync. The window may cover only part of the form: origin is the form's pixel at
// the window's top-left corner.
class ChildWidgets {
  public:
    ChildWidgets(tk::Form& form, QWidget& window, QPoint origin);

    // Geometry, visibility, texts, colours and values from the controls.
    void Sync();
    // The window now starts at that pixel of the form: the widgets keep their place on it.
    void MoveOrigin(QPoint origin);
    // Where the visible widgets lie on the form's client area, in pixels.
    QRegion Area() const;
    QWidget* WidgetOf(const tk::Control& control) const;

  private:
    struct Child {
        tk::Control* control;
        QWidget* widget;
    };
    tk::Form& form_;
    QPoint origin_;
    std::vector<Child> children_;
};

}  // namespace zumetra::qt
