#include "../core/diskimagewriter.h"
#include "core/c64/palette.h"
#include "core/diskimages/programimage.h"
#include "gui/imageentrychooser.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The chooser of an image's programs as the user sees it: the directory as the C64 lists it, light blue
// on blue in the C64's characters, the programs to choose (several at once) and the other entries greyed.

namespace {

ImageDirectory directoryOf(const D64Writer &disk)
{
    return programImageFrom(disk.bytes(), ProgramFileKind::DiskImage).directory;
}

QRgb paletteColour(int colour)
{
    return qRgb(c64Palette[colour].red, c64Palette[colour].green, c64Palette[colour].blue);
}

// The colours drawn in a row of the list.
QSet<QRgb> coloursOfRow(QListWidget *list, int row)
{
    const QImage picture = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row));
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right() && x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y) | 0xFF000000);
    }
    return colours;
}

QPushButton *okButton(const ImageEntryChooser &chooser)
{
    return chooser.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// The C64's colour numbers: 6 blue, 14 light blue, 12 grey.
constexpr int Blue = 6;
constexpr int LightBlue = 14;
constexpr int Grey = 12;

} // namespace

class TestImageChooser : public QObject {
    Q_OBJECT

private slots:
    void programsAreChosenOthersGreyed();
    void imageWithoutProgramSaysSo();
};

void TestImageChooser::programsAreChosenOthersGreyed()
{
    D64Writer disk;
    disk.setTitle("GAMES", "01");
    disk.addFile("ELITE", QByteArray(3000, 'E'));
    disk.addFile("NOTES", QByteArray(300, 'N'), 0x81);
    disk.addFile("PONG", QByteArray(300, 'P'));
    ImageEntryChooser chooser(QStringLiteral("games.d64"), directoryOf(disk));
    chooser.show();
    QListWidget *list = chooser.entryList();
    QCOMPARE(list->count(), 5);   // the header, three entries, BLOCKS FREE
    QCOMPARE(list->item(1)->text(), QStringLiteral("12   \"ELITE\"            PRG"));
    QVERIFY(!chooser.findChild<QLabel *>(QStringLiteral("noProgramLabel"))->isVisible());

    // Only the programs can be chosen; nothing chosen, nothing to accept.
    QCOMPARE(list->item(0)->flags() & Qt::ItemIsSelectable, Qt::NoItemFlags);
    QCOMPARE(list->item(2)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled), Qt::NoItemFlags);
    QVERIFY(list->item(2)->toolTip().contains(QStringLiteral("SEQ")));
    QVERIFY(!okButton(chooser)->isEnabled());
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    QCOMPARE(chooser.chosenEntries(), (QList<int>{ 0, 2 }));
    QVERIFY(okButton(chooser)->isEnabled());

    // Drawn in the C64's colours: a program's characters light blue on blue, reversed where chosen;
    // the SEQ file's grey.
    list->item(3)->setSelected(false);
    const QSet<QRgb> program = coloursOfRow(list, 3);
    QVERIFY(program.contains(paletteColour(Blue)) && program.contains(paletteColour(LightBlue)));
    const QSet<QRgb> greyed = coloursOfRow(list, 2);
    QVERIFY(greyed.contains(paletteColour(Grey)) && !greyed.contains(paletteColour(LightBlue)));
    const QSet<QRgb> chosen = coloursOfRow(list, 1);
    QVERIFY(chosen.contains(paletteColour(Blue)) && chosen.contains(paletteColour(LightBlue)));
    QVERIFY(!chosen.contains(paletteColour(Grey)));
}

void TestImageChooser::imageWithoutProgramSaysSo()
{
    D64Writer disk;
    disk.addFile("NOTES", QByteArray(300, 'N'), 0x81);
    ImageEntryChooser chooser(QStringLiteral("notes.d64"), directoryOf(disk));
    chooser.show();
    QVERIFY(chooser.findChild<QLabel *>(QStringLiteral("noProgramLabel"))->isVisible());
    QVERIFY(!okButton(chooser)->isEnabled());
}

QTEST_MAIN(TestImageChooser)
#include "tst_imagechooser.moc"
