#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/icon.h"
#include "toolkit/property.h"

namespace zumetra::tk {

class Form;
class ControlVisitor;

struct Font {
    std::string Name;  // empty: the platform's default user-interface font
    float Size = 9;    // points
    bool Bold = false;
    int Charset = 0;
    bool operator==(const Font&) const = default;
};

// A control of a form. Controls are created by their form's constructor, in the order in
// which they are stacked (the first at the bottom), and live as long as the form.
class Control : public PropertyOwner {
  public:
    Control(Form& form, std::string name);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    virtual void Accept(ControlVisitor& visitor) = 0;

    Form& Parent() const { return form_; }
    const std::string& Name() const { return name_; }

    Property<bool> Visible{*this, true};

    void PropertyChanged() override;

  private:
    Form& form_;
    std::string name_;
};

// A control that occupies a rectangle: Left and Top relative to its container (the form's
// client area, or the frame it sits in), all in twips.
class BoxControl : public Control {
  public:
    using Control::Control;

    Property<float> Left{*this};
    Property<float> Top{*this};
    Property<float> Width{*this};
    Property<float> Height{*this};
    BoxControl* Container = nullptr;

    void Move(float left, float top, float width, float height);
};

// The frame a control sits in; null for one on the form itself.
BoxControl* ContainerOf(const Control& control);

class Line : public Control {
  public:
    using Control::Control;
    void Accept(ControlVisitor& visitor) override;

    Property<float> X1{*this}, Y1{*this}, X2{*this}, Y2{*this};
    Property<Color> BorderColor{*this, kWindowText};
    Property<std::int16_t> BorderWidth{*this, 1};  // pixels
};

enum class Alignment { Left, Center };

class Label : public BoxControl {
  public:
    using BoxControl::BoxControl;
    void Accept(ControlVisitor& visitor) override;

    Property<std::string> Caption{*this};
    Property<Color> BackColor{*this, kButtonFace};
    Property<Color> ForeColor{*this, kWindowText};
    Property<tk::Font> Font{*this};
    bool AutoSize = false;  // then the label fits its caption
    tk::Alignment Alignment = tk::Alignment::Left;
};

class Shape : public BoxControl {
  public:
    using BoxControl::BoxControl;
    void Accept(ControlVisitor& visitor) override;

    Property<Color> FillColor{*this, 0};
    Property<Color> BorderColor{*this, kWindowText};
    Property<std::int16_t> BorderWidth{*this, 1};
};

// Value may run either way between Min and Max: Min stands at the left end. Any change of
// Value, by the user or by an assignment, raises Change before the assignment returns.
class HScrollBar : public BoxControl {
  public:
    using BoxControl::BoxControl;
    void Accept(ControlVisitor& visitor) override;

    class ValueProperty {
      public:
        explicit ValueProperty(HScrollBar& bar) : bar_(bar) {}
        ValueProperty& operator=(std::int16_t value);
        operator std::int16_t() const { return value_; }

      private:
        friend class HScrollBar;
        HScrollBar& bar_;
        std::int16_t value_ = 0;
    };

    Property<std::int16_t> Min{*this, 0};
    Property<std::int16_t> Max{*this, 32767};
    ValueProperty Value{*this};
    std::int16_t SmallChange = 1;
    std::int16_t LargeChange = 1;
    std::function<void()> Change;

    // A range that no longer holds the value moves it to the nearer end (raising Change).
    void PropertyChanged() override;

  private:
    void SetValue(std::int16_t value);
};

class Frame : public BoxControl {
  public:
    using BoxControl::BoxControl;
    void Accept(ControlVisitor& visitor) override;

    Property<std::string> Caption{*this};
};

class PictureBox : public BoxControl {
  public:
    using BoxControl::BoxControl;
    void Accept(ControlVisitor& visitor) override;

    const Icon* Picture = nullptr;
    bool AutoSize = false;  // then the box fits its picture
    Property<Color> BackColor{*this, kButtonFace};
    Property<Color> ForeColor{*this, kWindowText};
};

class CommandButton : public BoxControl {
  public:
    using BoxControl::BoxControl;
    void Accept(ControlVisitor& visitor) override;

    Property<std::string> Caption{*this};
    bool Default = false;  // Enter presses it
    bool Cancel = false;   // Escape presses it
    std::function<void()> Click;

    // Raises Click, if the button has a command.
    void Press();
};

// The colour dialog: has no visible part of its own.
class CommonDialog : public Control {
  public:
    using Control::Control;
    void Accept(ControlVisitor& visitor) override;

    bool CancelError = false;
    tk::Color Color = 0;  // opens with this colour selected; afterwards the one chosen

    // Shows the modal dialog. A cancel is a failure (false) when CancelError is set.
    bool ShowColor();
};

class ControlVisitor {
  public:
    virtual void Visit(Line&) {}
    virtual void Visit(Label&) {}
    virtual void Visit(Shape&) {}
    virtual void Visit(HScrollBar&) {}
    virtual void Visit(Frame&) {}
    virtual void Visit(PictureBox&) {}
    virtual void Visit(CommandButton&) {}
    virtual void Visit(CommonDialog&) {}

  protected:
    ~ControlVisitor() = default;
};

// A control array: controls of one name addressed by index.
template <class T>
class ControlArray {
  public:
    ControlArray(Form& form, const std::string& name, int count) {
        for (int i = 0; i < count; ++i) {
            items_.push_back(std::make_unique<T>(form, name));
        }
    }
    T& operator[](int index) { return *items_.at(index); }
    const T& operator[](int index) const { return *items_.at(index); }
    int Count() const { return static_cast<int>(items_.size()); }

  private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace zumetra::tk
