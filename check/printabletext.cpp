#include "check/printabletext.h"

#include "core/cartridge/filenames.h"
#include "core/hextext.h"

QString printable(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (const std::optional<quint8> byte = escapedNameByte(c))
            safe += hexEscape(*byte);   // a byte of a file name that is no UTF-8, which no terminal shows
        else if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            safe += hexEscape(code);
        else
            safe += c;
    }
    return safe;
}
