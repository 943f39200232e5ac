#include "gui/testboot/testbootdialog.h"

#include "check/simulatorroms.h"
#include "core/hextext.h"
#include "core/menuos/menukeys.h"
#include "core/project/settingvalues.h"
#include "core/romfiles/c64romfiles.h"
#include "gui/testboot/c64charset.h"
#include "gui/testboot/c64keys.h"
#include "gui/testboot/c64screenview.h"
#include "gui/userdialogs.h"
#include "sim/cartridge.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// The cartridge choice's items, in the order of the simulator's modes.
constexpr kelpasim::CartridgeMode cartridgeModes[] = { kelpasim::CartridgeMode::Counting,
                                                       kelpasim::CartridgeMode::ValueSelected };

constexpr int bankCodeRole = Qt::UserRole;

// The machine choice's items.
constexpr int standInsItem = 0;
constexpr int romFilesItem = 1;

// Where the choice of the user's ROM folder is remembered between runs.
constexpr char settingsOrganisation[] = "KelpaBuild";
constexpr char settingsApplication[] = "KelpaBuild";
constexpr char romFolderKey[] = "testBoot/c64RomFolder";
constexpr char useRomsKey[] = "testBoot/useC64Roms";

// How every screen of the dialog is drawn.
QString frameNote()
{
    return TestBootDialog::tr("Each screen is one frame as the VIC-II finds memory at its end: what a program "
                              "changes while the raster draws (raster bars, split screens) does not show.");
}

QSettings rememberedChoices()
{
    return QSettings(QLatin1String(settingsOrganisation), QLatin1String(settingsApplication));
}


QString seconds(quint64 cycles)
{
    return QString::number(palSeconds(cycles), 'f', 3);
}

// How often the outcome's C64 time moves while a boot runs: on the user's ROMs a boot with its run
// after the start takes a second or more of the PC's time.
constexpr int bootingTimeMilliseconds = 100;

// A PAL C64 shows 50 frames a second. The live run looks at the PC's clock twice a frame and runs the
// frames that are due; it never runs ahead of the clock. When the PC has fallen behind by more than a
// few frames (the window was busy or asleep), the frames missed are dropped, not run at speed.
constexpr int palFramesPerSecond = 50;
constexpr int liveTickMilliseconds = 10;
constexpr qint64 mostFramesAtOnce = 3;

// The live view's key to a stand-in for the PC key of `event`: its scan code where the platform gives
// one, so that a key's release finds its press whatever Shift did meanwhile.
int liveKeyId(const QKeyEvent *event)
{
    return event->nativeScanCode() != 0 ? int(event->nativeScanCode()) : event->key();
}

} // namespace

TestBootDialog::TestBootDialog(TestBootCartridge cartridge, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), cartridge_(std::move(cartridge)), dialogs_(dialogs), booted_(cartridge_.image),
      contents_{ booted_, cartridge_.variant, expectedPrograms(cartridge_.programs), true }
{
    setObjectName(QStringLiteral("TestBootDialog"));
    setWindowTitle(tr("Test boot"));

    screen_ = new C64ScreenView(this);
    screen_->setObjectName(QStringLiteral("c64Screen"));
    screenCaption_ = new QLabel(this);
    screenCaption_->setObjectName(QStringLiteral("lbScreen"));
    screenCaption_->setWordWrap(true);
    // The screen takes the keyboard: every key goes to the C64, none to a list or button.
    screen_->setFocusPolicy(Qt::StrongFocus);

    cartridgeChoice_ = new QComboBox(this);
    cartridgeChoice_->setObjectName(QStringLiteral("cbCartridge"));
    cartridgeChoice_->addItems({ tr("Kelpa (bank counter)"), tr("Magic Desk (.crt)") });
    cartridgeChoice_->setFocusPolicy(Qt::NoFocus);
    if (const std::optional<TestBootCartridgeMode> mode = cartridge_.choices.cartridge)
        cartridgeChoice_->setCurrentIndex(*mode == TestBootCartridgeMode::MagicDesk ? 1 : 0);

    machineChoice_ = new QComboBox(this);
    machineChoice_->setObjectName(QStringLiteral("cbMachine"));
    machineChoice_->addItems({ tr("KERNAL and BASIC stand-ins"), tr("C64 ROM files…") });
    machineChoice_->setFocusPolicy(Qt::NoFocus);

    romsText_ = new QLabel(this);
    romsText_->setObjectName(QStringLiteral("lbC64Roms"));
    romsText_->setWordWrap(true);
    romsText_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    bankList_ = new QListWidget(this);
    bankList_->setObjectName(QStringLiteral("bankList"));
    bankList_->setFocusPolicy(Qt::NoFocus);

    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("lbOutcome"));
    outcome_->setWordWrap(true);
    outcome_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outcome_->setMinimumWidth(320);

    findingList_ = new QListWidget(this);
    findingList_->setObjectName(QStringLiteral("findingList"));
    findingList_->setFocusPolicy(Qt::NoFocus);
    findingList_->setWordWrap(true);
    findingList_->setIconSize(QSize(16, 16));
    fillFindingList();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The live run's controls, beside Close.
    pauseButton_ = buttons->addButton(tr("Pause"), QDialogButtonBox::ActionRole);
    pauseButton_->setObjectName(QStringLiteral("btnPause"));
    pauseButton_->setCheckable(true);
    // Paused, the button says what a click does next; it keeps the width of the wider text so that the
    // buttons beside it stay where they are.
    pauseButton_->setText(tr("Resume"));
    const int resumeWidth = pauseButton_->sizeHint().width();
    pauseButton_->setText(tr("Pause"));
    pauseButton_->setMinimumWidth(qMax(resumeWidth, pauseButton_->sizeHint().width()));
    stepButton_ = buttons->addButton(tr("Step frame"), QDialogButtonBox::ActionRole);
    stepButton_->setObjectName(QStringLiteral("btnStepFrame"));
    resetButton_ = buttons->addButton(tr("Reset"), QDialogButtonBox::ActionRole);
    resetButton_->setObjectName(QStringLiteral("btnReset"));
    resetButton_->setToolTip(tr("Switches the C64 off and on again with the same cartridge: back to the menu."));
    for (QAbstractButton *button : buttons->buttons())
        button->setFocusPolicy(Qt::NoFocus);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pauseButton_, &QPushButton::toggled, this, &TestBootDialog::pauseLive);
    connect(stepButton_, &QPushButton::clicked, this, &TestBootDialog::stepLive);
    connect(resetButton_, &QPushButton::clicked, this, &TestBootDialog::resetC64);

    liveText_ = new QLabel(this);
    liveText_->setObjectName(QStringLiteral("lbLive"));
    liveText_->setWordWrap(true);
    liveText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    screen_->setToolTip(tr("Keys for the C64:") + u'\n' + c64KeyMapText());

    auto *side = new QVBoxLayout();
    side->addWidget(new QLabel(tr("Cartridge:"), this));
    side->addWidget(cartridgeChoice_);
    side->addWidget(new QLabel(tr("KERNAL and BASIC:"), this));
    side->addWidget(machineChoice_);
    side->addWidget(romsText_);
    side->addWidget(new QLabel(tr("Banks with a key (click to press it):"), this));
    side->addWidget(bankList_, 1);
    side->addWidget(outcome_);
    side->addWidget(liveText_);
    side->addWidget(new QLabel(tr("Findings:"), this));
    side->addWidget(findingList_, 1);
    side->addWidget(buttons);

    auto *screenSide = new QVBoxLayout();
    screenSide->addWidget(screenCaption_);
    screenSide->addWidget(screen_);
    screenSide->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(screenSide);
    layout->addLayout(side, 1);

    bootingTime_.setInterval(bootingTimeMilliseconds);
    connect(&bootingTime_, &QTimer::timeout, this, &TestBootDialog::showBootingTime);
    liveTimer_.setTimerType(Qt::PreciseTimer);
    liveTimer_.setInterval(liveTickMilliseconds);
    connect(&liveTimer_, &QTimer::timeout, this, &TestBootDialog::liveTick);
    // Closed, the dialog answers no key: what still runs is told to stop at once.
    connect(this, &QDialog::finished, this, [this] {
        runner_.stop();
        bootingTime_.stop();
        stopLive();
    });

    fillBankList();
    connect(bankList_, &QListWidget::itemClicked, this, &TestBootDialog::bankClicked);
    connect(cartridgeChoice_, &QComboBox::currentIndexChanged, this, &TestBootDialog::fillFindingList);
    connect(cartridgeChoice_, &QComboBox::currentIndexChanged, this, &TestBootDialog::bootWithoutKey);
    connect(cartridgeChoice_, &QComboBox::currentIndexChanged, this, [this] { emit choicesChanged(choices()); });

    QSettings remembered = rememberedChoices();
    romFolder_ = remembered.value(QLatin1String(romFolderKey)).toString();
    // A folder that cannot be used falls back to the stand-ins, with the reason, itself.
    if (const std::optional<QString> &folder = cartridge_.choices.romFolder) {
        romsChoice_ = *folder;
        if (folder->isEmpty())
            useStandIns({});
        else
            useRomFolder(*folder, FolderFrom::Project);
    } else if (remembered.value(QLatin1String(useRomsKey), false).toBool() && !romFolder_.isEmpty()) {
        romsChoice_ = romFolder_;
        useRomFolder(romFolder_, FolderFrom::LastTestBoot);
    } else {
        useStandIns({});
    }
    connect(machineChoice_, &QComboBox::currentIndexChanged, this, &TestBootDialog::machineChosen);
    screen_->setFocus();
}

void TestBootDialog::machineChosen(int index)
{
    if (index == standInsItem) {
        useStandIns({});
        rememberedChoices().setValue(QLatin1String(useRomsKey), false);
        romsChoice_.clear();
        emit choicesChanged(choices());
        return;
    }
    const QString folder = dialogs_.existingFolder(this, tr("C64 ROM files"), romFolder_);
    if (folder.isEmpty() || !useRomFolder(folder, FolderFrom::ChosenNow)) {
        const QSignalBlocker blocker(machineChoice_);
        machineChoice_->setCurrentIndex(machine_.roms ? romFilesItem : standInsItem);
        return;
    }
    romsChoice_ = QFileInfo(folder).absoluteFilePath();
    emit choicesChanged(choices());
}

TestBootChoices TestBootDialog::choices() const
{
    TestBootChoices chosen;
    chosen.cartridge = cartridgeMode() == kelpasim::CartridgeMode::ValueSelected ? TestBootCartridgeMode::MagicDesk
                                                                                 : TestBootCartridgeMode::Kelpa;
    chosen.romFolder = romsChoice_;
    return chosen;
}

// The user's KERNAL, BASIC and character ROM from `folder`, as the emulators name them. A folder that
// cannot be used leaves the stand-ins and says why: in a box when just chosen, beside the choice when
// it was remembered from an earlier run or kept in the project.
bool TestBootDialog::useRomFolder(const QString &folder, FolderFrom from)
{
    const C64RomSet set = findC64Roms(folder);
    if (!set.usable()) {
        if (from == FolderFrom::ChosenNow)
            dialogs_.reportError(this, tr("C64 ROM files"), tr("The C64's ROM files in this folder cannot be used."),
                                 set.errors.join(u'\n'));
        else if (from == FolderFrom::Project)
            useStandIns(tr("The ROM files of the project cannot be used: %1").arg(set.errors.join(u' ')));
        else
            useStandIns(tr("The ROM files of the last test boot cannot be used: %1").arg(set.errors.join(u' ')));
        return false;
    }
    romFolder_ = folder;
    auto roms = std::make_shared<kelpasim::C64Roms>(*simulatorRoms(set));
    // Without the user's character ROM the VIC-II draws text from the window's C64 font.
    if (roms->characters.empty())
        roms->characters = C64Charset::fromWindowFont().characterRom();
    machine_.roms = std::move(roms);
    machine_.live = true;
    romsText_->setText((c64RomDescriptions(set) + set.notes
                        + QStringList{ tr("The VIC-II's bad lines hold the CPU up as on the C64; sprites' own "
                                          "fetches are not modelled."),
                                       frameNote() })
                           .join(u'\n'));
    {
        const QSignalBlocker blocker(machineChoice_);
        machineChoice_->setCurrentIndex(romFilesItem);
    }
    QSettings remembered = rememberedChoices();
    remembered.setValue(QLatin1String(romFolderKey), folder);
    remembered.setValue(QLatin1String(useRomsKey), true);
    bootWithoutKey();
    return true;
}

void TestBootDialog::useStandIns(const QString &why)
{
    machine_ = C64RomRun{};
    machine_.live = true;
    machine_.characterRom = C64Charset::fromWindowFont().characterRom();
    {
        const QSignalBlocker blocker(machineChoice_);
        machineChoice_->setCurrentIndex(standInsItem);
    }
    romsText_->setText((why.isEmpty() ? tr("The simulator's stand-ins for the KERNAL and BASIC routines that a boot "
                                           "calls: after the start they run BASIC's END, REM, GOTO and SYS, and "
                                           "machine code.")
                                      : why)
                       + u'\n' + frameNote());
    bootWithoutKey();
}

kelpasim::CartridgeMode TestBootDialog::cartridgeMode() const
{
    return cartridgeModes[qBound(0, cartridgeChoice_->currentIndex(), 1)];
}

QString TestBootDialog::programName(int index) const
{
    return ::programName(cartridge_.programs[index]);
}

QString TestBootDialog::hiddenText(const HiddenBytes &hidden, int program) const
{
    return hiddenBytesText(hidden.first, hidden.last, programName(program), hidden.bank);
}

void TestBootDialog::fillBankList()
{
    const OsImageLayout &layout = osImageLayout(cartridge_.variant);
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        const int code = keyByteOf(booted_, layout, bank);
        // A key byte 0x00 never matches: GETIN's 0 means that no key was pressed.
        if (code == 0)
            continue;
        const std::optional<ProgramInBank> program = programInBank(contents_.programs, layout, bank);
        const QString what = !program ? tr("no program")
            : program->startsThere  ? programName(program->index)
                                    : tr("inside %1").arg(programName(program->index));
        auto *item = new QListWidgetItem(tr("Bank %1, key %2: %3").arg(bankDigit(bank), keyCodeTitle(code), what));
        item->setData(bankCodeRole, code);
        bankList_->addItem(item);
    }
}

// The findings of the cartridge chosen: the Kelpa's counter and a Magic Desk differ in what shows at
// $8000 after the start.
void TestBootDialog::fillFindingList()
{
    const Findings &findings = cartridgeMode() == kelpasim::CartridgeMode::Counting ? cartridge_.findings
                                                                                   : cartridge_.crtFindings;
    findingList_->clear();
    for (const Finding &finding : findings) {
        const QStyle::StandardPixmap icon = finding.isProblem() ? QStyle::SP_MessageBoxWarning
                                                                : QStyle::SP_MessageBoxInformation;
        findingList_->addItem(new QListWidgetItem(style()->standardIcon(icon), finding.sentence));
    }
    if (findings.isEmpty())
        findingList_->addItem(tr("Nothing found."));
}

// The boot to the menu screen, again after each choice of ROMs or cartridge: a key pressed before on
// the other machine is answered no more.
void TestBootDialog::bootWithoutKey()
{
    stopLive();
    keyAfterMenu_.reset();
    menuBooting_ = true;
    showBooting();
    runner_.start(bootFor(std::nullopt), [this](const KeyStart &start) {
        menuBooting_ = false;
        showMenu(start);
        if (keyAfterMenu_) {
            bootWithKey(*std::exchange(keyAfterMenu_, std::nullopt));
            return;
        }
        finishBoot();
    });
}

// A key is a boot from reset: the latest key wins. The outcome shows one key's answer at a time, and
// an answer to a key pressed before is of no use once another is pressed (on the user's ROMs each
// would add seconds of waiting).
void TestBootDialog::bootWithKey(int code)
{
    stopLive();
    showBooting();
    runner_.start(bootFor(code), [this](const KeyStart &start) {
        showStart(start);
        finishBoot();
    });
}

// The cartridge as the dialog now boots it, with the key `code` (none: to the menu), for a thread of its
// own: it holds copies of all it reads, whatever the dialog chooses meanwhile.
BootRunner::Boot TestBootDialog::bootFor(std::optional<int> code) const
{
    return [image = booted_, variant = cartridge_.variant, mode = cartridgeMode(), code, seed = cartridge_.seed,
            machine = machine_](kelpasim::BootWatch *watch) {
        return startWithKey(image, variant, mode, code, seed, machine, watch);
    };
}

void TestBootDialog::showBooting()
{
    outcome_->setText(tr("Booting…"));
    bootingTime_.start();
}

void TestBootDialog::showBootingTime()
{
    if (runner_.waiting())
        outcome_->setText(tr("Booting… %1 s of C64 time").arg(qint64(palSeconds(runner_.cyclesRun()))));
}

void TestBootDialog::finishBoot()
{
    bootingTime_.stop();
    emit bootFinished();
}

void TestBootDialog::showMenu(const KeyStart &start)
{
    const MenuResult menu = menuResult(start, contents_.layout());
    switch (menu.outcome) {
    case MenuOutcome::NoMenu: {
        // Lumo shows no menu: the screen is what the C64 shows of its program.
        const KeyResult result = keyResult(start, contents_);
        if (!showProgramScreen(result, start.boot.afterStart.frame))
            showScreen(menu.finalScreen, start.boot.finalFrame, tr("The screen at the program's start"));
        startText_ = (startLines(result) + runLines(result)).join(u'\n');
        outcome_->setText(startText_);
        startLive(start);
        break;
    }
    case MenuOutcome::Shown:
        showScreen(*menu.menuScreen, start.boot.menuFrame, tr("The menu screen"));
        outcome_->setText(tr("The menu waits for a key: press one, or click a bank."));
        break;
    case MenuOutcome::NotShown:
        showScreen(menu.finalScreen, start.boot.finalFrame, tr("The screen when the boot ended"));
        outcome_->setText(tr("The menu does not come up: %1").arg(menu.ending.message));
        break;
    }
}

void TestBootDialog::pressC64Key(int code)
{
    if (!contents_.layout().hasMenu()) {
        // Its start without a key, still on its way, is all there is to show.
        if (!menuBooting_)
            outcome_->setText(tr("Lumo has no menu and takes no key.") + u'\n' + startText_);
        return;
    }
    // The key goes to the menu once it is there; a later key takes its place.
    if (menuBooting_) {
        keyAfterMenu_ = code;
        return;
    }
    bootWithKey(code);
}

void TestBootDialog::bankClicked(QListWidgetItem *item)
{
    pressC64Key(item->data(bankCodeRole).toInt());
}

void TestBootDialog::showStart(const KeyStart &start)
{
    const KeyResult result = keyResult(start, contents_);
    showProgramScreen(result, start.boot.afterStart.frame);
    outcome_->setText((startLines(result) + runLines(result)).join(u'\n'));
    startLive(start);
}

// The screen the C64 shows, with the machine and the cartridge mode that showed it.
void TestBootDialog::showScreen(const kelpasim::ScreenState &screen, const kelpasim::VicFrame &frame, const QString &what)
{
    screen_->showFrame(screen, frame);
    const QString machine = machine_.roms ? tr("the C64's own KERNAL and BASIC") : tr("the KERNAL and BASIC stand-ins");
    const QString mode = cartridgeMode() == kelpasim::CartridgeMode::Counting ? tr("Kelpa counter mode")
                                                                              : tr("Magic Desk value mode");
    screenCaption_->setText(tr("%1 (%2, %3):").arg(what, machine, mode));
}

// The program's screen at the end of its run, where it ran after its start; false where it did not (the
// stand-ins, at a statement they do not run), and the screen is left as it was.
bool TestBootDialog::showProgramScreen(const KeyResult &start, const kelpasim::VicFrame &frame)
{
    if (!start.started() || start.run.outcome == RunOutcome::NotRun)
        return false;
    showScreen(start.run.screen, frame, tr("The screen %1 s after the start").arg(seconds(start.run.cycles)));
    return true;
}

// What the program did in the time after its start.
QStringList TestBootDialog::runLines(const KeyResult &start) const
{
    const RunAfterStart &run = start.run;
    const QString time = seconds(run.cycles);
    const QString verdict = run.weight == VerdictWeight::Note      ? tr("Note (the bank holds fill bytes only): ")
                          : run.weight == VerdictWeight::Failure ? tr("FAILED: ")
                                                                 : QString();
    switch (run.outcome) {
    case RunOutcome::StillRunning:
        return { tr("%1 s after its start the program still runs, at $%2 in %3%4.")
                     .arg(time, hexDigits(run.address, 4), run.area,
                          run.waitingForKey ? tr(", waiting for a key") : QString()) };
    case RunOutcome::Ended:
        return { verdict + tr("The program ended at READY %1 s after its start, as after RUN.").arg(time) };
    case RunOutcome::BasicError:
        return { verdict + tr("the program stopped with a BASIC error %1 s after its start: %2").arg(time, run.message) };
    case RunOutcome::Crashed:
        return { verdict + tr("the program crashed %1 s after its start: %2 in %3").arg(time, run.message, run.area) };
    case RunOutcome::RelinkFailed:
        return { verdict + tr("BASIC's relink breaks the program: %1").arg(run.message) };
    case RunOutcome::NotRun:
        break;
    }
    return {};
}

QStringList TestBootDialog::startLines(const KeyResult &start) const
{
    const QString key = start.code ? tr("Key %1").arg(keyCodeTitle(*start.code)) : tr("Without a key");
    switch (start.outcome) {
    case KeyOutcome::NoBankHasKey:
    case KeyOutcome::KeyIgnored:
        return { tr("%1: the menu ignored it (no bank has this key) and waits for another.").arg(key) };
    case KeyOutcome::NothingStarted:
        return { tr("%1: no program started: %2").arg(key, start.ending.message) };
    case KeyOutcome::NoBankAtBasicStart:
    case KeyOutcome::OtherBankStarted:
    case KeyOutcome::BankStarted:
        break;
    }

    QStringList lines;
    if (start.chosenBank)
        lines << tr("%1 chose bank %2.").arg(key, bankDigit(*start.chosenBank));
    if (start.outcome == KeyOutcome::NoBankAtBasicStart) {
        lines << tr("FAILED: no bank's bytes lie at $0801.");
        return lines;
    }
    const int bank = *start.startedBank;
    if (start.outcome == KeyOutcome::OtherBankStarted)
        lines << tr("FAILED: bank %1's bytes lie at $0801.").arg(bankDigit(bank));
    if (!start.program) {
        lines << tr("Bank %1 holds no program, only fill.").arg(bankDigit(bank));
    } else {
        const ExpectedProgram &program = contents_.programs[start.program->index];
        if (start.program->startsThere) {
            lines << tr("Bank %1 starts %2.").arg(bankDigit(bank), programName(start.program->index));
            const Landing &landing = *start.landing;
            if (landing.move && !landing.move->reached)
                lines << tr("FAILED: its move start never jumped to the start address %1.")
                             .arg(hexAddress(landing.move->startAddress));
            else if (landing.move && !landing.move->startReached())
                lines << tr("FAILED: its move start jumped to %1, not to the start address %2.")
                             .arg(hexAddress(*landing.move->reached), hexAddress(landing.move->startAddress));
            else if (landing.difference)
                lines << tr("FAILED: its bytes do not lie at %1 as laid out.").arg(hexAddress(landing.loadAddress));
            else if (landing.hidden)
                lines << tr("FAILED: %1.").arg(hiddenText(*landing.hidden, start.program->index));
            else if (landing.move)
                lines << tr("Its move start put its %1 bytes at %2 and started it at %3.")
                             .arg(landing.length).arg(hexAddress(landing.loadAddress), hexAddress(landing.move->startAddress));
            else
                lines << tr("Its %1 bytes lie at $0801 as laid out.").arg(program.data.size());
            if (start.basicStart) {
                const BasicStartResult &basicStart = *start.basicStart;
                if (basicStart.weight == VerdictWeight::Pass && basicMemoryShort(basicStart))
                    lines << tr("Its BASIC start ran it; %1.").arg(basicMemoryNoteText());
                else if (basicStart.weight == VerdictWeight::Pass)
                    lines << tr("Its BASIC start ran it as after LOAD and RUN.");
                else if (basicStart.outcome == BasicStartOutcome::TextHidden)
                    lines << tr("FAILED: %1.").arg(hiddenText(*basicStart.hidden, start.program->index));
                else if (basicStart.outcome == BasicStartOutcome::RelinkFailed)
                    lines << tr("FAILED: BASIC's relink, which its BASIC start calls as LOAD does, breaks it: %1")
                                 .arg(relinkFailureText(basicStart));
                else
                    lines << tr("FAILED: its BASIC start did not hand the program to BASIC.");
            }
        } else {
            lines << tr("Bank %1 lies inside %2, which starts in bank %3: the C64 starts the middle of it.")
                         .arg(bankDigit(bank), programName(start.program->index), bankDigit(program.bank));
        }
    }
    lines << (start.code ? tr("From the key to the start: %1 s on a PAL C64 (%2 cycles).")
                         : tr("From switching on to the start: %1 s on a PAL C64 (%2 cycles)."))
                 .arg(seconds(start.keyToStartCycles))
                 .arg(start.keyToStartCycles);
    return lines;
}

void TestBootDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the dialog; every other key that the C64 has goes to it, Return included: to the
    // program running live, else to the menu as a boot with that key.
    if (event->key() != Qt::Key_Escape) {
        if (sendLiveKey(event, true))
            return;
        if (const std::optional<int> code = c64KeyCode(event->key(), event->modifiers())) {
            pressC64Key(*code);
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TestBootDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (!sendLiveKey(event, false))
        QDialog::keyReleaseEvent(event);
}

// A key of the PC keyboard, pressed or released, to the C64 running live. The PC's own repeat of a key
// held is left out: the KERNAL repeats the keys it repeats itself.
bool TestBootDialog::sendLiveKey(QKeyEvent *event, bool pressed)
{
    if (!live_ || live_->stopped())
        return false;
    event->accept();
    if (event->isAutoRepeat())
        return true;
    const std::optional<LiveC64Key> key = c64LiveKey(event->key(), event->modifiers());
    if (!key)
        return true;
    if (key->restore) {
        if (pressed)
            live_->pressRestore();
        return true;
    }
    const int id = liveKeyId(event);
    if (pressed) {
        live_->press(id, key->key);
        liveKeysDown_ << id;
    } else {
        live_->release(id);
        liveKeysDown_.removeAll(id);
    }
    return true;
}

// The dialog no longer has the keyboard: a key held now is let go where this window never hears of it.
void TestBootDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        releaseLiveKeys();
    QDialog::changeEvent(event);
}

void TestBootDialog::releaseLiveKeys()
{
    if (live_) {
        for (const int id : std::as_const(liveKeysDown_))
            live_->release(id);
    }
    liveKeysDown_.clear();
}

quint64 TestBootDialog::liveFrames() const
{
    return live_ ? live_->frames() : 0;
}

// The started program's C64 goes on from the end of the boot's run, unless it stopped there.
void TestBootDialog::startLive(const KeyStart &start)
{
    stopLive();
    if (!start.live)
        return;
    live_ = start.live;
    liveStartCycle_ = start.boot.startCycles;
    if (!live_->stopped()) {
        liveClock_.start();
        livePaced_ = 0;
        pauseButton_->setChecked(false);
        liveTimer_.start();
    }
    showLive();
}

void TestBootDialog::stopLive()
{
    liveTimer_.stop();
    releaseLiveKeys();
    live_.reset();
    {
        const QSignalBlocker blocker(pauseButton_);
        pauseButton_->setChecked(false);
    }
    showLive();
}

void TestBootDialog::liveTick()
{
    if (!live_ || live_->stopped() || pauseButton_->isChecked())
        return;
    const qint64 due = liveClock_.elapsed() * palFramesPerSecond / 1000 - livePaced_;
    if (due <= 0)
        return;
    livePaced_ += due;
    runLiveFrames(qMin(due, mostFramesAtOnce));
}

// Runs `frames` frames and draws the last: the frames between are shown no more than the PC could.
void TestBootDialog::runLiveFrames(qint64 frames)
{
    for (qint64 n = 0; n < frames && !live_->stopped(); ++n)
        live_->runFrame();
    if (live_->stopped())
        liveTimer_.stop();
    showScreen(live_->screen(), live_->frame(),
               tr("The screen %1 s after the start").arg(seconds(live_->cycles() - liveStartCycle_)));
    showLive();
}

// What the live run does, and with the stand-ins how far they go.
void TestBootDialog::showLive()
{
    const bool running = live_ && !live_->stopped();
    pauseButton_->setEnabled(running);
    pauseButton_->setText(pauseButton_->isChecked() ? tr("Resume") : tr("Pause"));
    stepButton_->setEnabled(running && pauseButton_->isChecked());
    if (!live_) {
        liveText_->setText(tr("After a program's start the C64 runs on here, live."));
        return;
    }
    QStringList lines;
    if (const std::optional<kelpasim::LiveStop> &stop = live_->stopped()) {
        const QString where = QStringLiteral("$") + hexDigits(stop->address, 4);
        // The end at READY. comes without a message of its own.
        const QString why = stop->message.empty() && stop->outcome == kelpasim::AfterStart::Ended
            ? tr("the program ended at READY.")
            : QString::fromStdString(stop->message);
        lines << (machine_.roms ? tr("The C64 stopped at %1: %2").arg(where, why)
                                : tr("The stand-ins stopped following the program at %1: %2").arg(where, why));
    } else {
        lines << (pauseButton_->isChecked() ? tr("Paused at frame %1.") : tr("Running live, frame %1 at 50 frames a second."))
                     .arg(live_->frames());
    }
    if (!machine_.roms)
        lines << tr("With the stand-ins, what runs after the start is limited to what they model.");
    if (const std::optional<std::string> why = live_->keysUnavailable())
        lines << tr("Keys cannot be typed: %1").arg(QString::fromStdString(*why));
    liveText_->setText(lines.join(u'\n'));
}

void TestBootDialog::pauseLive(bool paused)
{
    if (!live_ || live_->stopped())
        return;
    if (paused) {
        liveTimer_.stop();
    } else {
        // Paused, the C64's time stood still: it goes on from where it was, not from the PC's clock.
        liveClock_.restart();
        livePaced_ = 0;
        liveTimer_.start();
    }
    showLive();
}

void TestBootDialog::stepLive()
{
    if (live_ && !live_->stopped() && pauseButton_->isChecked())
        runLiveFrames(1);
}

void TestBootDialog::resetC64()
{
    bootWithoutKey();
}
