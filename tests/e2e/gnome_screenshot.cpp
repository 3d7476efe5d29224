// For the Wayland end-to-end run under GNOME Shell: a screenshot of the screen as the shell
// composites it, through its org.gnome.Shell.Screenshot interface. The shell answers only
// callers that own one of the names it trusts on the session bus, such as the one of its own
// screenshot program; the test's bus is private, so this tool takes that name.
// Usage: gnome_screenshot FILE.png   (an absolute path: the shell writes the file itself)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: gnome_screenshot /PATH/TO/FILE.png\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerService("org.gnome.Screenshot")) {
        std::fprintf(stderr, "gnome_screenshot: %s\n", qUtf8Printable(bus.lastError().message()));
        return 1;
    }
    QDBusInterface shell("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                         "org.gnome.Shell.Screenshot", bus);
    QDBusMessage answer = shell.call("Screenshot", false, false, QString::fromLocal8Bit(argv[1]));
    if (answer.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "gnome_screenshot: %s\n", qUtf8Printable(answer.errorMessage()));
        return 1;
    }
    // The answer: whether it was taken, and the file.
    return !answer.arguments().isEmpty() && answer.arguments().constFirst().toBool() ? 0 : 1;
}
