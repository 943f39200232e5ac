// How long the window's test boot takes to answer: opening the dialog (the boot to the menu screen and
// its drawing) and each key press (a boot from reset with that key), for a full 128 KB Vardo 2.16
// cartridge, whose boots copy the most. A measurement, not a test: it prints the times and checks nothing.

#include "basictext.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/menuos/menukeys.h"
#include "gui/mainwindow.h"
#include "gui/testboot/testbootdialog.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

// Every bank filled with a BASIC program stored with the BASIC start, whose run from the SYS to BASIC
// adds to each boot: bank 0's behind the menu image, each further one a whole bank.
ProgramList fullCartridge(int osImageSize, int banks)
{
    ProgramList programs;
    for (int bank = 0; bank < banks; ++bank) {
        const qsizetype room = (bank == 0 ? BankSize - osImageSize : BankSize) - basicStartSize();
        // Each line: link, number, REM and 71 characters, end byte; the text ends with a 0x0000 link.
        constexpr qsizetype lineSize = 4 + 1 + 71 + 1;
        QList<QByteArray> lines;
        for (qsizetype size = 2; size + lineSize <= room; size += lineSize)
            lines << basictoken::Rem + QByteArray(71, 'X');
        ProgramEntry program;
        program.data = *withBasicStart(basicText(lines));
        program.basicStartAdded = true;
        program.path = QStringLiteral("PROGRAM%1.PRG").arg(bank);
        programs << program;
    }
    layoutPrograms(programs, osImageSize);
    return programs;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The dialog boots off the window's thread: the time to answer is the time until its outcome is there.
void waitForTheOutcome(QApplication &app, const TestBootDialog &dialog)
{
    while (dialog.booting())
        app.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The Test boot dialog remembers the user's C64 ROM files; this measurement is of the simulator's own
    // stand-ins, so it reads the settings of an empty folder, whatever the user chose.
    const QTemporaryDir noRememberedChoices;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, noRememberedChoices.path());
    MainWindow window;
    window.findChild<QComboBox *>(QStringLiteral("vardoSelect"))->setCurrentIndex(int(OsVariant::Vardo216));
    window.setProgramList(fullCartridge(window.osImageSize(), window.maxPrograms()));
    window.refreshProgramView();

    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton *>(QStringLiteral("btnTestBoot"))->click();
    auto *dialog = window.findChild<TestBootDialog *>();
    dialog->show();
    waitForTheOutcome(app, *dialog);
    app.processEvents();
    const double opening = milliseconds(timer);
    std::printf("Vardo 2.16, %lld bytes: opening the test boot (menu boot and screen) %.1f ms\n",
                static_cast<long long>(dialog->bootedImage().size()), opening);

    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo216);
    double slowest = 0;
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        timer.restart();
        dialog->pressC64Key(keyByteOf(dialog->bootedImage(), layout, bank));
        waitForTheOutcome(app, *dialog);
        app.processEvents();
        const double key = milliseconds(timer);
        slowest = std::max(slowest, key);
        std::printf("  key of bank %X: %.1f ms\n", bank, key);
    }
    std::printf("slowest key %.1f ms; goal 200 ms for opening and for each key\n", slowest);
    return opening <= 200 && slowest <= 200 ? 0 : 1;
}
