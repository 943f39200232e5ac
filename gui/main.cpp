#include "gui/mainwindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// What `kelpabuild --help` prints: it needs no display, so it is answered before the window's
// application, which would fail without one, is made.
constexpr char helpText[] =
    "Usage: kelpabuild [--help | --version]\n"
    "Opens the KelpaBuild window, which prepares the EPROM contents of the Kelpa C64 cartridge.\n"
    "The window's commands and shortcuts: press F1 in it. Its manual page: man kelpabuild.\n"
    "The same work from a script: kelpabuild-cli --help.\n";

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kelpabuild %s\n", KELPABUILD_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    MainWindow window(nullptr);
    window.show();
    return application.exec();
}
