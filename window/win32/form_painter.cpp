/*
 * Paints a form in one pass: the client background first, then the visible controls in the order
 * Controls() gives, so later ones cover earlier ones. Accept leads back to the Visit overload for
 * the control's kind, which gets its rectangle from pixels_ and draws with Fill or GDI calls. The
 * transparent text mode set in Paint holds for the captions that follow, while the text routines
 * select their own font and colour.
 */
#include "form_painter.h"

#include <algorithm>

#include "icon_cache.h"
#include "wide_text.h"

namespace zumetra::win32 {
namespace {

RECT ToRect(const tk::PixelRect& r) {
    // RECT's right and bottom are exclusive: left 10 and width 3 give right 13, covering pixels 10
    // to 12.
    return {r.left, r.top, r.left + r.width, r.top + r.height};
}

}  // namespace

FormPainter::FormPainter(HDC dc, tk::Form& form, Tools tools)
    : dc_(dc), form_(form), tools_(tools), pixels_(form.TwipsPerPixel()) {}

void FormPainter::Paint(const RECT& client) {
    Fill(client, form_.BackColor);
    SetBkMode(dc_, TRANSPARENT);
    for (tk::Control* control : form_.Controls()) {
        if (control->Visible) {
            control->Accept(*this);
        }
    }
}

COLORREF FormPainter::Resolve(tk::Color color) const {
    return static_cast<COLORREF>(form_.Platform().Resolve(color));
}

void FormPainter::Fill(const RECT& rect, tk::Color color) {
    SolidBrush brush(Resolve(color));
    FillRect(dc_, &rect, brush);
}

void FormPainter::Fill(const tk::PixelRect& rect, tk::Color color) {
    if (!rect.IsEmpty()) {
        Fill(ToRect(rect), color);
    }
}

// A tick is a solid band of its width: exactly the pixels the form hit-tests.
void FormPainter::Visit(tk::Line& line) {
    Fill(pixels_.Of(line), line.BorderColor);
}

void FormPainter::Visit(tk::Label& label) {
    tk::PixelRect box = pixels_.Of(label);
    Fill(box, label.BackColor);
    RECT rect = ToRect(box);
    SelectObject(dc_, tools_.fonts.Get(label.Font, tools_.antialiased));
    SetTextColor(dc_, Resolve(label.ForeColor));
    UINT align = label.Alignment == tk::Alignment::Center ? DT_CENTER : DT_LEFT;
    std::wstring text = Wide(label.Caption);
    // DT_NOPREFIX keeps an ampersand in the caption as a plain character.
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect,
              align | DT_NOPREFIX | DT_WORDBREAK);
}

// Filled, with a border of BorderWidth pixels just inside its edge.
void FormPainter::Visit(tk::Shape& shape) {
    tk::PixelRect box = pixels_.Of(shape);
    Fill(box, shape.FillColor);
    // Capped at half the shorter side so that opposite borders can't overlap: a width of 5 in a 20
    // by 6 box becomes 3.
    int w = std::min<int>(shape.BorderWidth, std::min(box.width, box.height) / 2);
    if (w <= 0) {
        return;
    }
    tk::Color c = shape.BorderColor;
    Fill(tk::PixelRect{box.left, box.top, box.width, w}, c);
    Fill(tk::PixelRect{box.left, box.top + box.height - w, box.width, w}, c);
    Fill(tk::PixelRect{box.left, box.top, w, box.height}, c);
    Fill(tk::PixelRect{box.left + box.width - w, box.top, w, box.height}, c);
}

// A group box: an etched frame whose top edge the caption interrupts.
void FormPainter::Visit(tk::Frame& frame) {
    RECT rect = ToRect(pixels_.Of(frame));
    SelectObject(dc_, tools_.fonts.Get(tk::Font{}, tools_.antialiased));
    std::wstring caption = Wide(frame.Caption);
    SIZE text{};
    GetTextExtentPoint32W(dc_, caption.c_str(), static_cast<int>(caption.size()), &text);
    RECT edge = rect;
    edge.top += text.cy / 2;
    DrawEdge(dc_, &edge, EDGE_ETCHED, BF_RECT);
    if (caption.empty()) {
        return;
    }
    // Wipes the etched line behind the caption, two pixels wider on each side: with rect.left 100
    // and a 40-pixel text it spans 106 to 150, and the text starts at 108.
    RECT label{rect.left + 6, rect.top, rect.left + 6 + text.cx + 4, rect.top + text.cy};
    Fill(label, form_.BackColor);
    SetTextColor(dc_, Resolve(tk::kWindowText));
    label.left += 2;
    DrawTextW(dc_, caption.c_str(), static_cast<int>(caption.size()), &label,
              DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
}

void FormPainter::Visit(tk::PictureBox& picture) {
    tk::PixelRect box = pixels_.Of(picture);
    Fill(box, picture.BackColor);
    if (picture.Picture != nullptr) {
        // Drawn at the icon's own size from the top-left corner, not stretched to the box.
        DrawIconEx(dc_, box.left, box.top, tools_.icons.Get(*picture.Picture),
                   picture.Picture->width, picture.Picture->height, 0, nullptr, DI_NORMAL);
    }
}

}  // namespace zumetra::win32
