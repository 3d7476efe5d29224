#pragma once

#include "form.h"
#include "gdi_objects.h"
#include "pixels.h"
#include "win32_api.h"

namespace zumetra::win32 {

class IconCache;

// Paints a form's graphical controls with GDI, one small routine per kind of control, from
// the same pixel rectangles the form hit-tests with. Scroll bars and buttons are native
// windows and paint themselves.
class FormPainter : private tk::ControlVisitor {
  public:
    struct Tools {
        FontCache& fonts;
        IconCache& icons;
        bool antialiased;
    };
    FormPainter(HDC dc, tk::Form& form, Tools tools);

    void Paint(const RECT& client);

  private:
    void Visit(tk::Line& line) override;
    void Visit(tk::Label& label) override;
    void Visit(tk::Shape& shape) override;
    void Visit(tk::Frame& frame) override;
    void Visit(tk::PictureBox& picture) override;

    void Fill(const RECT& rect, tk::Color color);
    void Fill(const tk::PixelRect& rect, tk::Color color);
    COLORREF Resolve(tk::Color color) const;

    HDC dc_;
    tk::Form& form_;
    Tools tools_;
    tk::Pixels pixels_;
};

}  // namespace zumetra::win32
