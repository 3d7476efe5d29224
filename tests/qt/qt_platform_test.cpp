// The Qt realisation on the offscreen platform: what is painted, what is keyed out, and the
// native widgets, menus and dialogs the handlers drive.
#include <QApplication>
#include <QColorDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>

#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "qt/form_window.h"
#include "qt/outside_endings.h"
#include "qt/qt_platform.h"
#include "scratch_directory.h"
#include "toolkit/pixels.h"

using namespace zumetra;

namespace {

// The key colour as QImage::pixel reports it, with full alpha, so it compares directly with a
// pixel of an RGB32 image.
const QRgb kKey = qRgb(125, 125, 125);

// Runs fn once a modal thing (a menu or a dialog) has opened.
void WhenOpen(std::function<void()> fn) {
    // Has to be called before the thing is opened: a menu or dialog holds up its opener in an
    // event loop of its own, and the timer fires inside that loop. Called afterwards, it would
    // come too late.
    QTimer::singleShot(30, std::move(fn));
}

// A menu as text: "-" for a separator, "*" before a checked item, a submenu in braces.
QString Describe(const QMenu& menu) {
    QStringList items;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            items << "-";
        } else if (action->menu() != nullptr) {
            // The texts keep the '&' before their access key, so a submenu reads like
            // "線の太さ(&S)...{*1|2|3|4|5}".
            items << action->text() + "{" + Describe(*action->menu()) + "}";
        } else {
            items << (action->isChecked() ? "*" : "") + action->text();
        }
    }
    return items.join('|');
}

QMenu& ActivePopup() {
    // Null both when no popup is open and when the open one is not a QMenu. With a submenu open it
    // is the submenu that is returned, which lets key clicks follow the user into it.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        qFatal("no menu is open");
    }
    return *menu;
}

// Counts paint events of the object it is installed on. It returns false for every event, so the
// watched window still handles them all as usual.
class PaintCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

// QTest runs every private slot as a test, once per row where a slot of the same name with _data
// supplies rows. Each test builds its own program with Start. Positions come in two systems:
// pixels of the whole form, and pixels of the native window, which covers just the box of what is
// drawn; Covered().topLeft() is the offset between them.
class QtPlatformTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest calls this after every test function and every data row, also after a failed one, so
    // no program outlives its test.
    void cleanup() {
        platform_.reset();
        program_.reset();
        scratch_.reset();
    }

    void maskHoldsWhatIsPaintedAndNoKeyColour_data() {
        QTest::addColumn<QString>("settings");
        // With empty settings Start writes no file, so this row is the first run.
        QTest::newRow("defaults") << "";
        QTest::newRow("spacing 10, thickness 5") << "bdWidth=10\r\nbdSize=5\r\n";
        QTest::newRow("spacing 300, horizontal only") << "bdWidth=300\r\nbdType=yoko\r\n";
        QTest::newRow("red, vertical only") << "bdColor=255\r\nbdType=tate\r\n";
        // 8224125 is 125 + 125 * 256 + 125 * 65536, the grey of kKey: ticks and digits in this
        // colour must drop out of the mask.
        QTest::newRow("ticks in the key colour") << "bdColor=8224125\r\n";
    }
    // Draws the form's picture and its mask into two images of the same size and compares them
    // pixel by pixel. A pixel belongs to the mask exactly when it is painted in something other
    // than the key colour or lies under the scroll bar, which is a widget and not part of the
    // picture.
    void maskHoldsWhatIsPaintedAndNoKeyColour() {
        QFETCH(QString, settings);
        Start(settings.toStdString());
        qt::FormWindow& window = Window(form1());
        // The surface of the whole form unclipped by the mask, beside the mask.
        QImage painted = Painted();
        QImage masked(painted.size(), QImage::Format_RGB32);
        masked.fill(Qt::black);
        {
            // Filling white through the region as a clip turns it into pixels: white is inside the
            // mask, black outside.
            QPainter painter(&masked);
            painter.setClipRegion(window.Shape());
            painter.fillRect(masked.rect(), Qt::white);
        }
        QRect bar = BarOnTheForm();
        int wrong = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                bool shown = masked.pixel(x, y) == qRgb(255, 255, 255);
                bool wanted = bar.contains(x, y) || painted.pixel(x, y) != kKey;
                // Mismatches are summed and compared once, in both directions: a painted pixel cut
                // away counts as much as a key-coloured one left in.
                wrong += shown != wanted;
            }
        }
        QCOMPARE(wrong, 0);

        tk::Pixels pixels(form1().TwipsPerPixel());
        bool keyed = form1().Line1[0].BorderColor == KeyColor;
        for (int n = 0; n < model::kTickCount; ++n) {
            const tk::Line& line = form1().Line1[n];
            tk::PixelRect r = pixels.Of(line);
            bool onScreen = QRect(r.left, r.top, r.width, r.height).intersects(painted.rect());
            if (line.Visible && onScreen && !keyed) {
                // For a rectangle, QRegion::contains is true as soon as the two overlap. This asks
                // that some of the tick shows; the pixel loop above answers for the rest.
                QVERIFY2(window.Shape().contains(QRect(r.left, r.top, r.width, r.height) &
                                                 painted.rect()),
                         qPrintable(QString("Line1(%1)").arg(n)));
            }
        }
        // A label shows its digits and lets the desktop through around them.
        for (const tk::ControlArray<tk::Label>* labels : {&form1().Label1, &form1().Label2}) {
            for (int k = 0; k < labels->Count(); ++k) {
                const tk::Label& label = (*labels)[k];
                tk::PixelRect r = pixels.Of(label);
                QRect box = QRect(r.left, r.top, r.width, r.height) & painted.rect();
                // A label touching the scroll bar is left out because the bar's full rectangle is
                // in the mask and would be counted as digits.
                if (!label.Visible || box.isEmpty() || box.intersects(bar)) {
                    continue;
                }
                int covered = 0;
                // The rectangles of a QRegion do not overlap, so their areas add up to the number
                // of pixels covered.
                for (const QRect& part : window.Shape().intersected(box)) {
                    covered += part.width() * part.height();
                }
                // Strictly between nothing and the full box: zero would mean lost digits, the full
                // area a solid block behind them. In the key colour the digits vanish altogether.
                QVERIFY(keyed ? covered == 0 : covered > 0 && covered < box.width() * box.height());
            }
        }
    }

    // Where nothing cuts the key colour away (a Wayland compositor shows the picture as it is),
    // the key colour is painted transparent, and nothing else is.
    void keyColourIsPaintedTransparent_data() { maskHoldsWhatIsPaintedAndNoKeyColour_data(); }
    void keyColourIsPaintedTransparent() {
        QFETCH(QString, settings);
        Start(settings.toStdString());
        qt::FormWindow& window = Window(form1());
        QVERIFY(window.keyColor.has_value());
        // Painted without a key, so the key colour stays a visible grey and marks which pixels
        // have to turn transparent.
        QImage opaque = Painted();
        QImage keyed(opaque.size(), QImage::Format_ARGB32);
        // Opaque white to begin with: a key-coloured pixel that Paint merely left alone would keep
        // its alpha and be counted as wrong.
        keyed.fill(Qt::white);
        {
            QPainter painter(&keyed);
            window.Paintable().Paint(painter, window.keyColor);
        }
        int wrong = 0;
        for (int y = 0; y < opaque.height(); ++y) {
            for (int x = 0; x < opaque.width(); ++x) {
                QRgb pixel = keyed.pixel(x, y);
                // For the key colour the alpha alone matters. Elsewhere the whole value must
                // match, and since an RGB32 image reports full alpha, that also demands an opaque
                // pixel.
                wrong +=
                    opaque.pixel(x, y) == kKey ? qAlpha(pixel) != 0 : pixel != opaque.pixel(x, y);
            }
        }
        QCOMPARE(wrong, 0);
    }

    // The native window is the box around what is drawn, placed where the box lies on the
    // screen, and paints, places its widgets and keys out its pixels at that offset.
    // At a Wayland output's scale a form pixel is more than one device pixel: every line keeps
    // its thickness in device pixels, wherever its place rounds to.
    void linesKeepTheirThicknessInDevicePixels_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("thickness");
        for (double ratio : {1.25, 1.5, 2.0}) {
            for (int thickness : {1, 3}) {
                QTest::addRow("scale %g, thickness %d", ratio, thickness) << ratio << thickness;
            }
        }
    }
    // Paints the form at the given scale and cuts once across each suitable tick at half its
    // length, counting the black device pixels on the cut. The default line colour is black, and
    // the unkeyed background is the grey key colour, so black on the cut belongs to the tick.
    void linesKeepTheirThicknessInDevicePixels() {
        QFETCH(double, ratio);
        QFETCH(int, thickness);
        Start("bdSize=" + std::to_string(thickness) + "\r\n");
        tk::PixelRect form = form1().WindowPixels();
        // Sized in device pixels: a form 1000 pixels wide needs 1250 at scale 1.25. With the ratio
        // set on the image, Paint goes on working in form pixels.
        QImage image(std::lround(form.width * ratio), std::lround(form.height * ratio),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            Window(form1()).Paintable().Paint(painter, std::nullopt);
        }
        tk::Pixels pixels(form1().TwipsPerPixel());
        auto box = [&](int n) {
            tk::PixelRect r = pixels.Of(form1().Line1[n]);
            return QRect(r.left, r.top, r.width, r.height);
        };
        // The ticks, not the base lines they stand on, nor the ticks beside those, the labels or
        // the origin square.
        QRegion bases(QRect(SquarePixel() - QPoint(12, 9), QSize(28, 28)));
        for (int n = 0; n < model::kTickCount; ++n) {
            // Length tells the base lines apart: whatever is longer than 40 pixels in either
            // direction counts as one and is kept clear with a margin of two.
            if (std::max(box(n).width(), box(n).height()) > 40) {
                bases += box(n).adjusted(-2, -2, 2, 2);
            }
        }
        for (int k = 0; k < form1().Label1.Count(); ++k) {
            tk::PixelRect r = pixels.Of(form1().Label1[k]);
            bases += QRect(r.left, r.top, r.width, r.height).adjusted(-2, -2, 2, 2);
        }
        int checked = 0;
        for (int n = 0; n < model::kTickCount; ++n) {
            tk::PixelRect r = pixels.Of(form1().Line1[n]);
            // The cut starts one form pixel before the line, so a line at the very left or top
            // edge would have it begin outside the image.
            if (!form1().Line1[n].Visible || r.left < 1 || r.top < 1 || bases.intersects(box(n))) {
                continue;
            }
            // Across the line at the middle of its length, a form pixel beyond it either side.
            const bool upright = r.width < r.height;
            const int along = std::lround(
                ((upright ? r.top : r.left) + (upright ? r.height : r.width) / 2.0) * ratio);
            // For an upright tick at left 100, top 50, 1 wide and 20 high, at scale 1.5: along is
            // (50 + 10) * 1.5 = 90, from is 99 * 1.5 = 148.5 rounded to 149, and to is 102 * 1.5 =
            // 153. The cut reads columns 149 to 152 of row 90.
            const int from = std::lround(((upright ? r.left : r.top) - 1) * ratio);
            const int to =
                std::lround(((upright ? r.left + r.width : r.top + r.height) + 1) * ratio);
            int black = 0;
            for (int across = from; across < to; ++across) {
                black += (upright ? image.pixel(across, along) : image.pixel(along, across)) ==
                         qRgb(0, 0, 0);
            }
            // The bare thickness, not multiplied by the scale: thickness 3 at scale 2 must give 3
            // device pixels, not 6.
            QVERIFY2(black == thickness,
                     qPrintable(QString("Line1(%1): %2 device pixels").arg(n).arg(black)));
            ++checked;
        }
        // Keeps the test from passing on nothing, should the conditions above come to skip nearly
        // every tick.
        QVERIFY(checked > 50);
    }

    void windowCoversTheBoxOfWhatIsDrawn_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("picked");  // a menu item picked after the start
        const QString none;
        QTest::newRow("defaults") << none << none;
        QTest::newRow("thickness 5") << QString("bdSize=5\r\n") << none;
        QTest::newRow("horizontal only") << QString("bdType=yoko\r\n") << none;
        QTest::newRow("vertical only, moved")
            << QString("bdType=tate\r\nWindowX=-3000\r\nWindowY=-1500\r\n") << none;
        QTest::newRow("spacing 300, cut at the form's edge") << QString("bdWidth=300\r\n") << none;
        QTest::newRow("thickness 5 picked") << none << QString("mnHUTOSA5");
        QTest::newRow("horizontal only picked") << none << QString("mnYoko");
        QTest::newRow("vertical only picked") << none << QString("mnTate");
    }
    // Takes the bounding box of the mask as the truth and holds the window to it in every respect:
    // size, place on the screen, mask and painted content. The picked rows change the drawing
    // after the start, so the window has to follow a box that grows or shrinks.
    void windowCoversTheBoxOfWhatIsDrawn() {
        QFETCH(QString, settings);
        QFETCH(QString, picked);
        Start(settings.toStdString());
        qt::FormWindow& window = Window(form1());
        if (!picked.isEmpty()) {
            // Raises the item's click directly, without opening the menu, so nothing blocks here.
            program_->form2().mnMenu.Find(picked.toStdString())->RaiseClick();
            QCoreApplication::processEvents();
        }
        QImage painted = Painted();
        QRect box = window.Shape().boundingRect() & painted.rect();
        QCOMPARE(window.Covered(), box);
        // Makes sure the window really is smaller than the form; were the two equal, a missing
        // offset would go unnoticed below.
        QVERIFY(box.width() < painted.width() && box.height() < painted.height());
        tk::PixelRect form = form1().WindowPixels();
        // The box counts from the form's corner, the geometry from the screen's. In the moved row
        // WindowX=-3000 at 15 twips a pixel puts that corner at -200.
        QCOMPARE(window.geometry(), box.translated(form.left, form.top));
        QCOMPARE(window.ClientOrigin(), QPoint(form.left, form.top));
        // Shape is in form pixels while a widget's mask counts from its own corner, hence the
        // shift.
        QCOMPARE(window.mask(), window.Shape().translated(-box.topLeft()));
        QRect bar = BarOnTheForm();
        QCOMPARE(bar.topLeft(), SquarePixel() + QPoint(-8, 5));
        // What the window paints, the key colour transparent, but for the scroll bar's own widget.
        QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Painted turns transparent pixels black, and the grab goes through the same RGB32 format,
        // so the two can be compared whole once the bar's area is blacked out in both.
        QImage wanted = Painted(window.keyColor).copy(box);
        for (QImage* image : {&shown, &wanted}) {
            QPainter(image).fillRect(bar.translated(-box.topLeft()), Qt::black);
        }
        QCOMPARE(shown, wanted);
    }

    // The ruler's bar runs backwards: 300 is at the left end and 10 at the right, so a step to the
    // right lowers the value.
    void scrollBarRunsFromMinAtTheLeft() {
        Start();
        auto& bar =
            *qobject_cast<QScrollBar*>(Window(form1()).Children().WidgetOf(form1().HScroll1));
        tk::Pixels pixels(form1().TwipsPerPixel());
        QCOMPARE(BarOnTheForm(), QRect(pixels.FromTwips(form1().OriginX),
                                       pixels.FromTwips(form1().OriginY + 150), 20, 10));
        // Clicks close to the ends land on the arrow buttons. One step right takes the default 75
        // to 74, then two steps left take it to 76.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 2, bar.height() / 2));
        QCOMPARE(form1().HScroll1.Value, 74);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(1, bar.height() / 2));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(1, bar.height() / 2));
        QCOMPARE(form1().HScroll1.Value, 76);
        bar.triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(form1().HScroll1.Value, 300);
        bar.triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(form1().HScroll1.Value, 10);
        // With this policy the bar neither shows a menu of its own nor passes the request on to
        // the window, where it would open the ruler's.
        QCOMPARE(bar.contextMenuPolicy(), Qt::PreventContextMenu);
    }

    void scrollBarChangesWhenTheThumbIsReleased() {
        Start();
        auto& bar =
            *qobject_cast<QScrollBar*>(Window(form1()).Children().WidgetOf(form1().HScroll1));
        float farTick = form1().Line1[100].X1;
        // Between setSliderDown(true) and (false) the bar behaves as if the user held the thumb:
        // the position changes, but the form's value and its ticks must wait for the release.
        bar.setSliderDown(true);
        bar.setSliderPosition(0);
        QCOMPARE(form1().HScroll1.Value, 75);
        QCOMPARE(form1().Line1[100].X1.get(), farTick);
        bar.setSliderDown(false);
        QCOMPARE(form1().HScroll1.Value, 300);
        // Line1(100) lies a hundred spacings left of the origin: 100 * 300 = 30000 twips.
        QCOMPARE(form1().Line1[100].X1.get(), form1().OriginX - 30000);
    }

    void dragMovesTheWindowWithoutRepainting() {
        Start();
        qt::FormWindow& window = Window(form1());
        PaintCounter paints;
        // Installed after Start, so the first painting of the window is not counted.
        window.installEventFilter(&paints);
        // QTest takes positions in the window's own pixels, so the offset of the covered box comes
        // off.
        QPoint square = SquarePixel() - window.Covered().topLeft();
        QTest::mousePress(&window, Qt::LeftButton, {}, square);
        QTest::mouseMove(&window, square + QPoint(10, -6));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, square + QPoint(10, -6));
        QCoreApplication::processEvents();
        // Ten pixels right and six up, at 15 twips each: 150 and -90.
        QCOMPARE(form1().Left, 150.0f);
        QCOMPARE(form1().Top, -90.0f);
        QCOMPARE(window.pos(), window.Covered().topLeft() + QPoint(10, -6));
        QCOMPARE(paints.count, 0);
    }

    // Of many motions in one turn of the event loop only the last moves the window, and a
    // release puts it there at once.
    void dragMovesTheWindowOncePerTurnAndExactlyAtTheRelease() {
        Start();
        qt::FormWindow& window = Window(form1());
        QPoint start = window.pos();
        QPoint square = SquarePixel();
        QTest::mousePress(&window, Qt::LeftButton, {}, square - window.Covered().topLeft());
        int moves = 0;
        // Every step below has another x, so each move of the native window would raise this
        // signal; five separate moves would count five.
        QObject::connect(window.windowHandle(), &QWindow::xChanged, [&moves] { ++moves; });
        for (int step = 1; step <= 5; ++step) {
            // Sent straight to the window, not through the event loop, so no turn passes between
            // the motions. Just the global position is filled in, and the form stands at 0,0, so a
            // form pixel is also a screen pixel.
            QMouseEvent motion(QEvent::MouseMove, QPointF(),
                               QPointF(square + QPoint(step, 2 * step)), Qt::NoButton,
                               Qt::LeftButton, {});
            QApplication::sendEvent(&window, &motion);
        }
        QCOMPARE(window.pos(), start);
        QCoreApplication::processEvents();
        QCOMPARE(moves, 1);
        QCOMPARE(window.pos(), start + QPoint(5, 10));
        QMouseEvent motion(QEvent::MouseMove, QPointF(), QPointF(square + QPoint(-7, 3)),
                           Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &motion);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(square + QPoint(-7, 3)),
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&window, &release);
        // No events are processed between the release and this check: the release itself has to
        // place the window. The offset counts from where the button went down, not from the last
        // motion.
        QCOMPARE(window.pos(), start + QPoint(-7, 3));
        QCOMPARE(form1().Left, -105.0f);
        QCOMPARE(form1().Top, 45.0f);
    }

    // Keys by the keysyms the xcb platform reports as their native virtual keys.
    void keysReachTheFormByTheirKeysyms() {
        Start();
        qt::FormWindow& window = Window(form1());
        auto press = [&](int key, Qt::KeyboardModifiers modifiers, quint32 keysym) {
            // The last three arguments are the native scan code, virtual key and modifiers; the
            // form is to go by the keysym in the middle one.
            QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
            QApplication::sendEvent(&window, &event);
        };
        press(Qt::Key_Left, Qt::NoModifier, 0xff51);
        press(Qt::Key_Down, Qt::ShiftModifier, 0xff54);
        press(Qt::Key_A, Qt::NoModifier, 0x61);
        QCoreApplication::processEvents();
        // A plain arrow moves by one pixel, 15 twips, and with Shift by ten, 150 twips. The letter
        // in between moves nothing.
        QCOMPARE(form1().Left, -15.0f);
        QCOMPARE(form1().Top, 150.0f);
        QCOMPARE(window.pos(), window.Covered().topLeft() + QPoint(-1, 10));

        QString seen;
        // Queued before the key is pressed, because that call comes back only after the menu has
        // closed. Without the close in here the test would hang.
        WhenOpen([&] {
            seen = Describe(ActivePopup());
            ActivePopup().close();
        });
        press(Qt::Key_Menu, Qt::NoModifier, 0xff67);
        QVERIFY(seen.startsWith(QStringLiteral("定規の向き")));
    }

    void menuShowsTheTreeAndPicksByAccessKeys() {
        Start();
        QString seen;
        WhenOpen([&] {
            seen = Describe(ActivePopup());
            QTest::keyClick(&ActivePopup(), Qt::Key_S);
            // Queued from inside the first menu, for the submenu that the S has just opened. Its
            // first item is highlighted then, so two steps down reach thickness 3.
            WhenOpen([] {
                QTest::keyClick(&ActivePopup(), Qt::Key_Down);
                QTest::keyClick(&ActivePopup(), Qt::Key_Down);
                QTest::keyClick(&ActivePopup(), Qt::Key_Return);
            });
        });
        RightPressOnTheSquare();
        QCOMPARE(seen,
                 QString("定規の向き(&M)...{*両方|横向き|縦向き}|-|線の太さ(&S)...{*1|2|3|4|5}|-|"
                         "線の色(&C)...|-|ﾊﾞｰｼﾞｮﾝ情報(&A)|-|終了(&X)"));
        QCOMPARE(form1().Line1[0].BorderWidth, 3);

        // Opens the menu a second time to see the check mark moved to 3, then leaves with Escape,
        // which must change nothing.
        WhenOpen([&] {
            seen = Describe(ActivePopup());
            QTest::keyClick(&ActivePopup(), Qt::Key_Escape);
        });
        RightPressOnTheSquare();
        QVERIFY2(seen.contains("{1|2|*3|4|5}"), qPrintable(seen));
        QCOMPARE(form1().Line1[0].BorderWidth, 3);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    void colourDialogOpensOnTheLineColour() {
        // Colours are stored as 0x00BBGGRR, so 255 * 65536 is full blue; with the bytes swapped
        // the dialog would open on red.
        Start("bdColor=16711680\r\n");  // blue
        QColor opened;
        PickFromMenu(Qt::Key_C, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // Qt's own dialog is a widget the test can find and drive, which a dialog of the
            // desktop would not be.
            QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
            opened = dialog->currentColor();
            dialog->reject();
        });
        QCOMPARE(opened, QColor(0, 0, 255));
        // Rejecting the dialog leaves the line colour as it was.
        QCOMPARE(form1().Line1[0].BorderColor, tk::Rgb(0, 0, 255));

        PickFromMenu(Qt::Key_C, [] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
        });
        // Looks at a tick and a label further along their arrays, since the new colour has to
        // reach more than the first element.
        QCOMPARE(form1().Line1[181].BorderColor, tk::Rgb(255, 0, 0));
        QCOMPARE(form1().Label2[8].ForeColor, tk::Rgb(255, 0, 0));
    }

    void versionBoxIsADialogThatOnlyHides() {
        Start();
        PickFromMenu(Qt::Key_A, [] {});
        qt::FormWindow& box = Window(program_->form2());
        QVERIFY(box.isVisible());
        QCOMPARE(box.windowTitle(), QString("Zumetra ver1.0"));
        QCOMPARE(box.findChild<QGroupBox*>()->title(), QString("ﾊﾞｰｼﾞｮﾝ情報"));
        QStringList texts;
        for (QLabel* label : box.findChildren<QLabel*>()) {
            // The label that carries a picture is passed over, leaving the two with text.
            if (label->pixmap().isNull()) {
                texts << label->text();
            }
        }
        QCOMPARE(texts, QStringList({"Zumetra ver1.0", "画面上の長さを測る定規"}));
        auto* ok = box.findChild<QPushButton*>();
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());

        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        PickFromMenu(Qt::Key_A, [] {});
        // Return reaches OK as the default button, while Escape closes the box without it.
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isVisible());

        PickFromMenu(Qt::Key_A, [] {});
        QVERIFY(box.isVisible());
        box.close();
        QVERIFY(!box.isVisible());
        // The same window is still registered after three closings. The reference taken at the
        // first showing depends on that: the box is hidden, not destroyed.
        QCOMPARE(platform_->WindowOf(program_->form2()), &box);
    }

    void exitSavesAndEndsWhileTheVersionBoxIsOpen() {
        Start();
        PickFromMenu(Qt::Key_A, [] {});
        // Works because the version box does not block the ruler: its menu can still be opened
        // beside it.
        PickFromMenu(Qt::Key_X, [] {});
        QCOMPARE(endedWith_, 0);
        QCOMPARE(testing::ScratchDirectory::Read("Zumetra.ini"),
                 std::string("WindowX=0\r\nWindowY=0\r\nbdType=both\r\nbdColor=0\r\nbdWidth=75\r\n"
                             "bdSize=1\r\n"));
    }

    void endingSignalsSaveFromTheEventLoop_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void endingSignalsSaveFromTheEventLoop() {
        QFETCH(int, number);
        Start();
        // Moved off the default position, so the saved file shows the state at the signal and not
        // that of the start.
        form1().Move(-600, -300);
        // Must exist before the signal is raised; with the default action in place the signal
        // would end the test program itself.
        qt::OutsideEndings endings(form1());
        std::raise(number);
        // raise returns after the handler has run. Very little may be done inside a signal
        // handler, and writing a file is not part of it, so the handler must leave the saving to
        // the event loop, which first runs in the next line.
        QVERIFY(!endedWith_.has_value());  // not inside the signal handler
        QTRY_COMPARE(endedWith_, 0);
        QCOMPARE(testing::ScratchDirectory::Read("Zumetra.ini"),
                 std::string("WindowX=-600\r\nWindowY=-300\r\nbdType=both\r\nbdColor=0\r\n"
                             "bdWidth=75\r\nbdSize=1\r\n"));
    }

    // nohup, or a job started in the background: the signal is meant to be ignored.
    void ignoredSignalStaysIgnored() {
        Start();
        // Set before OutsideEndings is built, since it has to find the signal ignored in order to
        // leave it so.
        std::signal(SIGHUP, SIG_IGN);
        {
            qt::OutsideEndings endings(form1());
            std::raise(SIGHUP);
            // Gives the event loop time to carry out an ending, should one have been queued
            // wrongly.
            QTest::qWait(50);
        }
        // The disposition belongs to the whole process, so it is put back for the tests that
        // follow.
        std::signal(SIGHUP, SIG_DFL);
        QVERIFY(!endedWith_.has_value());
    }

  private:
    // The settings file has to be in place before the program starts. endProgram is replaced
    // before that too, so an ending is recorded in endedWith_ and the test goes on to look at it.
    // One object serves all the tests, hence the reset.
    void Start(const std::string& settings = "") {
        scratch_ = std::make_unique<testing::ScratchDirectory>();
        if (!settings.empty()) {
            testing::ScratchDirectory::Write("Zumetra.ini", settings);
        }
        platform_ = std::make_unique<qt::QtPlatform>();
        endedWith_.reset();
        platform_->endProgram = [this](int status) { endedWith_ = status; };
        program_ = std::make_unique<Program>(*platform_);
        program_->Start();
        QCoreApplication::processEvents();
    }
    Form1& form1() { return program_->form1(); }
    // The form must already have its window; the pointer is not checked.
    qt::FormWindow& Window(tk::Form& form) { return *platform_->WindowOf(form); }

    // The upper half of the orange square, above the scroll bar.
    QPoint SquarePixel() {
        // In pixels of the form. A caller that sends it to the window has to take off
        // Covered().topLeft().
        tk::Pixels pixels(form1().TwipsPerPixel());
        return {pixels.FromTwips(form1().OriginX) + 8, pixels.FromTwips(form1().OriginY) + 5};
    }
    // The surface of the whole form, in its pixels; a pixel painted transparent comes out black.
    QImage Painted(std::optional<tk::Color> key = std::nullopt) {
        tk::PixelRect form = form1().WindowPixels();
        QImage image(form.width, form.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            // Without a key the key colour comes out as its grey; with one, its pixels are
            // transparent.
            Window(form1()).Paintable().Paint(painter, key);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QRect BarOnTheForm() {
        // A child's geometry counts from the native window's corner, so the covered box's offset
        // is added to get form pixels.
        qt::FormWindow& window = Window(form1());
        return window.Children()
            .WidgetOf(form1().HScroll1)
            ->geometry()
            .translated(window.Covered().topLeft());
    }
    // Returns only after the menu it opens has closed again, so whatever is to happen in that menu
    // must be queued with WhenOpen beforehand.
    void RightPressOnTheSquare() {
        QPoint square = SquarePixel() - Window(form1()).Covered().topLeft();
        QTest::mousePress(&Window(form1()), Qt::RightButton, {}, square);
        QTest::mouseRelease(&Window(form1()), Qt::RightButton, {}, square);
        QCoreApplication::processEvents();
    }
    // Opens the context menu, presses an item's access key, then plays the user in what the
    // item opens.
    void PickFromMenu(Qt::Key key, std::function<void()> then) {
        WhenOpen([key, then] {
            // Queued before the key click, because an item that opens a modal dialog does not
            // return from the click until the dialog is closed.
            WhenOpen(then);
            QTest::keyClick(&ActivePopup(), key);
        });
        RightPressOnTheSquare();
    }

    std::unique_ptr<testing::ScratchDirectory> scratch_;
    std::unique_ptr<qt::QtPlatform> platform_;
    std::unique_ptr<Program> program_;
    // Empty as long as the program has not ended, which keeps "still running" apart from an ending
    // with status 0.
    std::optional<int> endedWith_;
};

QTEST_MAIN(QtPlatformTest)
#include "qt_platform_test.moc"
