/*
 * Writes each screen row as text between bars, followed by its distinct colours in the order they
 * first appear from the left.
 */
#include "check/screentext.h"

#include "core/project/settingvalues.h"

QStringList screenLines(const kelpasim::ScreenState &screen)
{
    using kelpasim::ScreenState;
    QStringList lines;
    for (int row = 0; row < ScreenState::rows; ++row) {
        QList<int> colours;
        for (int column = 0; column < ScreenState::columns; ++column) {
            // Only the low four bits hold the colour: 0xF1 and 0x01 both count as 1.
            const int colour = screen.colourRam[row * ScreenState::columns + column] & 0x0F;
            if (!colours.contains(colour))
                colours << colour;
        }
        QStringList names;
        for (int colour : colours)
            names << colourName(colour);
        lines << u'|' + QString::fromStdString(screen.line(row)) + QStringLiteral("| ") + names.join(QStringLiteral(", "));
    }
    return lines;
}
