#include "headless_platform.h"

#include <algorithm>

namespace zumetra::testing {

int HeadlessPlatform::CountUser32(const std::string& function) const {
    return static_cast<int>(
        std::count_if(user32Calls.begin(), user32Calls.end(),
                      [&](const User32Call& c) { return c.function == function; }));
}

tk::Color HeadlessPlatform::SystemColorValue(int index) {
    return index == 8 ? tk::Rgb(0, 0, 0) : tk::Rgb(255, 255, 255);
}

tk::PixelSize HeadlessPlatform::MeasureText(const tk::Font&, const std::string& text) {
    return {7 * static_cast<int>(text.size()), 13};
}

tk::WindowHandle HeadlessPlatform::Realise(tk::Form& form) {
    realised.push_back(form.Name());
    return nextHandle_++;
}

void HeadlessPlatform::Destroy(tk::Form& form) {
    destroyed.push_back(form.Name());
}

void HeadlessPlatform::PopupMenu(tk::Form&, tk::MenuItem& menu) {
    popups.push_back(menu.Name);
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

std::intptr_t HeadlessPlatform::SetWindowLongW(tk::WindowHandle window, int index,
                                               std::int32_t value) {
    user32Calls.push_back({"SetWindowLongW", window, {index, value}});
    return 0;
}

bool HeadlessPlatform::SetLayeredWindowAttributes(tk::WindowHandle window, tk::Color key,
                                                  std::uint8_t alpha, std::uint32_t flags) {
    user32Calls.push_back({"SetLayeredWindowAttributes", window, {key, alpha, flags}});
    return true;
}

bool HeadlessPlatform::SetWindowPos(tk::WindowHandle window, tk::WindowHandle insertAfter, int x,
                                    int y, int cx, int cy, std::uint32_t flags) {
    user32Calls.push_back({"SetWindowPos", window, {insertAfter, x, y, cx, cy, flags}});
    return true;
}

}  // namespace zumetra::testing
