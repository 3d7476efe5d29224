#pragma once

#include <utility>

namespace zumetra::tk {

// Something whose look depends on its properties: told after any of them changed.
class PropertyOwner {
  public:
    virtual void PropertyChanged() = 0;

  protected:
    ~PropertyOwner() = default;
};

// A control property: reads as its value, and an assignment that changes the value tells the
// owner, so that the platform repaints only what really changed.
template <class T>
class Property {
  public:
    Property(PropertyOwner& owner, T initial = T{}) : owner_(owner), value_(std::move(initial)) {}
    Property(const Property&) = delete;

    Property& operator=(const Property& other) { return *this = other.value_; }
    Property& operator=(const T& value) {
        if (Store(value)) {
            owner_.PropertyChanged();
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    // Changes the value without telling the owner; true when the value changed.
    bool Store(const T& value) {
        if (value == value_) {
            return false;
        }
        value_ = value;
        return true;
    }

  private:
    PropertyOwner& owner_;
    T value_;
};

}  // namespace zumetra::tk
