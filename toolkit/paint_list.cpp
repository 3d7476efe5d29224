/*
 * Flattens a form into a list of coloured items and works out from such lists what shows and what
 * to repaint. PaintListOf puts the background first, then sends a visitor through the visible
 * controls; each control appends its items bottom to top, so list order is painting order. The
 * other functions read only finished lists: they compare resolved colours and device pixels, and
 * tell items apart by the control they came from.
 */
#include "toolkit/paint_list.h"

#include <algorithm>
#include <map>

#include "toolkit/form.h"

namespace zumetra::tk {
namespace {

// Lives only while PaintListOf runs: it holds references to the form and to the list it appends
// to.
class Listing : public ControlVisitor {
  public:
    Listing(const Form& form, PaintScope scope, PaintList& list)
        : form_(form), pixels_(form.TwipsPerPixel()), scope_(scope), list_(list) {}

    void Visit(Line& line) override { Fill(line, pixels_.Of(line), line.BorderColor); }

    void Visit(Shape& shape) override {
        PixelRect box = pixels_.Of(shape);
        Fill(shape, box, shape.FillColor);
        // A border wider than half the shape fills it.
        int width = std::min<int>(shape.BorderWidth, (std::min(box.width, box.height) + 1) / 2);
        // For a box of 5 by 9 pixels and a BorderWidth of 4, width is (5 + 1) / 2 = 3; rounding up
        // lets the two sides meet over the odd middle column.
        if (width > 0 && !box.IsEmpty()) {
            PaintItem ring = Item(shape, PaintItem::Kind::Ring, box, shape.BorderColor);
            ring.ringWidth = width;
            list_.push_back(std::move(ring));
        }
    }

    void Visit(Label& label) override {
        // Must match what a platform makes widgets of: on Surface a label in a frame is left out
        // along with its frame.
        if (label.Container != nullptr && scope_ == PaintScope::Surface) {
            return;
        }
        PixelRect box = pixels_.Of(label);
        Fill(label, box, label.BackColor);
        PaintItem text = Item(label, PaintItem::Kind::Text, box, label.ForeColor);
        text.text = label.Caption;
        text.font = label.Font;
        text.alignment = label.Alignment;
        list_.push_back(std::move(text));
    }

    void Visit(Frame& frame) override {
        if (scope_ == PaintScope::Surface) {
            return;
        }
        PaintItem item = Item(frame, PaintItem::Kind::Frame, pixels_.Of(frame), kWindowText);
        item.text = frame.Caption;
        list_.push_back(std::move(item));
    }

    void Visit(PictureBox& picture) override {
        if (scope_ == PaintScope::Surface) {
            return;
        }
        PixelRect box = pixels_.Of(picture);
        Fill(picture, box, picture.BackColor);
        if (picture.Picture != nullptr) {
            PaintItem icon =
                Item(picture, PaintItem::Kind::Icon, pixels_.PictureOf(picture), picture.ForeColor);
            // Only the pointer is stored, so the picture must outlive the list.
            icon.icon = picture.Picture;
            list_.push_back(std::move(icon));
        }
    }

  private:
    PaintItem Item(const Control& control, PaintItem::Kind kind, PixelRect rect, Color color) {
        PaintItem item;
        item.kind = kind;
        // ChangedRects pairs the items of two lists by this address.
        item.control = &control;
        item.rect = rect;
        // Resolved here, so that a changed system colour makes two lists differ although the
        // control's own property stayed the same.
        item.color = form_.Platform().Resolve(color);
        return item;
    }
    void Fill(const Control& control, PixelRect rect, Color color) {
        if (!rect.IsEmpty()) {
            list_.push_back(Item(control, PaintItem::Kind::Fill, rect, color));
        }
    }

    const Form& form_;
    Pixels pixels_;
    PaintScope scope_;
    PaintList& list_;
};

// Each control's items, in the order the list holds them.
std::map<const Control*, PaintList> ByControl(const PaintList& list) {
    std::map<const Control*, PaintList> grouped;
    for (const PaintItem& item : list) {
        grouped[item.control].push_back(item);
    }
    return grouped;
}

PixelRect Extent(const PaintList& items) {
    // Starts empty, which Union ignores, so a list without items gives an empty rectangle.
    PixelRect extent;
    for (const PaintItem& item : items) {
        extent = Union(extent, item.rect);
    }
    return extent;
}

}  // namespace

PaintList PaintListOf(const Form& form, PaintScope scope) {
    PaintList list;
    Pixels pixels(form.TwipsPerPixel());
    PaintItem background;
    // Kind stays Fill and control stays null, which marks the item as the background. At 15 twips
    // per pixel a width of 4800 twips gives 320 pixels.
    background.rect = {0, 0, pixels.FromTwips(form.Width()), pixels.FromTwips(form.Height())};
    background.color = form.Platform().Resolve(form.BackColor);
    list.push_back(background);
    Listing listing(form, scope, list);
    for (Control* control : form.Controls()) {
        if (control->Visible) {
            control->Accept(listing);
        }
    }
    return list;
}

PixelRect UnkeyedBounds(const PaintList& list, Color key) {
    PixelRect bounds;
    for (const PaintItem& item : list) {
        // Item colours are already resolved, so key must be a resolved colour too. A background in
        // the key colour drops out here; in any other colour it brings in the whole form.
        if (item.color != key) {
            bounds = Union(bounds, item.rect);
        }
    }
    return bounds;
}

// Compared control by control: a control that changed repaints where it was and where it
// is now. What lies under it shows through both and is repainted by the same rectangles.
std::vector<PixelRect> ChangedRects(const PaintList& before, const PaintList& after) {
    std::map<const Control*, PaintList> old = ByControl(before);
    std::map<const Control*, PaintList> now = ByControl(after);
    // A background of another size or colour affects everything above it, so one rectangle
    // covering the form as it was and as it is replaces the comparison by control.
    if (old[nullptr] != now[nullptr]) {
        return {Union(Extent(old[nullptr]), Extent(now[nullptr]))};
    }
    std::vector<PixelRect> changed;
    auto compare = [&](const Control* control) {
        // Indexing adds an empty list for a control found on one side only, so one that appeared
        // or vanished compares as different. The loops below stay valid, as neither adds to the
        // map it is walking.
        const PaintList& was = old[control];
        const PaintList& is = now[control];
        if (was != is) {
            // A control that moved gives two rectangles, one that was hidden gives only its old
            // one, and one that merely changed colour gives the same rectangle twice.
            for (const PixelRect& rect : {Extent(was), Extent(is)}) {
                if (!rect.IsEmpty()) {
                    changed.push_back(rect);
                }
            }
        }
    };
    for (const auto& [control, items] : old) {
        compare(control);
    }
    for (const auto& [control, items] : now) {
        // Controls in both lists were compared by the first loop; this one adds those that are
        // new.
        if (old.count(control) == 0) {
            compare(control);
        }
    }
    return changed;
}

}  // namespace zumetra::tk
