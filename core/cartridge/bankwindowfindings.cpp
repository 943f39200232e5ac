#include "core/cartridge/cartridgefindings.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/programkind.h"
#include "core/hextext.h"


#include <algorithm>

// Programs that reach $8000 where a bank still shows there after the start (see bankShownAfterStart).

namespace {

// Banks of one copy of the image: the variant's, and more where the last program runs on past them.
int imageBanks(const OsImageLayout &layout, const ProgramList &placed)
{
    qint64 end = qint64(layout.bankCount) * BankSize;
    for (const ProgramEntry &program : placed)
        end = std::max(end, bankEndAfter(program));
    return int(end / BankSize);
}

// What BASIC runs as its text: a program's own bytes, from $0801 once a BASIC start has moved them there.
bool runsAsBasicText(const ProgramEntry &program)
{
    return program.basicStartAdded || programKind(program.data) == ProgramKind::Basic;
}

qsizetype basicTextLength(const ProgramEntry &program)
{
    return program.basicStartAdded ? programInsideBasicStart(program.data).size() : program.length();
}

} // namespace

QString hiddenBytesText(int first, int last, const QString &programName, int bank)
{
    return CartridgeFindings::tr("bytes %1-%2 of %3 are hidden: the cartridge's bank %4 shows there after the start")
        .arg(hexAddress(first), hexAddress(last), programName, bankDigit(bank));
}

QString basicMemoryNoteText()
{
    return CartridgeFindings::tr("BASIC has 30,719 bytes free instead of 38,911: a bank shows at $8000");
}

Findings bankWindowFindings(OsVariant variant, CartridgeTarget target, const ProgramList &placed)
{
    const OsImageLayout &layout = osImageLayout(variant);
    const int banks = imageBanks(layout, placed);
    Findings findings;
    for (int position = 0; position < placed.size(); ++position) {
        const ProgramEntry &program = placed[position];
        const int bank = bankOf(program.offset);
        const std::optional<int> shown = bankShownAfterStart(variant, target, bank, banks);
        if (!shown)
            continue;
        const QString name = programName(program);
        if (runsAsBasicText(program)) {
            // BASIC reads its text, its line links included, through whatever the CPU sees at $8000.
            const qsizetype length = basicTextLength(program);
            if (length <= BytesBelowCartridgeWindow)
                continue;
            findings << Finding{ FindingKind::BasicTextHiddenByBank, FindingWeight::Problem, { bank }, { position },
                                 CartridgeFindings::tr("%1 (bank %2) is a BASIC program of %3 bytes, longer than the "
                                                       "30719 from $0801 to $7FFF: BASIC reads its text through the "
                                                       "cartridge's bank %4, which shows at $8000 after the start")
                                     .arg(name, bankDigit(bank))
                                     .arg(length)
                                     .arg(bankDigit(*shown)) };
            continue;
        }
        // A moved program's bytes lie at its load address; the move itself reads them from $0801 up with
        // no bank showing.
        const std::optional<AddressRange> hidden = program.movedTo
            ? bytesInCartridgeWindow(*program.movedTo, programInsideMoveStart(program.data).size())
            : bytesInCartridgeWindow(BasicStart, program.length());
        if (!hidden)
            continue;
        findings << Finding{ FindingKind::ProgramHiddenByBank, FindingWeight::Problem, { bank }, { position },
                             CartridgeFindings::tr("Bytes %1-%2 of %3 (bank %4) are hidden: the cartridge's bank "
                                                   "%5 shows there after the start")
                                 .arg(hexAddress(hidden->first), hexAddress(hidden->last), name, bankDigit(bank),
                                      bankDigit(*shown)) };
    }
    return findings;
}
