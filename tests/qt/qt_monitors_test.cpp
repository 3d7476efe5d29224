// The Qt realisation on an offscreen platform of two screens, the primary one at 96 DPI and one
// at 144 DPI on its right: the monitors as the toolkit hears of them, and how the ruler is drawn
// on each. (The offscreen platform makes its leftmost screen the primary one; a primary monitor
// elsewhere on the framebuffer is tried end to end, on RandR monitors.)
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <memory>

#include "app/form1.h"
#include "app/program.h"
#include "qt/form_window.h"
#include "qt/qt_platform.h"
#include "scratch_directory.h"

using namespace zumetra;

class QtMonitorsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        program_.reset();
        platform_.reset();
        scratch_.reset();
    }

    void monitorsCountFromThePrimaryOnesCornerWithTheirOwnScales() {
        Start("");
        model::Monitors monitors = platform_->Monitors();
        QCOMPARE(monitors.size(), 2u);
        QVERIFY((monitors[0] == model::Monitor{0, 0, 1024, 768, 15}));
        QVERIFY((monitors[1] == model::Monitor{1024, 0, 1024, 768, 10}));
    }

    void theRulerCoversThePrimaryMonitor() {
        Start("");
        QCOMPARE(form1().WindowPixels(), (tk::PixelRect{0, 0, 1024, 768}));
        QCOMPARE(Window().geometry(), Window().Covered());
        QVERIFY(Window().width() < 1024 && Window().height() < 768);
        QCOMPARE(Painted().pixel(977 + 10, 721 + 5), qRgb(255, 128, 0));
    }

    void onTheOtherScreenTheRulerIsDrawnAtItsScale() {
        Start("WindowX=15360\r\nWindowY=0\r\n");
        QCOMPARE(form1().TwipsPerPixel(), 10.0f);
        // The origin keeps its pixel: 977 into a form one monitor to the right, the
        // window around what is drawn there.
        QCOMPARE(form1().WindowPixels(), (tk::PixelRect{1024, 0, 977 + 70, 721 + 70}));
        QCOMPARE(Window().geometry(), Window().Covered().translated(1024, 0));
        QVERIFY(Window().width() < 977 + 70 && Window().height() < 721 + 70);
        QImage painted = Painted();
        QCOMPARE(painted.pixel(977 + 28, 721 + 5), qRgb(255, 128, 0));
        QVERIFY(painted.pixel(977 + 31, 721 + 5) != qRgb(255, 128, 0));
        // Line1(10), 750 twips left of the origin: 75 pixels here.
        QCOMPARE(painted.pixel(977 - 75, 721 + 25), qRgb(0, 0, 0));
        QCOMPARE(painted.pixel(977 - 50, 721 + 25), qRgb(125, 125, 125));
    }

  private:
    void Start(const std::string& settings) {
        scratch_ = std::make_unique<testing::ScratchDirectory>();
        if (!settings.empty()) {
            testing::ScratchDirectory::Write("Zumetra.ini", settings);
        }
        platform_ = std::make_unique<qt::QtPlatform>();
        platform_->endProgram = [](int) {};
        program_ = std::make_unique<Program>(*platform_);
        program_->Start();
        QCoreApplication::processEvents();
    }
    Form1& form1() { return program_->form1(); }
    qt::FormWindow& Window() { return *platform_->WindowOf(form1()); }
    QImage Painted() {
        tk::PixelRect form = form1().WindowPixels();
        QImage image(form.width, form.height, QImage::Format_RGB32);
        QPainter painter(&image);
        Window().Paintable().Paint(painter, std::nullopt);
        return image;
    }

    std::unique_ptr<testing::ScratchDirectory> scratch_;
    std::unique_ptr<qt::QtPlatform> platform_;
    std::unique_ptr<Program> program_;
};

QTEST_MAIN(QtMonitorsTest)
#include "qt_monitors_test.moc"
