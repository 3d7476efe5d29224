/*
 * Draws a paint list into a device context with GDI, limited to a dirty region. Paint floods the
 * region's bounds with the first item's colour, then passes the items that touch the region to the
 * routine for their kind, in list order, so later items cover earlier ones. The routines share the
 * context and the caches in tools_, and leave their fonts and text colours selected until Paint
 * restores the context.
 */
#include "win32/form_painter.h"

#include "win32/icon_cache.h"
#include "win32/wide_text.h"

namespace zumetra::win32 {
namespace {

RECT ToRect(const tk::PixelRect& r) {
    return {r.left, r.top, r.left + r.width, r.top + r.height};
}

}  // namespace

void FormPainter::Paint(const tk::PaintList& list, HRGN dirty) {
    if (list.empty()) {
        return;
    }
    // Restoring this state at the end undoes the clip region, the background mode and whatever the
    // routines selected, so no cached font stays selected in the caller's context.
    int saved = SaveDC(dc_);
    SelectClipRgn(dc_, dirty);
    SetBkMode(dc_, TRANSPARENT);
    // The background covers the whole client area, also where a resized window outgrew it.
    RECT bounds;
    GetRgnBox(dirty, &bounds);
    tk::Color background = list.front().color;
    Fill(bounds, background);
    for (const tk::PaintItem& item : list) {
        RECT rect = ToRect(item.rect);
        // An item without a control is skipped whatever its kind. The test is against the region
        // itself, not its bounds, so an item lying between two separate dirty patches is skipped
        // too.
        if (item.control == nullptr || !RectInRegion(dirty, &rect)) {
            continue;
        }
        switch (item.kind) {
            case tk::PaintItem::Kind::Fill:
                Fill(ToRect(item.rect), item.color);
                break;
            case tk::PaintItem::Kind::Ring:
                Ring(item);
                break;
            case tk::PaintItem::Kind::Text:
                Text(item);
                break;
            case tk::PaintItem::Kind::Icon:
                Icon(item);
                break;
            case tk::PaintItem::Kind::Frame:
                Frame(item, background);
                break;
        }
    }
    RestoreDC(dc_, saved);
}

void FormPainter::Fill(const RECT& rect, tk::Color color) {
    FillRect(dc_, &rect, tools_.brushes.Get(static_cast<COLORREF>(color)));
}

// The four strips lie inside the rectangle, so the ring never reaches past the area Paint tested:
// with a width of 2, a box from 0 to 10 gets side strips at 0 to 2 and 8 to 10.
void FormPainter::Ring(const tk::PaintItem& ring) {
    RECT r = ToRect(ring.rect);
    int w = ring.ringWidth;
    Fill({r.left, r.top, r.right, r.top + w}, ring.color);
    Fill({r.left, r.bottom - w, r.right, r.bottom}, ring.color);
    Fill({r.left, r.top, r.left + w, r.bottom}, ring.color);
    Fill({r.right - w, r.top, r.right, r.bottom}, ring.color);
}

void FormPainter::Text(const tk::PaintItem& text) {
    RECT rect = ToRect(text.rect);
    SelectObject(dc_, tools_.fonts.Get(text.font, tools_.antialiased, tools_.dpi));
    SetTextColor(dc_, static_cast<COLORREF>(text.color));
    UINT align = text.alignment == tk::Alignment::Center ? DT_CENTER : DT_LEFT;
    std::wstring wide = Wide(text.text);
    // DT_NOPREFIX keeps an ampersand as a character instead of underlining the next one.
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect,
              align | DT_NOPREFIX | DT_WORDBREAK);
}

void FormPainter::Icon(const tk::PaintItem& icon) {
    DrawIconEx(dc_, icon.rect.left, icon.rect.top,
               tools_.icons.Get(*icon.icon, icon.rect.width, icon.rect.height), icon.rect.width,
               icon.rect.height, 0, nullptr, DI_NORMAL);
}

// A group box: an etched frame whose top edge the caption interrupts.
void FormPainter::Frame(const tk::PaintItem& frame, tk::Color background) {
    RECT rect = ToRect(frame.rect);
    SelectObject(dc_, tools_.fonts.Get(frame.font, tools_.antialiased, tools_.dpi));
    std::wstring caption = Wide(frame.text);
    SIZE text{};
    GetTextExtentPoint32W(dc_, caption.c_str(), static_cast<int>(caption.size()), &text);
    RECT edge = rect;
    // The top edge runs through the middle of the caption: text 16 pixels high puts it 8 below the
    // rectangle's top.
    edge.top += text.cy / 2;
    DrawEdge(dc_, &edge, EDGE_ETCHED, BF_RECT);
    if (caption.empty()) {
        return;
    }
    // Filled after the edge is drawn, to wipe the line behind the caption, with 2 pixels to spare
    // on each side. For a caption 40 wide in a box at 100, the patch runs from 106 to 150 and the
    // text starts at 108.
    RECT label{rect.left + 6, rect.top, rect.left + 6 + text.cx + 4, rect.top + text.cy};
    Fill(label, background);
    SetTextColor(dc_, static_cast<COLORREF>(frame.color));
    label.left += 2;
    DrawTextW(dc_, caption.c_str(), static_cast<int>(caption.size()), &label,
              DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
}

}  // namespace zumetra::win32
