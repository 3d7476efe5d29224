/*
 * Carries out the behaviour behind the controls' properties and hands each control to a visitor as
 * its own type. A control registers with its form on construction, and its property changes are
 * passed on to that form. The scroll bar adds its own step to this path, sending its value through
 * SetValue again.
 */
#include "toolkit/controls.h"

#include <algorithm>

#include "toolkit/form.h"

namespace zumetra::tk {

Control::Control(Form& form, std::string name) : form_(form), name_(std::move(name)) {
    form.Register(*this);
}

void Control::PropertyChanged() {
    form_.PropertyChanged();
}

void BoxControl::Move(float left, float top, float width, float height) {
    // The |= makes every Store run even after one has reported a change; || would skip the rest.
    // The form is then told once, not four times.
    bool changed = Left.Store(left);
    changed |= Top.Store(top);
    changed |= Width.Store(width);
    changed |= Height.Store(height);
    if (changed) {
        PropertyChanged();
    }
}

BoxControl* ContainerOf(const Control& control) {
    const auto* box = dynamic_cast<const BoxControl*>(&control);
    return box != nullptr ? box->Container : nullptr;
}

HScrollBar::ValueProperty& HScrollBar::ValueProperty::operator=(std::int16_t value) {
    bar_.SetValue(value);
    return *this;
}

void HScrollBar::SetValue(std::int16_t value) {
    auto [low, high] = std::minmax<std::int16_t>(Min, Max);
    value = std::clamp(value, low, high);
    // Also ends the recursion when a Change handler assigns the value the bar already has.
    if (value == Value.value_) {
        return;
    }
    // Stored before Change is raised, so that the handler reads the new value.
    Value.value_ = value;
    Control::PropertyChanged();
    if (Change) {
        Change();
    }
}

void HScrollBar::PropertyChanged() {
    Control::PropertyChanged();
    SetValue(Value);
}

void CommandButton::Press() {
    if (Click) {
        Click();
    }
}

bool CommonDialog::ShowColor() {
    std::optional<tk::Color> chosen = Parent().Platform().ShowColorDialog(Parent(), Color);
    if (chosen) {
        Color = *chosen;
    }
    // Without CancelError a cancel also returns true, and Color then keeps its earlier value.
    return chosen.has_value() || !CancelError;
}

void Line::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void Label::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void Shape::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void HScrollBar::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void Frame::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void PictureBox::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void CommandButton::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}
void CommonDialog::Accept(ControlVisitor& visitor) {
    visitor.Visit(*this);
}

}  // namespace zumetra::tk
