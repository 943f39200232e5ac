#include "gui/mainwindow.h"

#include "gui/mainwindowui.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

constexpr char OverflowStyle[] = "background-color: rgb(255, 0, 0);";

} // namespace

// The characters left for the menu text. The document's count includes one for its end, which
// menuTextLimit allows for; a line break counts as one character, as it takes one byte in the image.
// The editor never refuses text: what does not fit is cut when the image is built, so this only warns.
void MainWindow::menuTextModified()
{
    const int left = state.menuTextLimit - ui->menuEditor->document()->characterCount();
    ui->lbcharAvailable->setText(QString::number(left));
    if (left < 0) {
        ui->lbcharAvailable->setStyleSheet(QString::fromLatin1(OverflowStyle));
        ui->lbcharAvailable->setToolTip(tr("Will be truncated!"));
    } else {
        ui->lbcharAvailable->setStyleSheet(QString());
        ui->lbcharAvailable->setToolTip(tr("Seems OK."));
    }
}
