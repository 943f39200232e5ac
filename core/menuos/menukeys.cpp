/*
 * Finds the bank that a key press starts and translates between key codes and the names a user
 * reads. bankForKey walks the banks in the order of their key bytes in the image, so the layout's
 * offsets, not the bank numbers, decide between equal keys. The names come from petsciiKey.
 */
#include "core/menuos/menukeys.h"

#include "core/c64/keynames.h"
#include "core/hextext.h"

#include <QCoreApplication>

#include <algorithm>

QList<int> banksInCompareOrder(const OsImageLayout &layout)
{
    QList<int> banks;
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            banks << bank;
    }
    // In Vardo 2.16 bank 2 lies at 124, F at 176, 0 at 180 and 1 at 184.
    std::sort(banks.begin(), banks.end(),
              [&](int a, int b) { return layout.keyOffsets[a] < layout.keyOffsets[b]; });
    return banks;
}

int keyByteOf(const QByteArray &image, const OsImageLayout &layout, int bank)
{
    const int offset = layout.keyOffsets[bank];
    // A byte past the end of a short image counts as 0, which bankForKey never matches.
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
    // With equal key bytes the first in compare order wins: if banks 0 and 2 of Vardo 2.16 both
    // hold 0x31, that key starts bank 2.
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
    return hexCode(code & 0xFF);
}

bool keyPressGives(int code)
{
    return petsciiKey(code).keyPressGives;
}

namespace {

// A key name as compared: upper case, no blanks, a '+' after a shift key written as the lists' '-'.
QString comparedKeyName(QString name)
{
    name = name.toUpper().remove(u' ');
    for (const char *shiftKey : { "SHIFT+", "CTRL+", "CBM+" }) {
        const QLatin1String prefix(shiftKey);
        // SHIFT+A becomes SHIFT-A; the size test leaves a prefix with no key behind it as typed.
        if (name.startsWith(prefix) && name.size() > prefix.size())
            name[prefix.size() - 1] = u'-';
    }
    return name;
}

} // namespace

std::optional<int> keyCodeOfName(const QString &name)
{
    const QString wanted = comparedKeyName(name);
    // The untranslated names are compared, unlike those that keyName returns, and the lowest
    // matching code wins.
    for (int code = 0; code < KeyCodeCount; ++code) {
        if (!petsciiKey(code).keyPressGives)
            continue;
        // "Return / Ctrl-M": each name of the key on its own.
        for (const QString &alternative : QString::fromLatin1(petsciiKey(code).name).split(QLatin1String(" / "))) {
            if (comparedKeyName(alternative) == wanted)
                return code;
        }
    }
    return std::nullopt;
}

QString keyName(int code)
{
    return QCoreApplication::translate("MainWindow", petsciiKey(code).name);
}

QString keyItemText(int code)
{
    return keyCodeWord(code) + QStringLiteral(" - ") + keyName(code);
}

QString keyWord(int code)
{
    return keyPressGives(code) ? keyName(code) : keyCodeWord(code);
}

QString bankDigit(int bank)
{
    return hexDigits(bank, 1);
}
