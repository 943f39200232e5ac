/*
 * Turns the laid-out program list into fill levels and names for the sixteen bank bars, and
 * formats the rows of the program list; the offsets must already be set, because the bars take
 * each program's first bank from them.
 */
#include "core/cartridge/bankdisplay.h"

#include "core/cartridge/banklayout.h"


namespace {

BankBar *barAt(BankBars &bars, qint64 bank)
{
    return bank >= 0 && bank < qint64(bars.size()) ? &bars[bank] : nullptr;
}

} // namespace

BankBars bankBars(const ProgramList &programs, int osImageSize, bool lumo)
{
    // With an image of 483 bytes and a first program of 10000, used is 10483: bar 0 gets 8192, bar
    // 1 the remaining 2291.
    BankBars bars;
    bars[0].used = osImageSize;

    // The first program shares bank 0 with the menu image, so its bars count the image too.
    qint64 carry = osImageSize;
    for (const ProgramEntry &program : programs) {
        const int first = bankOf(program.offset);
        const QString name = programName(program);
        if (BankBar *bar = barAt(bars, first))
            bar->label = u' ' + name;
        const qint64 used = carry + program.length();
        const qint64 full = used / BankSize;
        for (qint64 bank = first; bank < first + full; ++bank) {
            if (BankBar *bar = barAt(bars, bank)) {
                bar->used = BankSize;
                if (bank > first)
                    bar->continued = name;
            }
        }
        if (BankBar *last = barAt(bars, first + full)) {
            last->used = int(used % BankSize);
            last->closed = true;
            // A program that ends exactly on a bank boundary has no byte in the next bank, so it
            // is not named there.
            if (full > 0 && last->used > 0)
                last->continued = name;
        }
        carry = 0;
    }
    if (lumo) {
        for (BankBar &bar : bars)
            bar.closed = true;
    }
    return bars;
}

QString programRowText(int position, const ProgramEntry &program)
{
    return QString::number(position) + QStringLiteral(". Off:") + QString::number(program.offset) + QStringLiteral("B Len:")
        + QString::number(program.length()) + QStringLiteral("B ") + programPathName(program);
}
