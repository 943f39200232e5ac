#include "gui/mainwindow.h"

#include "core/c64/palette.h"
#include "gui/mainwindowui.h"

#include <QFrame>
#include <QPalette>
#include <QPlainTextEdit>

#include <optional>

namespace {

// The palette entry of a colour list's index; none for -1 (the list lost its current item).
std::optional<C64Colour> colourAt(int index)
{
    if (index < 0 || index >= int(c64Palette.size()))
        return std::nullopt;
    return c64Palette[index];
}

// The screen and text colours go into every colour group, so they also show while the page is
// disabled.
void paintRole(QPlainTextEdit *editor, QPalette::ColorRole role, int index)
{
    QPalette palette = editor->palette();
    if (const auto colour = colourAt(index))
        palette.setBrush(QPalette::All, role,
                         QBrush(QColor(colour->red, colour->green, colour->blue), Qt::SolidPattern));
    editor->setPalette(palette);
}

} // namespace

// The border around the editor and the strip over its top edge show the border colour.
void MainWindow::borderColorChanged(int index)
{
    const auto colour = colourAt(index);
    if (!colour)
        return;
    const QString style = QString::fromStdString(backgroundStyleSheet(*colour));
    ui->screen->setStyleSheet(style);
    ui->screen2->setStyleSheet(style);
}

void MainWindow::screenColorChanged(int index)
{
    paintRole(ui->menuEditor, QPalette::Base, index);
}

void MainWindow::textColorChanged(int index)
{
    paintRole(ui->menuEditor, QPalette::Text, index);
}
