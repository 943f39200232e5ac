/*
 * Works out which expected program occupies a bank and whether a bank holds only fill bytes. A
 * program is placed by its first bank and its length, so the banks it runs on into count as its
 * middle.
 */
#include "check/cartridgecontents.h"

#include "check/startedbank.h"
#include "core/cartridge/banklayout.h"

namespace {

// The last bank that holds bytes of a program of `length` bytes starting in `bank`.
int lastBankOf(const OsImageLayout &layout, int bank, qsizetype length)
{
    // Counts to the last byte, not the one behind it: a program that exactly fills its last bank
    // does not claim the next.
    return length > 0 ? int((programStart(layout, bank) + length - 1) / BankSize) : bank;
}

} // namespace

QList<ExpectedProgram> expectedPrograms(const ProgramList &programs)
{
    QList<ExpectedProgram> expected;
    for (const ProgramEntry &program : programs)
        expected << ExpectedProgram{ bankOf(program.offset), program.data, programPathName(program),
                                     program.basicStartAdded, program.movedTo };
    return expected;
}

std::optional<ProgramInBank> programInBank(const QList<ExpectedProgram> &programs, const OsImageLayout &layout, int bank)
{
    // Starts are searched first, so a program beginning in the bank wins over one reaching into
    // it.
    for (int index = 0; index < programs.size(); ++index) {
        if (programs[index].bank == bank)
            return ProgramInBank{ index, true };
    }
    for (int index = 0; index < programs.size(); ++index) {
        const ExpectedProgram &program = programs[index];
        if (program.bank < bank && bank <= lastBankOf(layout, program.bank, program.data.size()))
            return ProgramInBank{ index, false };
    }
    return std::nullopt;
}

bool holdsFillOnly(const QByteArray &image, const OsImageLayout &layout, int bank)
{
    const qsizetype start = programStart(layout, bank);
    const QByteArray bytes = image.mid(start, (bank + 1) * qsizetype(BankSize) - start);
    // An image that ends before this bank leaves no bytes, which counts as fill.
    if (bytes.isEmpty())
        return true;
    const char fill = bytes[0];
    return (fill == '\0' || fill == char(0xFF)) && bytes.count(fill) == bytes.size();
}
