#include "core/menuos/menufromprograms.h"

#include "core/menuos/menukeys.h"

#include <QFileInfo>

namespace {

// What the menu's screen shows as typed: the C64's upper-case letters, digits and punctuation, $20-$5D.
QString screenText(const QString &text)
{
    QString shown;
    for (const QChar c : text.toUpper())
        shown += c.unicode() >= 0x20 && c.unicode() <= 0x5D ? c : u'?';
    return shown;
}

} // namespace

QString menuNameOfFile(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

QString menuTextFromPrograms(const QString &title, const QList<MenuLineProgram> &programs, const OsImageLayout &layout)
{
    QStringList lines{ screenText(title).left(MenuLineColumns) };
    qsizetype used = lines.first().size();
    for (const MenuLineProgram &program : programs) {
        const QString line = (screenText(keyWord(program.key)) + QStringLiteral("  ") + screenText(program.name))
                                 .left(MenuLineColumns);
        // Each line after the first takes one byte more: the line break before it.
        if (used + 1 + line.size() > layout.textRoom)
            break;
        used += 1 + line.size();
        lines << line;
    }
    return lines.join(u'\n');
}
