#include "qt/child_widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "qt/qt_convert.h"
#include "toolkit/pixels.h"
#include "toolkit/scroll_mapping.h"

namespace zumetra::qt {
namespace {

// A control in the face colour lets its frame show through: Qt's frames tint their inside,
// where a face-coloured box would stand out.
void SetColors(QWidget& widget, tk::Color back, tk::Color fore, const tk::Form& form) {
    tk::Platform& platform = form.Platform();
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ToQColor(platform.Resolve(back)));
    palette.setColor(QPalette::WindowText, ToQColor(platform.Resolve(fore)));
    widget.setPalette(palette);
    widget.setAutoFillBackground(platform.Resolve(back) != platform.Resolve(tk::kButtonFace));
}

class Creation : public tk::ControlVisitor {
  public:
    Creation(QWidget& parent) : parent_(parent) {}

    void Visit(tk::HScrollBar& bar) override {
        auto* widget = new QScrollBar(Qt::Horizontal, &parent_);
        // The value follows the thumb only when it is released.
        widget->setTracking(false);
        widget->setContextMenuPolicy(Qt::PreventContextMenu);
        widget->setAttribute(Qt::WA_NoMousePropagation);
        QObject::connect(widget, &QScrollBar::valueChanged, [&bar](int step) {
            bar.Value = tk::ScrollMapping::Of(bar).ValueAt(step);
        });
        created = widget;
    }
    void Visit(tk::Frame&) override { created = new QGroupBox(&parent_); }
    void Visit(tk::PictureBox& box) override {
        auto* widget = new QLabel(&parent_);
        if (box.Picture != nullptr) {
            widget->setPixmap(QPixmap::fromImage(ToQImage(*box.Picture)));
            // At the size the box takes for it at the window's scale.
            widget->setScaledContents(box.AutoSize);
        }
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        created = widget;
    }
    void Visit(tk::CommandButton& button) override {
        auto* widget = new QPushButton(&parent_);
        widget->setAutoDefault(false);
        widget->setDefault(button.Default);
        QObject::connect(widget, &QPushButton::clicked, [&button] { button.Press(); });
        created = widget;
    }
    void Visit(tk::Label& label) override {
        if (label.Container != nullptr) {
            created = new QLabel(&parent_);
        }
    }

    QWidget* created = nullptr;

  private:
    QWidget& parent_;
};

class Syncing : public tk::ControlVisitor {
  public:
    Syncing(QWidget& widget, const tk::Form& form, QPoint origin)
        : widget_(widget), form_(form), pixels_(form.TwipsPerPixel()), origin_(origin) {}

    void Visit(tk::HScrollBar& bar) override {
        Place(pixels_.Of(bar), bar);
        auto& widget = static_cast<QScrollBar&>(widget_);
        // Qt's scroll bar always runs from its minimum at the left.
        tk::ScrollMapping steps = tk::ScrollMapping::Of(bar);
        QSignalBlocker quiet(widget);
        widget.setRange(0, steps.Span());
        widget.setSingleStep(bar.SmallChange);
        widget.setPageStep(bar.LargeChange);
        widget.setValue(steps.PositionOf(bar.Value));
    }
    void Visit(tk::Frame& frame) override {
        Place(pixels_.Of(frame), frame);
        static_cast<QGroupBox&>(widget_).setTitle(ToQString(frame.Caption));
    }
    void Visit(tk::PictureBox& box) override {
        Place(pixels_.Of(box), box);
        SetColors(widget_, box.BackColor, box.ForeColor, form_);
    }
    void Visit(tk::CommandButton& button) override {
        Place(pixels_.Of(button), button);
        static_cast<QPushButton&>(widget_).setText(ToQString(button.Caption));
    }
    void Visit(tk::Label& label) override {
        Place(pixels_.Of(label), label);
        auto& widget = static_cast<QLabel&>(widget_);
        widget.setFont(ToQFont(label.Font, true));
        widget.setAlignment(
            (label.Alignment == tk::Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        widget.setText(ToQString(label.Caption));
        SetColors(widget_, label.BackColor, label.ForeColor, form_);
    }

  private:
    // Qt places a child relative to the widget it sits in: the frame, or the window.
    void Place(tk::PixelRect rect, const tk::BoxControl& control) {
        if (control.Container != nullptr) {
            tk::PixelRect container = pixels_.Of(*control.Container);
            rect.left -= container.left;
            rect.top -= container.top;
        } else {
            rect.left -= origin_.x();
            rect.top -= origin_.y();
        }
        widget_.setGeometry(rect.left, rect.top, rect.width, rect.height);
        widget_.setVisible(control.Visible);
    }

    QWidget& widget_;
    const tk::Form& form_;
    tk::Pixels pixels_;
    QPoint origin_;
};

}  // namespace

ChildWidgets::ChildWidgets(tk::Form& form, QWidget& window, QPoint origin)
    : form_(form), origin_(origin) {
    for (tk::Control* control : form.Controls()) {
        tk::BoxControl* container = tk::ContainerOf(*control);
        QWidget* parent = container != nullptr ? WidgetOf(*container) : &window;
        Creation creation(parent != nullptr ? *parent : window);
        control->Accept(creation);
        if (creation.created != nullptr) {
            children_.push_back({control, creation.created});
        }
    }
    Sync();
}

void ChildWidgets::Sync() {
    for (const Child& child : children_) {
        Syncing syncing(*child.widget, form_, origin_);
        child.control->Accept(syncing);
    }
}

void ChildWidgets::MoveOrigin(QPoint origin) {
    if (origin != origin_) {
        origin_ = origin;
        Sync();
    }
}

QRegion ChildWidgets::Area() const {
    QRegion area;
    for (const Child& child : children_) {
        if (child.widget->parentWidget() == child.widget->window() && child.control->Visible) {
            area += child.widget->geometry().translated(origin_);
        }
    }
    return area;
}

QWidget* ChildWidgets::WidgetOf(const tk::Control& control) const {
    for (const Child& child : children_) {
        if (child.control == &control) {
            return child.widget;
        }
    }
    return nullptr;
}

}  // namespace zumetra::qt
