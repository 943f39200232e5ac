#pragma once

#include "core/cartridge/bankafterstart.h"
#include "core/cartridge/basiclines.h"
#include "core/cartridge/programentry.h"
#include "core/menuos/menukeys.h"
#include "core/menuos/osimagelayout.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the C64 will do with a cartridge, said before anything is written: keys that start the middle of
// a program or nothing at all, programs that no key starts or that will not run, and menu text that the
// C64 shows otherwise than the editor. The window's Generate ROM, its menu image files and the command
// line all ask this one place, so they never disagree.

enum class FindingKind {
    KeyStartsMiddleOfProgram,   // the key's bank holds the rest of a program that starts in an earlier bank
    KeysOnEmptyBanks,           // one finding for every key that starts a bank without program bytes
    ProgramCannotStart,         // its first bank's key is 0x00 or no key press gives it, or an equal key of a
                                // bank compared first wins
    EqualKeyOnEmptyBank,        // two banks share a key, and the losing bank starts no program
    ProgramWillNotRun,          // not BASIC, or BASIC kept without its BASIC start
    LineBreaksRelink,           // a line of a BASIC program stored with the BASIC start that BASIC's relink
                                // cannot link: empty, or 256 bytes or more
    ProgramHiddenByBank,        // bytes from $8000 on, where a bank still shows after the start
    BasicTextHiddenByBank,      // BASIC text longer than 30,719 bytes, where a bank still shows after the start
    TextEndsAtQuote,            // BASIC's string output ($AB1E) ends at a double quote
    TextEndsAtZero,             // a 0x00 (typed, or a character above U+00FF) ends the printed text
    TextHasLowerCase,           // a-z are graphics characters on the C64's upper-case screen
    TextShowsOtherwise,         // \ ^ _ ` { | } ~ and Latin-1 letters are other characters in PETSCII
    TextCut,                    // longer than the text area
    TextLineWraps,              // a line longer than the 40 columns of the screen
    TextScrolls,                // the printed text runs past the 25th row and the screen scrolls
    TextEmpty,                  // no menu text: the menu's screen shows nothing to choose by
};

enum class FindingWeight {
    Problem,   // the C64 will do something that the user did not mean
    Note,      // harmless, worth knowing
};

struct Finding {
    FindingKind kind;
    FindingWeight weight;
    QList<int> banks;      // the banks it concerns, in bank order
    QList<int> programs;   // positions in the program list (0-based) that it concerns
    QString sentence;      // in the user's words, translated in the context "CartridgeFindings"

    bool isProblem() const { return weight == FindingWeight::Problem; }
};

using Findings = QList<Finding>;

// The translation context of the sentences: CartridgeFindings::tr("...") is how lupdate finds them.
struct CartridgeFindings {
    Q_DECLARE_TR_FUNCTIONS(CartridgeFindings)
};

// Every finding for a cartridge of `variant` holding `programs` (in cartridge order; they are placed by
// the bank layout here, whatever their offsets say), with `keys` the current index of each bank's key
// list (the PETSCII code; -1, no item, stores 0xFF) and `text` the menu text as the editor holds it.
// Problems come first, then notes; within each, key and program findings before text findings.
// Programs are named by their file name, as in "tetris.prg". `target` is the cartridge the image is
// meant for: the Kelpa's EPROM, as Generate ROM and `build` write it, unless told otherwise.
Findings cartridgeFindings(OsVariant variant, const ProgramList &programs, const BankKeys &keys, const QString &text,
                           CartridgeTarget target = CartridgeTarget::KelpaImage);

// The findings about programs laid out in `placed` that reach $8000, where a bank still shows after their
// start in `target`: the program reads the bank in place of its bytes there, and BASIC its text.
Findings bankWindowFindings(OsVariant variant, CartridgeTarget target, const ProgramList &placed);

// What the CPU reads in place of a program's bytes: "bytes $8000-$8C3F of big.prg are hidden: the
// cartridge's bank 5 shows there after the start".
QString hiddenBytesText(int first, int last, const QString &programName, int bank);

// BASIC's memory where a BASIC start found a bank at $8000 and put BASIC's top of memory there.
QString basicMemoryNoteText();

// The findings about the menu text alone: what a menu image file needs, without programs.
Findings menuTextFindings(OsVariant variant, const QString &text);

// What BASIC's relink makes of a line it cannot link, naming the line by its number: "line 120 is 300
// bytes long: BASIC's relink after LOAD hangs on lines of 256 bytes or more".
QString relinkProblemText(const RelinkProblem &problem);

bool hasProblems(const Findings &findings);

// Problems before notes, each group in its own order.
Findings problemsFirst(Findings findings);

// One line per finding, problems first, for a message box's informative text.
QString findingLines(const Findings &findings);

// The key that starts the program at position `program` in the laid-out list, if any: its first bank's
// key, when a key press gives that code and no bank compared before it has the same key.
std::optional<int> startKeyOf(OsVariant variant, const ProgramList &programs, const BankKeys &keys, int program);
