#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <optional>

#include "font_config.h"
#include "form1.h"
#include "outside_endings.h"
#include "program.h"
#include "qt_platform.h"
#include "x11/x11_display.h"

int main(int argc, char** argv) {
    zumetra::qt::PrepareQtEnvironment();
    zumetra::qt::FontReader fonts(zumetra::qt::LabelCache::DefaultFile());
    std::optional<zumetra::qt::QtStartWatch> watch(std::in_place);
    QApplication application(argc, argv);
    watch.reset();
    fonts.ApplicationMade();
    // The program speaks Japanese whatever the locale, Qt's own dialogs included.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    auto [labels, xftResources] = fonts.TakeReadAhead();
    zumetra::qt::QtPlatform platform(std::move(labels), std::move(xftResources));
    zumetra::Program program(platform);
    program.Start();
    zumetra::qt::OutsideEndings endings(program.form1());
    int status = application.exec();
    fonts.Wait();
    return status;
}
