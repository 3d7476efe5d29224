// The labels drawn straight from fontconfig and FreeType against Qt's own drawing of them, pixel
// for pixel, over a range of screen DPIs, in whatever rendering fontconfig sets up (the suite
// runs once per configuration in tests/qt/fontconfig).
#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "qt/direct_face.h"
#include "qt/label_text.h"
#include "qt/qt_convert.h"

using namespace zumetra;

namespace {

// An image whose fonts take that DPI.
QImage ImageAt(int dpi, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::transparent);
    return image;
}

// Qt's drawing of a left-aligned caption from its box's top-left corner.
QRegion QtGlyphs(const QFont& font, int dpi, const QString& text, QSize box) {
    QImage image = ImageAt(dpi, box);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region) {
        area += r.width() * r.height();
    }
    return area;
}

}  // namespace

class DirectFaceTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsTheLabelsAsQtDoes_data() {
        QTest::addColumn<int>("dpi");
        for (int dpi : {48, 72, 84, 96, 100, 108, 120, 125, 144, 168, 192, 216, 240, 288, 384}) {
            QTest::addRow("%d dpi", dpi) << dpi;
        }
    }
    void drawsTheLabelsAsQtDoes() {
        QFETCH(int, dpi);
        tk::Font labelFont;
        std::unique_ptr<qt::DirectFace> direct = qt::DirectFace::Open(labelFont, dpi);
        QVERIFY2(direct != nullptr, "the labels' font is installed with the program's packages");
        QFont font = qt::ToQFont(labelFont, false);
        QImage device = ImageAt(dpi, QSize(1, 1));
        QFontMetrics metrics(font, &device);
        for (int caption = 0; caption <= 10; ++caption) {
            QString text = QString::number(caption);
            std::optional<tk::PixelSize> size = direct->Measure(text.toStdString());
            QVERIFY(size.has_value());
            QCOMPARE(size->width, metrics.horizontalAdvance(text));
            QCOMPARE(size->height, metrics.height());
            // A box larger than the text, so that no pixel is clipped, and the text's own box.
            for (QSize box :
                 {QSize(size->width + 8, size->height + 8), QSize(size->width, size->height)}) {
                QRegion expected = QtGlyphs(font, dpi, text, box);
                std::optional<QRegion> glyphs =
                    direct->Glyphs(text.toStdString(), {box.width(), box.height()});
                QVERIFY(glyphs.has_value());
                QVERIFY(Area(expected) > 0);
                QCOMPARE(Area(*glyphs ^ expected), 0);
            }
        }
    }

    // What Qt would take from another font, or lay out otherwise, is left to Qt.
    void leavesOtherFontsAndTextsToQt() {
        QVERIFY(qt::DirectFace::Open(tk::Font{"ＭＳ Ｐゴシック", 11.25f, true, 128}, 96) ==
                nullptr);
        QVERIFY(qt::DirectFace::Open(tk::Font{"", 9, true, 0}, 96) == nullptr);
        // Drawn as paths by Qt.
        QVERIFY(qt::DirectFace::Open(tk::Font{"", 60, false, 0}, 96) == nullptr);
        std::unique_ptr<qt::DirectFace> direct = qt::DirectFace::Open(tk::Font{}, 96);
        QVERIFY(direct != nullptr);
        QVERIFY(!direct->Measure("情報").has_value());
        QVERIFY(!direct->Glyphs("1 0", {20, 20}).has_value());
    }

    // The labels' check against Qt finds a drawing that differs, and Qt then draws every caption.
    void labelsFallBackToQtWhereTheDirectDrawingDiffers() {
        qt::LabelText labels;
        tk::PaintItem caption;
        caption.kind = tk::PaintItem::Kind::Text;
        caption.text = "10";
        caption.rect = {0, 0, 30, 20};
        QRegion direct = labels.Glyphs(caption);
        labels.Measure(caption.font, caption.text);
        qt::LabelText::Drawn drawn = labels.DrawnDirectly();
        QCOMPARE(drawn.glyphs.size(), 1U);
        QCOMPARE(drawn.sizes.size(), 1U);
        QVERIFY(qt::LabelText::SameAsQt(drawn));

        qt::LabelText::Drawn moved = drawn;
        moved.glyphs.front().second.translate(1, 0);
        QVERIFY(!qt::LabelText::SameAsQt(moved));
        qt::LabelText::Drawn wider = drawn;
        ++std::get<tk::PixelSize>(wider.sizes.front()).width;
        QVERIFY(!qt::LabelText::SameAsQt(wider));

        labels.DrawAsQt();
        QCOMPARE(Area(labels.Glyphs(caption) ^ direct), 0);
        QVERIFY(labels.DrawnDirectly().glyphs.empty());
        QVERIFY(labels.DrawnDirectly().sizes.empty());
    }
};

QTEST_MAIN(DirectFaceTest)
#include "direct_face_test.moc"
