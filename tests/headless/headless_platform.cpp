/*
 * Answers the program from public fields and callbacks and appends what was asked to public
 * vectors. A test sets the fields first, drives the program, then reads the vectors, which keep
 * the order of the requests. Realise and Destroy also maintain forms_, the list of forms that
 * MonitorsChanged notifies.
 */
#include "headless_platform.h"

#include <algorithm>
#include <cmath>

namespace zumetra::testing {

int HeadlessPlatform::CountWindowRequests(const std::string& request) const {
    return static_cast<int>(std::count(windowRequests.begin(), windowRequests.end(), request));
}

tk::Color HeadlessPlatform::SystemColorValue(int index) {
    return index == 8 ? tk::Rgb(0, 0, 0) : tk::Rgb(255, 255, 255);
}

tk::PixelSize HeadlessPlatform::MeasureText(const tk::Font&, const std::string& text,
                                            float twipsPerPixel) {
    // The full width is rounded once, not per character: at 10 twips per pixel one character is 7
    // * 15 / 10 = 10.5, so 11 pixels, but two are 21, not 22.
    auto scaled = [&](int pixels) {
        return static_cast<int>(std::lround(static_cast<float>(pixels) * 15 / twipsPerPixel));
    };
    return {scaled(7 * static_cast<int>(text.size())), scaled(13)};
}

tk::WindowHandle HeadlessPlatform::Realise(tk::Form& form) {
    realised.push_back(form.Name());
    // A plain pointer without ownership: the form must go through Destroy before it dies, or
    // MonitorsChanged would follow a dangling pointer.
    forms_.push_back(&form);
    return nextHandle_++;
}

void HeadlessPlatform::Destroy(tk::Form& form) {
    destroyed.push_back(form.Name());
    std::erase(forms_, &form);
}

model::Monitors HeadlessPlatform::Monitors() {
    model::Monitors all{{0, 0, screen.width, screen.height, twipsPerPixel}};
    all.insert(all.end(), otherMonitors.begin(), otherMonitors.end());
    return all;
}

void HeadlessPlatform::MonitorsChanged() {
    // Loops over a copy, because a handler that realises or destroys a form changes forms_ and
    // would invalidate the iteration.
    for (tk::Form* form : std::vector<tk::Form*>(forms_)) {
        form->RaiseMonitorsChanged();
    }
}

void HeadlessPlatform::PopupMenu(tk::Form&, tk::MenuItem& menu, std::optional<tk::TwipsPoint> at) {
    // Both vectors grow together, so popups[i] opened at popupPlaces[i].
    popups.push_back(menu.Name);
    popupPlaces.push_back(at);
    std::string pick = onPopupMenu(menu);
    if (pick.empty()) {
        return;
    }
    // Only items of the opened menu can be picked; headers and separators raise nothing.
    if (tk::MenuItem* item = menu.Find(pick); item != nullptr && item != &menu) {
        item->RaiseClick();
    }
}

std::optional<tk::Color> HeadlessPlatform::ShowColorDialog(tk::Form&, tk::Color initial) {
    colorDialogs.push_back(initial);
    return onColorDialog(initial);
}

void HeadlessPlatform::ShowMessage(const std::string& caption, const std::string& text) {
    messages.push_back(caption + ": " + text);
}

void HeadlessPlatform::SetColorKey(tk::Form& form, std::optional<tk::Color> key) {
    windowRequests.push_back(form.Name() + " key " + (key ? std::to_string(*key) : "none"));
}

void HeadlessPlatform::KeepOnTop(tk::Form& form) {
    windowRequests.push_back(form.Name() + " on top");
}

void HeadlessPlatform::TakeFocus(tk::Form& form) {
    windowRequests.push_back(form.Name() + " focus");
}

}  // namespace zumetra::testing
