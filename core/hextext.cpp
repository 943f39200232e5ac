/*
 * Formats numbers as hexadecimal text: hexDigits makes the padded digits, and the other functions
 * put their prefix before them.
 */
#include "core/hextext.h"

QString hexDigits(qint64 value, int width, HexLetters letters)
{
    // The width is a minimum: 0x12345 at width 4 keeps its five digits.
    const QString digits = QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0'));
    return letters == HexLetters::Capital ? digits.toUpper() : digits;
}

QString hexAddress(qint64 address)
{
    return QLatin1Char('$') + hexDigits(address, 4);
}

QString hexByte(qint64 value)
{
    return QLatin1Char('$') + hexDigits(value, 2);
}

QString hexCode(qint64 code)
{
    return QStringLiteral("0x") + hexDigits(code, 2);
}

QString hexEscape(qint64 code)
{
    return QStringLiteral("\\x") + hexDigits(code, 2);
}
