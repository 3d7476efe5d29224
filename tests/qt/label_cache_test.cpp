// The label cache: its file read back whole or not at all, kept only while what it was made
// from is unchanged, and a ruler started from it keyed exactly as one that rendered its labels.
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "form1.h"
#include "form_window.h"
#include "label_cache.h"
#include "label_cache_file.h"
#include "program.h"
#include "qt_platform.h"
#include "scratch_directory.h"

using namespace zumetra;
using qt::CachedLabels;

namespace {

namespace fs = std::filesystem;

// A cache full of awkward content: line breaks and zero bytes in strings, a blank in a path,
// Japanese text, negative coordinates and an outline without rectangles. The stamp even contains
// "end 1", which resembles the file's own last line. The damage rows below search for pieces of
// this sample's text, so changing a value here means changing them too.
CachedLabels Sample() {
    CachedLabels labels;
    labels.stamp = std::string("Qt 6\nLANG=ja_JP.UTF-8\n\0end 1", 28);
    labels.inputs = {{"/etc/fonts/conf.d", 1750775815000000001}, {"/home/a b/.fonts", -1}};
    labels
        .sizes[std::string("100\0IPAPGothic\0"
                           "9",
                           17)] = {21, 12};
    labels.sizes["ﾊﾞｰｼﾞｮﾝ情報"] = {84, 12};
    labels.outlines["1"] = {{-3, 0, 2, 1}, {1, 0, 1, 1}, {0, 1, 4, 9}};
    labels.outlines["empty"] = {};
    return labels;
}

// The shape of the ruler a platform shows, started in the current directory.
QRegion RulerShape(qt::QtPlatform& platform) {
    Program program(platform);
    program.Start();
    // Lets the events queued by the start be handled before the shape is read.
    QCoreApplication::processEvents();
    return platform.WindowOf(program.form1())->Shape();
}

// Counts pixels by summing rectangles, which works because the rectangles of a QRegion never
// overlap.
int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region) {
        area += r.width() * r.height();
    }
    return area;
}

}  // namespace

class LabelCacheTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test function and each data row, so no test sees another's
    // cache file or fonts.
    void init() {
        scratch_ = std::make_unique<testing::ScratchDirectory>();
        // Where the cache looks for a user's fonts, so that a test can add some.
        qputenv("HOME", scratch_->path().string().c_str());
        // The "cache" directory is not created here: saving has to make it, and the test that
        // writes the file before any save creates it first.
        file_ = scratch_->path() / "cache" / "labels";
    }
    void cleanup() { scratch_.reset(); }

    void fileReadsBackWhatWasWritten() {
        CachedLabels labels = Sample();
        std::optional<CachedLabels> read = qt::ParseCachedLabels(qt::CachedLabelsText(labels));
        QVERIFY(read.has_value());
        QVERIFY(*read == labels);
    }

    // Each row makes one change to a valid text, so a refusal can be put down to that change
    // alone.
    void damagedFileIsNoCache_data() {
        std::string whole = qt::CachedLabelsText(Sample());
        auto replaced = [&](std::string_view from, std::string_view to) {
            std::string text = whole;
            // Changes the first match only. If nothing matches, find gives npos and replace
            // throws, so a row cannot quietly test the undamaged text.
            text.replace(text.find(from), from.size(), to);
            return text;
        };
        auto withoutLine = [&](std::string_view start) {
            std::string text = whole;
            std::size_t at = text.find(start);
            // The length takes in the line's own line feed, so that no blank line is left behind.
            text.erase(at, text.find('\n', at) + 1 - at);
            return text;
        };
        std::string firstOutline = whole.substr(whole.find("outline "));
        firstOutline = firstOutline.substr(0, firstOutline.find('\n'));
        QTest::addColumn<std::string>("text");
        QTest::newRow("empty") << std::string();
        QTest::newRow("another format") << replaced("zumetra-labels 1", "zumetra-labels 2");
        QTest::newRow("cut short before its last line") << whole.substr(0, whole.rfind("end "));
        QTest::newRow("cut inside its last line") << whole.substr(0, whole.size() - 2);
        QTest::newRow("a line lost") << withoutLine("input -1 ");
        QTest::newRow("bytes after its last line") << whole + "size 31 1 1\n";
        QTest::newRow("an unknown line") << replaced("input -1 ", "inptu -1 ");
        QTest::newRow("a word too many") << replaced(" 21 12\n", " 21 12 7\n");
        QTest::newRow("odd hex") << replaced("stamp 5174", "stamp 517");
        // Keeps the number of digits even, so the capital letter is the only thing wrong; the row
        // above drops a digit instead.
        QTest::newRow("upper-case hex") << replaced("stamp 5174", "stamp 51A4");
        QTest::newRow("a negative width") << replaced(" 21 12\n", " -21 12\n");
        QTest::newRow("an older time than never") << replaced("input -1 ", "input -2 ");
        // Cuts the last number off the line, so that its count of rectangles promises more than
        // follows.
        QTest::newRow("fewer rectangles than counted")
            << replaced(firstOutline, firstOutline.substr(0, firstOutline.rfind(' ')));
        QTest::newRow("a count beyond any ruler") << replaced(" 3 -3 0 ", " 99999999 -3 0 ");
        QTest::newRow("a number too large") << replaced(" 21 12\n", " 99999999999999999999 12\n");
    }
    void damagedFileIsNoCache() {
        QFETCH(std::string, text);
        QVERIFY(!qt::ParseCachedLabels(text).has_value());
    }

    void savedEntriesServeTheNextRun() {
        qt::LabelCache made(file_);
        QVERIFY(!made.Warm());
        // The stamp is given before anything is remembered or looked up, as the entries are valid
        // only under it.
        made.Expect("stamp");
        // Pieces of different heights with gaps between them, so the outline must survive as
        // several rectangles, not as its bounding box.
        QRegion outline = QRegion(0, 0, 3, 1) + QRegion(1, 1, 1, 5) + QRegion(4, 0, 2, 2);
        made.Remember("7", tk::PixelSize{6, 12});
        made.Remember("7 in its box", outline);
        made.Save();

        qt::LabelCache next(file_);
        QVERIFY(next.Warm());
        next.Expect("stamp");
        QCOMPARE(next.Size("7").value().width, 6);
        QVERIFY(next.Outline("7 in its box") != nullptr);
        QCOMPARE(*next.Outline("7 in its box"), outline);
        QVERIFY(!next.Size("8").has_value());

        // The file is the same and intact, but entries made under another stamp must not be
        // served.
        qt::LabelCache otherScreen(file_);
        otherScreen.Expect("another stamp");
        QVERIFY(!otherScreen.Size("7").has_value());
        QVERIFY(otherScreen.Outline("7 in its box") == nullptr);
    }

    void fontsInstalledSinceMakeItStale() {
        qt::LabelCache made(file_);
        made.Expect("stamp");
        made.Remember("7", tk::PixelSize{6, 12});
        made.Save();
        // Shows that the cache was usable until now, so the refusal below can only come from the
        // new directory.
        QVERIFY(qt::LabelCache(file_).Warm());
        // An empty directory under HOME is enough: the cache must notice its appearance without
        // any font in it.
        fs::create_directories(scratch_->path() / ".fonts");
        QVERIFY(!qt::LabelCache(file_).Warm());
    }

    void outlineThatIsNoRegionIsRenderedAnew() {
        CachedLabels labels;
        // Both rectangles cover rows 0 and 1, the first columns 0 to 3 and the second 2 to 5, so
        // they share columns 2 and 3.
        labels.outlines["overlapping"] = {{0, 0, 4, 2}, {2, 0, 4, 2}};
        labels.outlines["bands out of order"] = {{0, 4, 1, 1}, {0, 0, 1, 1}};
        // Ordered from top to bottom and, within a row, from left to right without overlap. It
        // shows that a bad outline costs only its own entry, not the whole cache.
        labels.outlines["fine"] = {{0, 0, 1, 1}, {2, 0, 1, 1}, {0, 1, 3, 1}};
        fs::create_directories(file_.parent_path());
        testing::ScratchDirectory::Write(file_.string(), qt::CachedLabelsText(labels));
        qt::LabelCache cache(file_);
        cache.Expect("");
        QVERIFY(cache.Outline("overlapping") == nullptr);
        QVERIFY(cache.Outline("bands out of order") == nullptr);
        QVERIFY(cache.Outline("fine") != nullptr);
    }

    void unwritableDirectoryLeavesNoCache() {
        // A plain file stands where the cache's directory should be, so the directory cannot be
        // created whatever the user's permissions.
        testing::ScratchDirectory::Write("a file", "");
        fs::path file = scratch_->path() / "a file" / "labels";
        qt::LabelCache cache(file);
        cache.Expect("stamp");
        cache.Remember("7", tk::PixelSize{6, 12});
        cache.Save();
        QVERIFY(!fs::exists(file));
        // Only "a file" remains, so the failed save has left no partial file behind either.
        QCOMPARE(testing::ScratchDirectory::FilesIn(scratch_->path()).size(), 1u);
    }

    void rulerFromTheCacheIsKeyedAsRendered() {
        QRegion rendered;
        {
            qt::QtPlatform platform{qt::LabelCache(file_)};
            rendered = RulerShape(platform);
            // Keeps the event loop running for 1.5 seconds, so that work put off until after the
            // start can be done before the platform is destroyed.
            QTest::qWait(1500);
        }
        QVERIFY2(fs::exists(file_), "the first run leaves the cache");
        {
            qt::QtPlatform platform{qt::LabelCache(file_)};
            QCOMPARE(RulerShape(platform), rendered);
        }
        // Proof that the outlines come from the cache: a cache whose every outline is one
        // pixel gives a ruler of fewer pixels.
        CachedLabels labels =
            qt::ParseCachedLabels(testing::ScratchDirectory::Read(file_.string())).value();
        // With no outlines the loop below would change nothing and the final comparison would
        // prove nothing.
        QVERIFY(!labels.outlines.empty());
        for (auto& [id, rectangles] : labels.outlines) {
            // Only the rectangles change; the stamp, inputs and names stay, so the file is still
            // accepted and its outlines are used.
            rectangles = {{0, 0, 1, 1}};
        }
        testing::ScratchDirectory::Write(file_.string(), qt::CachedLabelsText(labels));
        qt::QtPlatform platform{qt::LabelCache(file_)};
        QVERIFY(Area(RulerShape(platform)) < Area(rendered));
    }

  private:
    std::unique_ptr<testing::ScratchDirectory> scratch_;
    fs::path file_;
};

QTEST_MAIN(LabelCacheTest)
#include "label_cache_test.moc"
