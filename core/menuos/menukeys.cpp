#include "core/menuos/menukeys.h"

#include "core/c64/keynames.h"

#include <QCoreApplication>

#include <algorithm>

QList<int> banksInCompareOrder(const OsImageLayout &layout)
{
    QList<int> banks;
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            banks << bank;
    }
    std::sort(banks.begin(), banks.end(),
              [&](int a, int b) { return layout.keyOffsets[a] < layout.keyOffsets[b]; });
    return banks;
}

int keyByteOf(const QByteArray &image, const OsImageLayout &layout, int bank)
{
    const int offset = layout.keyOffsets[bank];
    return offset != NoOffset && offset < image.size() ? quint8(image[offset]) : 0;
}

BankKeys keyBytesOf(const QByteArray &image, const OsImageLayout &layout)
{
    BankKeys keys{};
    for (int bank = 0; bank < MaxBanks; ++bank)
        keys[bank] = keyByteOf(image, layout, bank);
    return keys;
}

std::optional<int> bankForKey(const BankKeys &keys, const OsImageLayout &layout, int code)
{
    if (code == 0)
        return std::nullopt;
    for (int bank : banksInCompareOrder(layout)) {
        if (keys[bank] == code)
            return bank;
    }
    return std::nullopt;
}

std::optional<int> bankForKey(const QByteArray &image, const OsImageLayout &layout, int code)
{
    return bankForKey(keyBytesOf(image, layout), layout, code);
}

QString keyCodeWord(int code)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(code & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

bool keyPressGives(int code)
{
    return QLatin1String(petsciiKeyNames[code & 0xFF]) != QLatin1String(petsciiKeyNames[0]);   // "[none]"
}

QString keyWord(int code)
{
    if (!keyPressGives(code))
        return keyCodeWord(code);
    return QCoreApplication::translate("MainWindow", petsciiKeyNames[code & 0xFF]);
}

QString bankDigit(int bank)
{
    return QString::number(bank, 16).toUpper();
}
