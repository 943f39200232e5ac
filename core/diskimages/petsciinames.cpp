#include "core/diskimages/petsciinames.h"

#include "core/c64/charactersets.h"
#include "core/c64/petscii.h"
#include "core/hextext.h"

#include <array>

namespace {

constexpr char16_t FirstAscii = 0x20;
constexpr char16_t LastAscii = 0x7E;

char16_t shownCharacter(quint8 petscii)
{
    return upperCaseSetCharacter(quotedScreenCodeOf(petscii));
}

// The codes a C64 keyboard types for the characters the listing shows: unshifted keys $20-$5F, shifted and
// Commodore-key graphics $A0-$FF; $60-$7F show the same graphics as $C0-$DF and are looked at last.
constexpr std::array<std::pair<int, int>, 3> typedCodeRanges = { { { 0x20, 0x5F }, { 0xA0, 0xFF }, { 0x60, 0x7F } } };

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

std::optional<quint8> codeShowing(char16_t character)
{
    for (const auto &[first, last] : typedCodeRanges) {
        for (int code = first; code <= last; ++code) {
            if (shownCharacter(quint8(code)) == character)
                return quint8(code);
        }
    }
    return std::nullopt;
}

// \xHH at the start of `text`.
std::optional<quint8> escapedByte(QStringView text)
{
    if (text.size() < 4 || text[1] != u'x' || !isHexDigit(text[2]) || !isHexDigit(text[3]))
        return std::nullopt;
    return quint8(text.mid(2, 2).toInt(nullptr, 16));
}

} // namespace

QString petsciiNameText(const QByteArray &name)
{
    QString text;
    for (const char byte : name)
        text += QChar(shownCharacter(quint8(byte)));
    return text;
}

QString escapedPetsciiName(const QByteArray &name)
{
    QString text;
    for (const char byte : name) {
        const char16_t shown = shownCharacter(quint8(byte));
        if (!isControlCode(quint8(byte)) && shown >= FirstAscii && shown <= LastAscii)
            text += QChar(shown);
        else
            text += QStringLiteral("\\x") + hexDigits(quint8(byte), 2);
    }
    return text;
}

std::optional<QByteArray> typedPetsciiName(const QString &typed)
{
    QByteArray name;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c == u'\\') {
            const std::optional<quint8> code = escapedByte(QStringView(typed).mid(i));
            if (!code)
                return std::nullopt;
            name += char(*code);
            i += 3;
        } else if (c >= u'a' && c <= u'z') {
            name += char(c.unicode() - u'a' + u'A');   // the C64's unshifted letters, which it shows in capitals
        } else if (const std::optional<quint8> code = codeShowing(c.unicode())) {
            name += char(*code);
        } else {
            return std::nullopt;
        }
    }
    return name;
}
