/*
 * Turns the files and options of a command into a list of programs placed in the cartridge's
 * banks, and prints that list. The option readers give plain values, which programFromPath applies
 * to one file at a time, adding a move start or a BASIC start where asked. queuePrograms then
 * checks the finished program against the list so far, appends it and places the list anew. A
 * refusal ends the run at once, so a partly filled list is never returned.
 */
#include "cli/programqueue.h"

#include "check/printabletext.h"
#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "cli/programfile.h"
#include "core/cartridge/bankdisplay.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/programkind.h"
#include "core/clitext.h"
#include "core/hextext.h"
#include "core/project/settingvalues.h"

namespace {

// The help and error texts below spell these words out themselves, so a word changed here has to
// be changed there too.
constexpr char loadAddressOption[] = "load-address";
constexpr char stripWord[] = "strip";
constexpr char keepWord[] = "keep";
constexpr char moveWord[] = "move";
constexpr char basicOption[] = "basic";
constexpr char wrapWord[] = "wrap";

// That this does not return is what allows callers to use an optional right after the test that
// refuses an empty one.
[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    fail(QStringLiteral("%1: %2").arg(path, reason));
}

// A program file stored with the move start to its load address, started at `startAddress` or there.
ProgramEntry movedProgram(const QString &path, const QByteArray &bytes, std::optional<quint16> startAddress)
{
    const std::optional<quint16> loadAddress = loadAddressOf(bytes);
    if (!loadAddress)
        refuse(path, cliText("no move start: a file of %1 byte(s) has no load address").arg(bytes.size()));
    // The two address bytes are cut off, since withMoveStart is given the address separately.
    const QByteArray program = bytes.mid(2);
    if (const std::optional<QString> refusal = moveStartRefusal(*loadAddress, program.size()))
        refuse(path, cliText("no move start to %1: %2").arg(hexAddress(*loadAddress), *refusal));
    ProgramEntry entry;
    // The result is used without a test, which relies on moveStartRefusal having accepted this
    // address and size just before. For a program loaded at $C000, a plain move starts it at
    // $C000, and move=49155 at $C003.
    entry.data = *withMoveStart(program, *loadAddress, startAddress.value_or(*loadAddress));
    entry.path = path;
    entry.movedTo = loadAddress;
    // Given the file's own bytes, load address included, and not the data with the move start.
    noteFileBytes(entry, bytes);
    return entry;
}

} // namespace

void addLoadAddressOption(QCommandLineParser &parser)
{
    parser.addOption({ QLatin1String(loadAddressOption),
                       cliText("For programs whose first 2 bytes are not 01 08 (load address $0801): "
                               "strip them (strip), keep them (keep), or add a start of %1 bytes that moves the "
                               "program to its load address and starts it there with SYS (move), or at ADDR "
                               "(move=ADDR, decimal or 0x hex).")
                           .arg(moveStartSize()),
                       // As wide as "strip|keep" was: the help's columns stay where they were.
                       QStringLiteral("HOW[=ADDR]") });
}

LoadAddressChoice loadAddressChoice(const QCommandLineParser &parser)
{
    // A missing option is no error yet: it becomes one in programFromPath, when a file turns up
    // that needs the answer.
    if (!parser.isSet(QLatin1String(loadAddressOption)))
        return {};
    const QString value = parser.value(QLatin1String(loadAddressOption));
    if (value == QLatin1String(stripWord))
        return { LoadAddressChoice::Strip, std::nullopt };
    if (value == QLatin1String(keepWord))
        return { LoadAddressChoice::Keep, std::nullopt };
    if (value == QLatin1String(moveWord))
        return { LoadAddressChoice::Move, std::nullopt };
    const QString movePrefix = QLatin1String(moveWord) + u'=';
    if (value.startsWith(movePrefix)) {
        // "move=0xC000" leaves "0xC000", which is 49152. The limit of 0xFFFF means that the cast
        // to quint16 loses nothing, and a number above it falls through to the usage error.
        if (const std::optional<quint32> start = parseNumber(value.mid(movePrefix.size()), 0xFFFF))
            return { LoadAddressChoice::Move, quint16(*start) };
    }
    failUsage(cliText("bad value \"%1\" for --load-address (expected strip, keep, move or move=ADDR, ADDR 0 to "
                      "65535 in decimal or 0x hex)")
                  .arg(value));
}

void addBasicOption(QCommandLineParser &parser)
{
    parser.addOption({ QLatin1String(basicOption),
                       cliText("For BASIC programs (all but one line that is one SYS statement): wrap them in a BASIC "
                               "start of %1 bytes, so that they run as after power-on, LOAD and RUN on a cleared "
                               "screen (default), or keep them as they are.")
                           .arg(basicStartSize()),
                       QStringLiteral("wrap|keep") });
}

BasicChoice basicChoice(const QCommandLineParser &parser)
{
    const QString value = parser.value(QLatin1String(basicOption));
    // Without the option the value is empty, so isSet is asked too; otherwise a missing option
    // would end as a bad value.
    if (!parser.isSet(QLatin1String(basicOption)) || value == QLatin1String(wrapWord))
        return BasicChoice::Wrap;
    if (value == QLatin1String(keepWord))
        return BasicChoice::Keep;
    failUsage(cliText("bad value \"%1\" for --basic (expected wrap or keep)").arg(value));
}

ProgramEntry programFromPath(const QString &path, LoadAddressChoice choice, BasicChoice basic)
{
    const ProgramFile file = readProgramFile(path);
    // A program that already starts with 01 08 gets no move start even if move was chosen, and
    // takes the ordinary way below. A moved one returns here and is never looked at for a BASIC
    // start.
    if (choice.answer == LoadAddressChoice::Move && !startsWithBasicLoadAddress(file.bytes)) {
        ProgramEntry moved = movedProgram(file.name, file.bytes, choice.startAddress);
        // movedProgram was given the display name, such as "games.d64: ELITE", for its messages,
        // and stored it as the path; the path of the file read replaces it.
        moved.path = file.path;
        moved.imageEntry = file.imageEntry;
        return moved;
    }
    // The function answers whether to strip: true for strip, false for keep. It is also where a
    // missing answer is refused.
    ProgramEntry program = programFromFile(file.bytes, file.path, [&]() -> bool {
        if (choice.answer == LoadAddressChoice::NotGiven)
            failUsage(cliText("%1: the first 2 bytes are not 01 08 (load address $0801); "
                              "give --load-address strip, keep or move")
                          .arg(file.name));
        return choice.answer == LoadAddressChoice::Strip;
    });
    program.imageEntry = file.imageEntry;
    // The kind is judged from the data as stored, after the first two bytes were stripped or kept.
    if (programKind(program.data) != ProgramKind::Basic)
        return program;
    // Records the choice, while basicStartAdded further down records that the start is really in
    // the data.
    program.basicStartChosen = basic == BasicChoice::Wrap;
    if (basic == BasicChoice::Keep)
        return program;
    const std::optional<QByteArray> wrapped = withBasicStart(program.data);
    if (!wrapped)  // refused content, as a program that does not fit
        fail(cliText("%1: a BASIC program of %2 bytes is too long for a BASIC start (at most %3 bytes, BASIC's "
                     "program area $0801-$9FFF); give --basic keep")
                 .arg(file.name)
                 .arg(program.length())
                 .arg(longestProgramForBasicStart()));
    program.data = *wrapped;
    program.basicStartAdded = true;
    return program;
}

ProgramList queuePrograms(const QList<QueuedFile> &files, const OsImageLayout &layout)
{
    ProgramList programs;
    for (const QueuedFile &file : files) {
        const QString &path = file.path;
        ProgramEntry program = programFromPath(path, file.load, file.basic);
        // Tested before appending: with 8 banks, the eighth program finds 7 in the list and
        // passes, and the ninth finds 8 and is refused.
        if (programs.size() >= layout.bankCount)
            refuse(path, cliText("Not adding! %1 takes no more than %2 program(s).")
                             .arg(osVariantTitle(layout.variant))
                             .arg(layout.bankCount));
        // The length here includes a BASIC or move start added by programFromPath, so a program
        // can be refused for its size with the start though the file alone is shorter.
        if (const char *refusal = programRefusal(program.length()))
            refuse(path, windowText(refusal));
        if (!hasRoomFor(programs, program.length(), layout.bankCount))
            refuse(path, windowText(NoFreeSpaceText));
        programs.append(program);
        // Done after each append, so that the list is already placed when the next program is
        // tested for room, and when it is returned.
        layoutPrograms(programs, layout.imageSize);
    }
    return programs;
}

void printCartridgeListing(QTextStream &out, const ProgramList &programs, const OsImageLayout &layout)
{
    for (int i = 0; i < programs.size(); ++i) {
        out << printable(programRowText(i + 1, programs[i]));
        if (programs[i].basicStartAdded)
            out << cliText(" (BASIC start added)");
        // The SYS address is read back from the stored data, so it shows the start given with
        // move=ADDR, or the load address without one.
        if (programs[i].movedTo)
            out << cliText(" (move start added: loads at %1, starts with SYS %2)")
                       .arg(hexAddress(*programs[i].movedTo))
                       .arg(moveStartAddress(programs[i].data));
        out << u'\n';
    }
    const BankBars bars = bankBars(programs, layout.imageSize, layout.variant == OsVariant::Lumo);
    // MaxBanks limits the loop too, as bars is indexed by the bank.
    for (int bank = 0; bank < layout.bankCount && bank < MaxBanks; ++bank) {
        QStringList contents;
        if (bank == 0)
            contents << cliText("menu");
        if (!bars[bank].label.isEmpty())
            contents << bars[bank].label.mid(1);  // the label is one space, then the file name
        // A bank can hold the end of one program and the beginning of another; the one that begins
        // here is listed first.
        if (!bars[bank].continued.isEmpty())
            contents << cliText("rest of %1").arg(bars[bank].continued);
        // The count is padded to four places, so that 812 lines up under 8192.
        out << cliText("Bank %1: %2 bytes used").arg(bankDigit(bank)).arg(bars[bank].used, 4);
        if (!contents.isEmpty())
            out << QStringLiteral(" (") << printable(contents.join(QStringLiteral(", "))) << u')';
        out << u'\n';
    }
}
