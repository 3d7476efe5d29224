#pragma once

#include "toolkit/paint_list.h"
#include "win32/gdi_objects.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

class IconCache;

// Paints a form's paint list with GDI, one small routine per kind of item. Scroll bars and
// buttons are native windows and paint themselves.
class FormPainter {
  public:
    struct Tools {
        FontCache& fonts;
        IconCache& icons;
        BrushCache& brushes;
        bool antialiased;
        int dpi;  // the form's, for its fonts
    };
    FormPainter(HDC dc, Tools tools) : dc_(dc), tools_(tools) {}

    // The items that reach into the dirty region, clipped to it.
    void Paint(const tk::PaintList& list, HRGN dirty);

  private:
    void Fill(const RECT& rect, tk::Color color);
    void Ring(const tk::PaintItem& ring);
    void Text(const tk::PaintItem& text);
    void Icon(const tk::PaintItem& icon);
    void Frame(const tk::PaintItem& frame, tk::Color background);

    HDC dc_;
    Tools tools_;
};

}  // namespace zumetra::win32
