#pragma once

#include "check/cartridgecontents.h"
#include "check/keyresult.h"
#include "check/keystart.h"
#include "core/cartridge/cartridgefindings.h"
#include "core/cartridge/programentry.h"
#include "core/menuos/osimagelayout.h"
#include "core/project/projectfile.h"
#include "gui/testboot/bootrunner.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>

class C64ScreenView;
class QPushButton;
class UserDialogs;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// What the test boot runs: the cartridge image that "Generate ROM" writes (before an even/odd split)
// and what the window knows about it.
struct TestBootCartridge {
    QByteArray image;
    OsVariant variant = OsVariant::Vardo28;
    ProgramList programs;      // with their offsets in the image
    Findings findings;         // what the C64 will do with the cartridge, as Generate ROM tells it
    Findings crtFindings;      // the same for the cartridge as a Magic Desk .crt, as `crt` tells it
    quint32 seed = 0;          // for what the C64 leaves to chance; 0: a fresh one for each boot
    // The project's choice of cartridge mode and ROMs (the folder absolute); each one left out starts as
    // the dialog was last left.
    TestBootChoices choices;
};

// The cartridge booted on the simulated C64: the screen as the menu shows it, and for a key (typed on
// the PC keyboard or clicked in the list of banks) which bank and program start, whether the program's
// bytes lie at $0801 as laid out, how long the start takes on a PAL C64, and after a key the program's
// screen 3 s after its start, with what it did (the stand-ins follow it as far as they run its BASIC).
// With the user's own C64 ROM files (the choice "C64 ROM files…", remembered) the real KERNAL and BASIC
// boot it and the screen is drawn with the character ROM's glyphs. Above the screen it says which
// machine and cartridge mode showed it. The boots run off the window's thread: meanwhile the outcome says that the C64
// is booting, the latest key pressed is the one answered, and a new choice of ROMs or cartridge starts
// the boot to the menu again.
// After a start the C64 runs on live at a PAL C64's 50 frames a second, each frame drawn as the VIC-II
// shows memory at its end, with the PC's keys on the C64's keyboard; Pause, Step frame and Reset (a new
// power-on, back to the menu) beside it. With the stand-ins it runs as far as they follow the program.
class TestBootDialog : public QDialog
{
    Q_OBJECT

public:
    // `dialogs` asks for the ROM folder and tells why one cannot be used.
    TestBootDialog(TestBootCartridge cartridge, UserDialogs &dialogs, QWidget *parent = nullptr);

    // Boots the cartridge again with the key of this PETSCII code pressed; bootFinished() follows when
    // the outcome is there. Lumo has no menu and boots nothing for a key.
    void pressC64Key(int code);

    // The image the simulator boots: the whole of what Generate ROM writes, every copy of a repeated image
    // (the Kelpa's bank counter reaches them all), which the core writes alike.
    const QByteArray &bootedImage() const { return booted_; }

    // A boot still runs, or one told to stop has yet to end.
    bool booting() const { return runner_.busy(); }

    // The C64 runs live after a program's start (paused or not), and the frames it has run since.
    bool live() const { return bool(live_); }
    quint64 liveFrames() const;

    // The cartridge mode and ROMs chosen: a ROM folder that could not be used stays the choice until
    // the user makes another.
    TestBootChoices choices() const;

signals:
    // The user chose another cartridge mode or KERNAL and BASIC.
    void choicesChanged(const TestBootChoices &choices);

    // The outcome and the screen are those of the last key or choice: no boot's answer is to come.
    void bootFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void bootWithoutKey();
    void bootWithKey(int code);
    BootRunner::Boot bootFor(std::optional<int> code) const;
    void showMenu(const KeyStart &withoutKey);
    void showBooting();
    void showBootingTime();
    void finishBoot();
    void machineChosen(int index);
    enum class FolderFrom { ChosenNow, LastTestBoot, Project };
    bool useRomFolder(const QString &folder, FolderFrom from);
    void useStandIns(const QString &why);
    QStringList runLines(const KeyResult &start) const;
    void bankClicked(QListWidgetItem *item);
    void fillBankList();
    void fillFindingList();
    void showStart(const KeyStart &start);
    void showScreen(const kelpasim::ScreenState &screen, const kelpasim::VicFrame &frame, const QString &what);
    bool showProgramScreen(const KeyResult &start, const kelpasim::VicFrame &frame);
    void startLive(const KeyStart &start);
    void stopLive();
    void liveTick();
    void runLiveFrames(qint64 frames);
    void showLive();
    void pauseLive(bool paused);
    void stepLive();
    void resetC64();
    bool sendLiveKey(QKeyEvent *event, bool pressed);
    void releaseLiveKeys();
    QStringList startLines(const KeyResult &start) const;
    QString programName(int index) const;
    QString hiddenText(const HiddenBytes &hidden, int program) const;
    kelpasim::CartridgeMode cartridgeMode() const;

    TestBootCartridge cartridge_;
    UserDialogs &dialogs_;
    C64RomRun machine_;          // no ROMs: the simulator's stand-ins
    QString romFolder_;
    QString romsChoice_;         // the folder chosen, empty for the stand-ins
    QByteArray booted_;
    CartridgeContents contents_; // what the boot's verdicts compare with: the booted image and every program
    QString startText_;   // Lumo: its start without a key
    C64ScreenView *screen_ = nullptr;
    QLabel *screenCaption_ = nullptr;  // what the screen shows, on which machine and in which mode
    QComboBox *cartridgeChoice_ = nullptr;
    QComboBox *machineChoice_ = nullptr;
    QLabel *romsText_ = nullptr;
    QListWidget *bankList_ = nullptr;
    QLabel *outcome_ = nullptr;
    QListWidget *findingList_ = nullptr;
    bool menuBooting_ = false;        // the boot without a key is on its way
    std::optional<int> keyAfterMenu_; // pressed meanwhile: booted once the menu is there
    QTimer bootingTime_;              // moves the C64 time in the outcome while a boot runs
    QPushButton *pauseButton_ = nullptr;
    QPushButton *stepButton_ = nullptr;
    QPushButton *resetButton_ = nullptr;
    QLabel *liveText_ = nullptr;      // how the live run goes, and where it stopped
    std::shared_ptr<kelpasim::LiveRun> live_; // the started program's C64, run in slices on this thread
    quint64 liveStartCycle_ = 0;      // the program's start, in the live machine's cycles from reset
    QTimer liveTimer_;                // paces the live run on the PC's clock
    QElapsedTimer liveClock_;         // since the live run was last set going
    qint64 livePaced_ = 0;            // frames due by the clock and run (or dropped) since then
    QList<int> liveKeysDown_;         // the PC keys held on the C64's keyboard, by liveKeyId
    BootRunner runner_;               // destroyed first: no boot's thread outlives the rest of the dialog
};
