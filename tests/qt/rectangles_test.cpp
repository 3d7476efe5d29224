// The surface's heaps of rectangles against Qt's own regions: the union rectangle for
// rectangle, since the outline sent to the X server must be the same region in the same fewest
// rectangles, the cut and the ring pixel for pixel.
#include <QTest>
#include <random>

#include "qt/rectangles.h"

using zumetra::qt::AddRing;
using zumetra::qt::CutOut;
using zumetra::qt::UnionOf;

namespace {

// The reference result: Qt merges each rectangle into the region as it comes, keeping the region
// in its own sorted bands, and an empty rectangle adds nothing.
QRegion UnitedOneByOne(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects) {
        region += r;
    }
    return region;
}

// Yields between 1 and `most` rectangles, with corners from -20 to 80, so negative coordinates
// occur. Sizes start at 0, so empty rectangles are mixed in too. C++ leaves the order in which the
// four arguments of QRect are drawn to the compiler, so one seed may give other rectangles
// elsewhere.
std::vector<QRect> RandomRects(std::mt19937& random, int most, int largest) {
    std::uniform_int_distribution<int> count(1, most);
    std::uniform_int_distribution<int> place(-20, 80);
    std::uniform_int_distribution<int> size(0, largest);
    std::vector<QRect> rects(static_cast<std::size_t>(count(random)));
    for (QRect& r : rects) {
        r = QRect(place(random), place(random), size(random), size(random));
    }
    return rects;
}

// Spells a region out in its iteration order, so that a failed QCOMPARE prints the rectangles of
// both sides.
QString Describe(const QRegion& region) {
    QStringList rects;
    for (const QRect& r : region) {
        rects << QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return rects.join("; ");
}

}  // namespace

class RectanglesTest : public QObject {
    Q_OBJECT

  private slots:
    void sameAsUnitingOneByOne_data() {
        QTest::addColumn<std::vector<QRect>>("rects");
        QTest::newRow("none") << std::vector<QRect>{};
        QTest::newRow("only empty ones") << std::vector<QRect>{{5, 5, 0, 3}, {1, 1, 4, 0}};
        QTest::newRow("one") << std::vector<QRect>{{-3, 2, 4, 5}};
        QTest::newRow("touching side by side") << std::vector<QRect>{{0, 0, 2, 2}, {2, 0, 3, 2}};
        // The first two join into 0,0 4x3. Rows 3 and 4 are bare, so the third stays apart and two
        // rectangles remain.
        QTest::newRow("stacked, same width")
            << std::vector<QRect>{{0, 0, 4, 1}, {0, 1, 4, 2}, {0, 5, 4, 1}};
        QTest::newRow("one inside another") << std::vector<QRect>{{0, 0, 9, 9}, {2, 2, 3, 3}};
        QTest::newRow("a cross") << std::vector<QRect>{{0, 4, 9, 1}, {4, 0, 1, 9}};
        // Three bands come out: rows 4 to 6 with two ticks, rows 7 to 9 with three, and row 10,
        // where the line swallows the ticks' ends. That makes six rectangles.
        QTest::newRow("ticks under a line")
            << std::vector<QRect>{{0, 10, 50, 1}, {0, 4, 1, 7}, {10, 7, 1, 4}, {20, 4, 1, 7}};
        // The pairs above and below row 3 have the same spans but must not be joined across it, so
        // five rectangles remain.
        QTest::newRow("same band apart and rejoined") << std::vector<QRect>{
            {0, 0, 2, 3}, {4, 0, 2, 3}, {0, 3, 6, 1}, {0, 4, 2, 2}, {4, 4, 2, 2}};
    }
    void sameAsUnitingOneByOne() {
        QFETCH(std::vector<QRect>, rects);
        QRegion expected = UnitedOneByOne(rects);
        QRegion swept = UnionOf(rects);
        QCOMPARE(Describe(swept), Describe(expected));
        QVERIFY(swept == expected);
    }

    // Many overlapping rectangles of every size, as the ruler's ticks, lines and glyph rows.
    void sameAsUnitingOneByOneForRandomSets() {
        std::mt19937 random(20261220);
        for (int round = 0; round < 300; ++round) {
            // Every third round allows sides up to 40, which overlap heavily; the others stop at 6
            // and leave more gaps.
            std::vector<QRect> rects = RandomRects(random, 120, round % 3 == 0 ? 40 : 6);
            QRegion expected = UnitedOneByOne(rects);
            QRegion swept = UnionOf(rects);
            QVERIFY2(swept == expected && swept.rectCount() == expected.rectCount(),
                     qPrintable(QString("round %1: %2 rectangles for %3")
                                    .arg(round)
                                    .arg(swept.rectCount())
                                    .arg(expected.rectCount())));
        }
    }

    // A heap of ticks and glyph rows less a label's box, or less a few scattered holes.
    void cutOutIsTheHeapLessTheHole() {
        std::mt19937 random(20261221);
        for (int round = 0; round < 200; ++round) {
            std::vector<QRect> rects = RandomRects(random, 80, round % 3 == 0 ? 40 : 6);
            // Even rounds cut exactly one rectangle, odd rounds up to six, and a hole may itself
            // be empty.
            std::vector<QRect> hole = RandomRects(random, round % 2 == 0 ? 1 : 6, 30);
            // This has to be worked out before CutOut, which changes `rects` in place.
            QRegion expected = UnitedOneByOne(rects).subtracted(UnitedOneByOne(hole));
            CutOut(rects, hole);
            QVERIFY2(UnionOf(rects) == expected, qPrintable(QString("round %1").arg(round)));
        }
    }

    void ringIsTheRectangleLessItsInside_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("width");
        QTest::newRow("no width") << QRect(0, 0, 9, 7) << 0;
        QTest::newRow("one pixel") << QRect(3, -2, 9, 7) << 1;
        QTest::newRow("wide") << QRect(0, 0, 40, 30) << 9;
        // The inside left here is 3x1 at 3,3. One row less, as in the next case, leaves it no
        // height, and the ring is then the whole rectangle.
        QTest::newRow("just short of filling") << QRect(0, 0, 9, 7) << 3;
        QTest::newRow("half the height fills") << QRect(0, 0, 9, 6) << 3;
        QTest::newRow("wider than the rectangle") << QRect(0, 0, 4, 12) << 5;
        QTest::newRow("a single pixel") << QRect(5, 5, 1, 1) << 1;
        QTest::newRow("an empty rectangle") << QRect(5, 5, 0, 4) << 1;
    }
    void ringIsTheRectangleLessItsInside() {
        QFETCH(QRect, rect);
        QFETCH(int, width);
        std::vector<QRect> rects;
        AddRing(rect, width, rects);
        // Once the width uses up the rectangle, the adjusted one is empty or has a negative side.
        // QRegion makes an empty region of it, so nothing is subtracted.
        QRegion inside(rect.adjusted(width, width, -width, -width));
        QCOMPARE(Describe(UnionOf(rects)), Describe(QRegion(rect).subtracted(inside)));
    }
};

QTEST_APPLESS_MAIN(RectanglesTest)
#include "rectangles_test.moc"
