/*
 * Shows a disk or tape image's directory as a C64 screen would and lets the user pick programs
 * from it. The constructor turns each listing line into a list item that carries its screen codes
 * and its entry index; the delegate draws the codes, and the item's flags decide both its colour
 * and whether it can be chosen. Each change of the selection updates the OK button, and
 * chosenEntries() reads the selected rows back as entry indices.
 */
#include "gui/imageentrychooser.h"

#include "core/c64/palette.h"
#include "core/diskimages/petsciinames.h"
#include "gui/testboot/c64charset.h"
#include "ui_imageentrychooser.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// Each row holds its line's screen codes, which the delegate draws glyph by glyph.
constexpr int ScreenCodesRole = Qt::UserRole;
constexpr int EntryRole = Qt::UserRole + 1;
// A C64 pixel as 2 x 2 screen pixels, as the test boot's screen draws it.
constexpr int PixelScale = 2;
constexpr int GlyphPixels = 8;
// The colours of the C64's screen after power-on: light blue characters on blue; an entry that is not a
// program in grey.
using enum C64ColourNumber;

QColor qtColour(C64ColourNumber number)
{
    const C64Colour &colour = c64Colour(number);
    return QColor(colour.red, colour.green, colour.blue);
}

class ListingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QByteArray codes = index.data(ScreenCodesRole).toByteArray();
        const bool chosen = option.state & QStyle::State_Selected;
        // Disabled stands for "not a program" here: the constructor clears the flag only for such
        // entries.
        const bool greyed = !(index.flags() & Qt::ItemIsEnabled);
        const QColor background = qtColour(chosen ? LightBlue : Blue);
        const QColor ink = qtColour(greyed ? Grey : chosen ? Blue : LightBlue);
        painter->fillRect(option.rect, background);
        const C64Charset &charset = C64Charset::fromWindowFont();
        for (qsizetype column = 0; column < codes.size(); ++column) {
            // The cast keeps codes from 0x80 up positive; a plain char may be signed.
            const GlyphRows glyph = charset.glyph(quint8(codes[column]));
            const QPoint origin = option.rect.topLeft() + QPoint(int(column) * GlyphPixels * PixelScale, 0);
            for (int y = 0; y < GlyphPixels; ++y) {
                for (int x = 0; x < GlyphPixels; ++x) {
                    // Bit 7 is the leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01.
                    if (glyph[y] & (0x80 >> x))
                        painter->fillRect(origin.x() + x * PixelScale, origin.y() + y * PixelScale, PixelScale,
                                          PixelScale, ink);
                }
            }
        }
    }

    // Must match the steps paint() takes: 16 x 16 pixels per code, so a line of 28 codes is 448
    // wide and 16 high.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const qsizetype columns = index.data(ScreenCodesRole).toByteArray().size();
        return { int(columns) * GlyphPixels * PixelScale, GlyphPixels * PixelScale };
    }
};

} // namespace

ImageEntryChooser::ImageEntryChooser(const QString &imageName, const ImageDirectory &directory, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ImageEntryChooser>())
{
    ui->setupUi(this);
    ui->imageLabel->setText(tr("Choose the programs to add from %1 (several with Ctrl or Shift):").arg(imageName));
    // The list does not own its delegate; the parent given here deletes it.
    ui->entryList->setItemDelegate(new ListingDelegate(ui->entryList));
    QPalette palette = ui->entryList->palette();
    // Paints the area the rows leave free in the same blue as the rows.
    palette.setColor(QPalette::Base, qtColour(Blue));
    ui->entryList->setPalette(palette);
    bool anyProgram = false;
    for (const ListingLine &line : directoryListing(directory)) {
        auto *item = new QListWidgetItem(petsciiNameText(line.petscii));
        item->setData(ScreenCodesRole, listingScreenCodes(line));
        item->setData(EntryRole, line.entry);
        // A negative entry has no place in directory.entries, so this test comes before the
        // indexing below.
        if (line.entry < 0) {
            item->setFlags(Qt::ItemIsEnabled);   // the header and BLOCKS FREE: shown, not chosen
        } else if (directory.entries[line.entry].isProgram()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            anyProgram = true;
        } else {
            item->setFlags(Qt::NoItemFlags);
            item->setToolTip(tr("A %1 file: only a closed PRG file is a program").arg(fileTypeName(
                directory.entries[line.entry].typeByte)));
        }
        ui->entryList->addItem(item);
    }
    ui->noProgramLabel->setVisible(!anyProgram);
    connect(ui->entryList, &QListWidget::itemSelectionChanged, this, &ImageEntryChooser::followSelection);
    connect(ui->entryList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // The header lines are enabled, so a double click on them arrives here too and must not
        // close the dialog.
        if (item->flags() & Qt::ItemIsSelectable)
            accept();
    });
    // Nothing is selected yet, so this starts the dialog with OK disabled.
    followSelection();
}

// Defined here, where the generated Ui class is complete, as deleting it requires.
ImageEntryChooser::~ImageEntryChooser() = default;

// Goes through the rows from top to bottom, so the result is in listing order, not in the order of
// the clicks.
QList<int> ImageEntryChooser::chosenEntries() const
{
    QList<int> chosen;
    for (int row = 0; row < ui->entryList->count(); ++row) {
        const QListWidgetItem *item = ui->entryList->item(row);
        if (item->isSelected())
            chosen << item->data(EntryRole).toInt();
    }
    return chosen;
}

QListWidget *ImageEntryChooser::entryList() const
{
    return ui->entryList;
}

void ImageEntryChooser::followSelection()
{
    ui->buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosenEntries().isEmpty());
}
