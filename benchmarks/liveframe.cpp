// How long the live view takes for one frame of the heaviest picture: a full multicolour bitmap with
// all eight sprites on, expanded, moving (benchmarks/programs/liveframe.s), emulated for one PAL frame
// and drawn as the dialog draws it (the VIC-II's frame, then the image the screen shows). On the
// stand-ins and on the project's test KERNAL and BASIC. A PAL frame lasts 20 ms; the target is 5 ms.
// A measurement, not a test: it prints the times and checks nothing.

#include "gui/testboot/c64charset.h"
#include "gui/testboot/c64screenimage.h"
#include "sim/liverun.h"
#include "testcartridge.h"
#include "testroms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int warmUpFrames = 10;
constexpr int measuredFrames = 500;

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

void measure(const char *machine, const std::vector<uint8_t> &program, bool realRoms)
{
    TestCartridge cartridge;
    cartridge.kernalSetup().pokeBytes(0x0801, program).bytes({0x58}).startBasic();
    kelpasim::BootOptions options;
    options.seed = 1;
    options.runCycles = kelpasim::LiveRun::frameCycles;
    if (realRoms)
        options.roms = testRoms();
    else
        options.characterRom = C64Charset::fromWindowFont().characterRom();
    kelpasim::LiveBoot boot = kelpasim::bootLive(cartridge.image, options);
    if (!boot.live || boot.live->stopped()) {
        std::printf("%s: the program does not run live (%s)\n", machine, boot.result.message.c_str());
        return;
    }
    for (int n = 0; n < warmUpFrames; ++n)
        boot.live->runFrame();
    qint64 emulated = 0, drawn = 0, worst = 0;
    QElapsedTimer timer;
    for (int n = 0; n < measuredFrames; ++n) {
        timer.start();
        boot.live->runFrame();
        const qint64 ran = timer.nsecsElapsed();
        const QImage image = c64FrameImage(boot.live->frame());
        const qint64 total = timer.nsecsElapsed();
        emulated += ran;
        drawn += total - ran;
        worst = std::max(worst, total);
        if (image.isNull())
            return;
    }
    std::printf("%-10s one frame emulated and drawn: average %.3f ms (emulated %.3f, drawn %.3f), worst %.3f ms\n",
                machine, milliseconds((emulated + drawn) / measuredFrames), milliseconds(emulated / measuredFrames),
                milliseconds(drawn / measuredFrames), milliseconds(worst));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // the window font's character ROM is drawn with Qt's font engine
    QFile file(QStringLiteral(KELPA_BENCHMARK_PROGRAM));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", KELPA_BENCHMARK_PROGRAM);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const std::vector<uint8_t> program(bytes.cbegin(), bytes.cend());
    std::printf("%d frames of a multicolour bitmap with eight expanded sprites moving:\n", measuredFrames);
    measure("stand-ins", program, false);
    measure("test ROMs", program, true);
    return 0;
}
