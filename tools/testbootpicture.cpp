// Draws docs/testboot.png and docs/testbootlive.png: the test boot of a three-program Vardo 2.8 cartridge
// after the key of bank 1, whose arcade game (testbootscene.s) draws its title screen in a multicolour
// bitmap with eight sprites, as the real dialog shows it on Qt's offscreen platform: at the end of the run
// after the start, and live two seconds later, paused, when its sprites have moved.
// Run: cmake --build build --target kelpa_testbootpicture
//      && ./build/tools/kelpa_testbootpicture docs/testboot.png docs/testbootlive.png

#include "basictext.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "gui/mainwindow.h"
#include "gui/testboot/testbootdialog.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

// A BASIC program of about `length` bytes as LOAD puts it at $0801: a PRINT of its name, then REM lines.
QByteArray basicProgram(const QByteArray &name, qsizetype length)
{
    QList<QByteArray> lines = { basictoken::Print + ('"' + name + '"') };
    for (qsizetype size = 0; size + 80 < length; size += 76)
        lines << basictoken::Rem + QByteArray(70, 'X');
    return basicText(lines);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelpa_testbootpicture OUT.png LIVE.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The Test boot dialog remembers the user's C64 ROM files; this picture is of the simulator's own
    // stand-ins, so it reads the settings of an empty folder, whatever the user chose.
    const QTemporaryDir noRememberedChoices;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, noRememberedChoices.path());
    MainWindow window;
    window.findChild<QPlainTextEdit *>(QStringLiteral("menuEditor"))
        ->setPlainText(QStringLiteral("\n        KELPA CARTRIDGE\n\n 1  ADVENTURE\n 2  ARCADE\n 3  MUSIC DEMO\n\n"
                                      " PRESS A KEY"));
    window.findChild<QComboBox *>(QStringLiteral("cbborderColor"))->setCurrentIndex(14);  // light blue
    window.findChild<QComboBox *>(QStringLiteral("cbScreenColor"))->setCurrentIndex(6);   // blue
    window.findChild<QComboBox *>(QStringLiteral("cbTextColor"))->setCurrentIndex(14);

    ProgramList programs;
    const QList<int> lengths = { 6000, 12000, 3000 };
    const QList<QByteArray> names = { "ADVENTURE", "ARCADE", "MUSIC DEMO" };
    const QStringList files = { "ADVENTURE.PRG", "ARCADE.PRG", "MUSICDEMO.PRG" };
    for (int n = 0; n < lengths.size(); ++n)
        programs << ProgramEntry{ *withBasicStart(basicProgram(names[n], lengths[n])), 0, files[n], true };
    // The arcade game: machine code behind "10 SYS", a title screen with sprites that move each frame.
    QFile arcade(QStringLiteral(KELPA_PICTURE_PROGRAM));
    if (!arcade.open(QIODevice::ReadOnly))
        return 1;
    programs[1] = ProgramEntry{ arcade.readAll(), 0, files[1], false };
    layoutPrograms(programs, window.osImageSize());
    window.setProgramList(programs);
    window.refreshProgramView();

    window.findChild<QPushButton *>(QStringLiteral("btnTestBoot"))->click();
    auto *dialog = window.findChild<TestBootDialog *>();
    dialog->show();
    constexpr int waitMilliseconds = 60000;
    if (!QTest::qWaitFor([dialog] { return !dialog->booting(); }, waitMilliseconds))
        return 1;
    QTest::keyClick(dialog, Qt::Key_2);
    if (!QTest::qWaitFor([dialog] { return !dialog->booting() && dialog->liveFrames() > 0; }, waitMilliseconds))
        return 1;
    if (!dialog->grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    constexpr quint64 liveFrames = 100;   // two seconds of the live view
    if (!QTest::qWaitFor([dialog] { return dialog->liveFrames() >= liveFrames; }, waitMilliseconds))
        return 1;
    dialog->findChild<QPushButton *>(QStringLiteral("btnPause"))->click();
    return dialog->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
