#include "cli/programqueue.h"

#include "check/clitext.h"
#include "check/printabletext.h"
#include "check/settingvalues.h"
#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "cli/programfile.h"
#include "core/cartridge/bankdisplay.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/programkind.h"

namespace {

constexpr char loadAddressOption[] = "load-address";
constexpr char stripWord[] = "strip";
constexpr char keepWord[] = "keep";
constexpr char basicOption[] = "basic";
constexpr char wrapWord[] = "wrap";

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    fail(QStringLiteral("%1: %2").arg(path, reason));
}

} // namespace

void addLoadAddressOption(QCommandLineParser &parser)
{
    parser.addOption({ QLatin1String(loadAddressOption),
                       cliText("For programs whose first 2 bytes are not 01 08 (load address $0801): "
                               "strip them or keep them."),
                       QStringLiteral("strip|keep") });
}

LoadAddressChoice loadAddressChoice(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(loadAddressOption)))
        return LoadAddressChoice::NotGiven;
    const QString value = parser.value(QLatin1String(loadAddressOption));
    if (value == QLatin1String(stripWord))
        return LoadAddressChoice::Strip;
    if (value == QLatin1String(keepWord))
        return LoadAddressChoice::Keep;
    failUsage(cliText("bad value \"%1\" for --load-address (expected strip or keep)").arg(value));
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
    if (!parser.isSet(QLatin1String(basicOption)) || value == QLatin1String(wrapWord))
        return BasicChoice::Wrap;
    if (value == QLatin1String(keepWord))
        return BasicChoice::Keep;
    failUsage(cliText("bad value \"%1\" for --basic (expected wrap or keep)").arg(value));
}

ProgramEntry programFromPath(const QString &path, LoadAddressChoice choice, BasicChoice basic)
{
    const ProgramFile file = readProgramFile(path);
    ProgramEntry program = programFromFile(file.bytes, file.path, [&]() -> bool {
        if (choice == LoadAddressChoice::NotGiven)
            failUsage(cliText("%1: the first 2 bytes are not 01 08 (load address $0801); "
                              "give --load-address strip or --load-address keep")
                          .arg(file.name));
        return choice == LoadAddressChoice::Strip;
    });
    program.imageEntry = file.imageEntry;
    if (basic == BasicChoice::Keep || programKind(program.data) != ProgramKind::Basic)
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

ProgramList queuePrograms(const QStringList &paths, LoadAddressChoice choice, BasicChoice basic,
                          const OsImageLayout &layout)
{
    ProgramList programs;
    for (const QString &path : paths) {
        ProgramEntry program = programFromPath(path, choice, basic);
        if (programs.size() >= layout.bankCount)
            refuse(path, cliText("Not adding! %1 takes no more than %2 program(s).")
                             .arg(osVariantTitle(layout.variant))
                             .arg(layout.bankCount));
        if (const char *refusal = programRefusal(program.length()))
            refuse(path, windowText(refusal));
        if (!hasRoomFor(programs, program.length(), layout.bankCount))
            refuse(path, windowText(NoFreeSpaceText));
        programs.append(program);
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
        out << u'\n';
    }
    const BankBars bars = bankBars(programs, layout.imageSize, layout.variant == OsVariant::Lumo);
    for (int bank = 0; bank < layout.bankCount && bank < MaxBanks; ++bank) {
        QStringList contents;
        if (bank == 0)
            contents << cliText("menu");
        if (!bars[bank].label.isEmpty())
            contents << bars[bank].label.mid(1);  // the label is one space, then the file name
        if (!bars[bank].continued.isEmpty())
            contents << cliText("rest of %1").arg(bars[bank].continued);
        out << cliText("Bank %1: %2 bytes used").arg(bankDigit(bank)).arg(bars[bank].used, 4);
        if (!contents.isEmpty())
            out << QStringLiteral(" (") << printable(contents.join(QStringLiteral(", "))) << u')';
        out << u'\n';
    }
}
