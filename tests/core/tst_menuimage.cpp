/*
 * Checks how menu settings (colours, bank keys and the menu text) get into an OS image and out of
 * it again, for the two Vardo layouts and for Lumo, which takes none. The image tests start from
 * fixture bytes, write settings with configuredOsImage() or patchedOsImage(), and then look at
 * single bytes through the layout's offsets or read them back with readMenuSettings().
 * unusualSettings() supplies values to write and asStored() what reading must then give. Where
 * foreign bytes must survive, the images are compared byte by byte, passing over the offsets that
 * settingOffsets() lists.
 */
#include "core/menuos/menufromprograms.h"
#include "core/menuos/menuimage.h"
#include "fixtureimage.h"

#include <QTest>

#include <algorithm>

// QFETCH and addColumn() carry the variant through Qt's meta-type system, which has to know the
// type. The macro specialises a Qt template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(OsVariant)

namespace {

// Lumo is left out on purpose: it has no setting bytes, so the round trips that loop over this
// list would have nothing to read back.
const OsVariant menuVariants[] = { OsVariant::Vardo28, OsVariant::Vardo216 };

// Whatever is not Vardo28 gets the 2.16 name, so this suits the entries of menuVariants only; Lumo
// would be misnamed.
QString variantName(OsVariant variant)
{
    return variant == OsVariant::Vardo28 ? QStringLiteral("Vardo 2.8") : QStringLiteral("Vardo 2.16");
}


// The three colours differ from each other and the keys count up from 0x85 (bank 2 gets 0x87), so
// two offsets mixed up in a layout show as a wrong value. The text has a line break, because that
// is stored as another character than it is typed.
MenuSettings unusualSettings()
{
    MenuSettings settings;
    settings.borderColour = 14;
    settings.backgroundColour = 6;
    settings.textColour = 1;
    for (int bank = 0; bank < MaxBanks; ++bank)
        settings.keys[bank] = 0x85 + bank;
    settings.text = QStringLiteral("HELLO\nC64");
    return settings;
}

// The settings as an image of the variant keeps them: banks without a key byte read back as their start keys.
MenuSettings asStored(const MenuSettings &settings, const OsImageLayout &layout)
{
    // Colours and text pass through as given. The result is right only for colours of the palette
    // and for a text that fits the room and has no spaces at its end, since reading changes the
    // others.
    MenuSettings stored = settings;
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] == NoOffset)
            stored.keys[bank] = MenuSettings::startKeys()[bank];
    }
    return stored;
}

} // namespace

// QtTest runs the private slots as tests and takes a slot named like a test plus "_data" as the
// source of its rows. A new test must be declared in this section to run at all.
class TestMenuImage : public QObject {
    Q_OBJECT

private slots:
    // The C64 screen has 40 columns and shows a-z as graphics on its upper-case screen, so the menu's
    // lines are upper case and cut at column 40; what the variant has no room for is left out.
    void menuFromPrograms_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        // Key 0x31 is shown as "1" and 0x85 as "F1", each followed by two spaces and the name.
        QTest::newRow("keys and names in upper case") << "my games" << QList<int>{ 0x31, 0x85 }
                                                      << QStringList{ "pong", "Elite" } << "MY GAMES\n1  PONG\nF1  ELITE";
        // "A" and two spaces take 3 columns, which leaves 37 of the 40 for the name: 13 of its 50
        // letters are lost.
        QTest::newRow("a long name cut at column 40")
            << "T" << QList<int>{ 0x41 } << QStringList{ QString(50, u'x') } << "T\nA  " + QString(37, u'X');
        QTest::newRow("characters the screen shows otherwise") << "T" << QList<int>{ 0x31 } << QStringList{ "a_b{c}" }
                                                               << "T\n1  A?B?C?";
        const int room = osImageLayout(OsVariant::Vardo28).textRoom;
        // Lines of 40 columns and their breaks: as many whole lines as the room holds.
        const int fitting = (room - 1) / 41;
        QStringList names;
        QString text = QStringLiteral("T");
        // Two programs more than fit are passed in, but the expected text stops at the last whole
        // line; no part of a line may fill the rest of the room.
        for (int i = 0; i < fitting + 2; ++i) {
            names << QString(37, u'N');
            if (i < fitting)
                text += QStringLiteral("\n1  ") + QString(37, u'N');
        }
        QTest::newRow("lines past the room left out") << "T" << QList<int>(fitting + 2, 0x31) << names << text;
    }
    void menuFromPrograms()
    {
        QFETCH(QString, title);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        QList<MenuLineProgram> programs;
        // Keys and names belong together by index, so a row needs at least as many keys as names.
        for (int i = 0; i < names.size(); ++i)
            programs << MenuLineProgram{ keys[i], names[i] };
        QCOMPARE(menuTextFromPrograms(title, programs, osImageLayout(OsVariant::Vardo28)), text);
    }

    void settingByte_data();
    void settingByte();
    void menuText_data();
    void menuText();
    void configuredImageChangesOnlySettingBytes_data();
    void configuredImageChangesOnlySettingBytes();
    void lumoHasNothingToConfigure();
    void roundTripOfEveryKeyAndColour_data();
    void roundTripOfEveryKeyAndColour();
    void roundTripOfTexts_data();
    void roundTripOfTexts();
    void identification_data();
    void identification();
    void importOfShortFileReadsMissingBytesAsZero();
    void importOfColourByteOutsidePalette();
    void importReadsOnlyTheFrontOfARomImage();
    void patchOfWholeRomImageChangesOnlyMenuBytes_data();
    void patchOfWholeRomImageChangesOnlyMenuBytes();
    void patchOfShortFileGrows_data();
    void patchOfShortFileGrows();
};

void TestMenuImage::settingByte_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::newRow("first item") << 0 << 0x00;
    QTest::newRow("F1 key") << 0x85 << 0x85;
    QTest::newRow("last key") << 255 << 0xFF;
    // NoItem must end up as 0xFF, the same byte as key code 255; the byte alone can't tell the two
    // apart.
    QTest::newRow("no current item") << NoItem << 0xFF;
    QTest::newRow("only the low 8 bits") << 0x123 << 0x23;
}

void TestMenuImage::settingByte()
{
    QFETCH(int, index);
    QFETCH(int, stored);
    // Without the leading :: the name would find this test slot instead of the function under
    // test. Both sides are cast to quint8 so that QCOMPARE gets one type and 0xFF is not compared
    // as a negative char.
    QCOMPARE(quint8(::settingByte(index)), quint8(stored));
}

void TestMenuImage::menuText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<QByteArray>("area");
    QTest::newRow("empty editor gives spaces") << QString() << 5 << QByteArray("     ");
    QTest::newRow("line break is a carriage return") << QStringLiteral("A\nB") << 5 << QByteArray("A\rB  ");
    QTest::newRow("exactly the room, no padding") << QStringLiteral("ABCDE") << 5 << QByteArray("ABCDE");
    QTest::newRow("one more loses the last") << QStringLiteral("ABCDEF") << 5 << QByteArray("ABCDE");
    QTest::newRow("small letters unchanged") << QStringLiteral("abc") << 3 << QByteArray("abc");
    // Typed spaces give the same bytes as the padding, which is why they can't come back when the
    // text is read.
    QTest::newRow("typed trailing spaces") << QStringLiteral("A  ") << 5 << QByteArray("A    ");
    QTest::newRow("Latin-1 character") << QStringLiteral("\u00E9") << 2 << QByteArray("\xE9 ");
    // The length 4 is given because the literal contains a zero byte; without it the QByteArray
    // would end after "A".
    QTest::newRow("above U+00FF is 0x00") << QStringLiteral("A\u20ACB") << 4 << QByteArray("A\0B ", 4);
    QTest::newRow("line break cut at the room") << QStringLiteral("ABCD\nE") << 4 << QByteArray("ABCD");
}

void TestMenuImage::menuText()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QByteArray, area);
    // The area is as long as the room in each row, whether the text was padded or cut, so the
    // bytes behind it keep their place.
    QCOMPARE(encodeMenuText(text, room), area);
}

// Two other tests call this function for their rows as well, so a variant added to menuVariants
// reaches them too, and a column added here has to suit all three.
void TestMenuImage::configuredImageChangesOnlySettingBytes_data()
{
    QTest::addColumn<OsVariant>("variant");
    for (OsVariant variant : menuVariants)
        QTest::newRow(qPrintable(variantName(variant))) << variant;
}

void TestMenuImage::configuredImageChangesOnlySettingBytes()
{
    QFETCH(OsVariant, variant);
    const OsImageLayout &layout = osImageLayout(variant);
    const QByteArray base = fixtureOsImage(variant);
    const MenuSettings settings = unusualSettings();
    const QByteArray image = configuredOsImage(base, layout, settings);

    QCOMPARE(image.size(), layout.imageSize);
    // These offsets are the bytes that settings may write. An offset missing from the list makes
    // the loop below fail on a byte that was changed rightly.
    const std::vector<int> owned = layout.settingOffsets();
    for (int i = 0; i < image.size(); ++i) {
        if (std::find(owned.begin(), owned.end(), i) == owned.end())
            QVERIFY2(image[i] == base[i], qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }
    QCOMPARE(quint8(image[layout.borderColourOffset]), quint8(14));
    QCOMPARE(quint8(image[layout.backgroundColourOffset]), quint8(6));
    QCOMPARE(quint8(image[layout.textColourOffset]), quint8(1));
    // A bank without a key byte has NoOffset, which must not be used as an index into the image.
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            QCOMPARE(quint8(image[layout.keyOffsets[bank]]), quint8(0x85 + bank));
    }
    // The 9 characters of the text and the first space of the padding: the line break has become a
    // carriage return, and the rest of the area is filled with spaces.
    QCOMPARE(image.mid(layout.textOffset, 10), QByteArray("HELLO\rC64 "));
    QCOMPARE(image[layout.terminatorOffset], '\0');
}

void TestMenuImage::lumoHasNothingToConfigure()
{
    // Settings are passed in all the same, and the result must equal the base byte for byte
    // instead of being an error or an empty image.
    const QByteArray base = fixtureOsImage(OsVariant::Lumo);
    QCOMPARE(configuredOsImage(base, osImageLayout(OsVariant::Lumo), unusualSettings()), base);
}

void TestMenuImage::roundTripOfEveryKeyAndColour_data()
{
    configuredImageChangesOnlySettingBytes_data();
}

void TestMenuImage::roundTripOfEveryKeyAndColour()
{
    QFETCH(OsVariant, variant);
    const OsImageLayout &layout = osImageLayout(variant);
    const QByteArray base = fixtureOsImage(variant);
    // One image for each key code, with the same code in all banks. The colours run through the
    // palette along with it.
    for (int code = 0; code < KeyCodeCount; ++code) {
        MenuSettings settings;
        settings.keys.fill(code);
        // The steps 0, 5 and 11 keep the three colours apart for any code, so swapped colour bytes
        // are noticed. Code 20 gives 4, 9 and 15 with the 16 colours of the C64.
        settings.borderColour = code % C64ColourCount;
        settings.backgroundColour = (code + 5) % C64ColourCount;
        settings.textColour = (code + 11) % C64ColourCount;
        const MenuSettings read = readMenuSettings(configuredOsImage(base, layout, settings), layout);
        for (int bank = 0; bank < MaxBanks; ++bank) {
            // Banks the layout has no byte for can't keep the code; reading gives them their start
            // key.
            const int expected = layout.keyOffsets[bank] != NoOffset ? code : MenuSettings::startKeys()[bank];
            QCOMPARE(read.keys[bank], expected);
        }
        QCOMPARE(read.borderColour, settings.borderColour);
        QCOMPARE(read.backgroundColour, settings.backgroundColour);
        QCOMPARE(read.textColour, settings.textColour);
    }
}

void TestMenuImage::roundTripOfTexts_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    for (OsVariant variant : menuVariants) {
        const int room = osImageLayout(variant).textRoom;
        // The variant goes into the row names, because the same cases are added once for each
        // variant.
        const QString name = variantName(variant) + QStringLiteral(": ");
        const QString full(room, u'X');
        QTest::newRow(qPrintable(name + QStringLiteral("line breaks")))
            << variant << QStringLiteral("1 GAME\n2 DEMO\n\nPRESS A KEY") << QStringLiteral("1 GAME\n2 DEMO\n\nPRESS A KEY");
        QTest::newRow(qPrintable(name + QStringLiteral("trailing spaces dropped")))
            << variant << QStringLiteral("MENU   ") << QStringLiteral("MENU");
        // Only spaces are dropped at the end. A line break is stored as a carriage return, so it
        // ends the trimming even with padding behind it.
        QTest::newRow(qPrintable(name + QStringLiteral("trailing line break kept")))
            << variant << QStringLiteral("MENU\n") << QStringLiteral("MENU\n");
        QTest::newRow(qPrintable(name + QStringLiteral("above U+00FF comes back as U+0000")))
            << variant << QStringLiteral("A\u20ACB") << QStringLiteral("A") + QChar(0) + u'B';
        // A text as long as the room leaves no padding, so reading has to stop at the end of the
        // area and not at a space.
        QTest::newRow(qPrintable(name + QStringLiteral("exactly the room"))) << variant << full << full;
        QTest::newRow(qPrintable(name + QStringLiteral("room plus one"))) << variant << full + u'Y' << full;
        QTest::newRow(qPrintable(name + QStringLiteral("empty"))) << variant << QString() << QString();
    }
}

void TestMenuImage::roundTripOfTexts()
{
    QFETCH(OsVariant, variant);
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    const OsImageLayout &layout = osImageLayout(variant);
    MenuSettings settings;
    settings.text = text;
    const MenuSettings read = readMenuSettings(configuredOsImage(fixtureOsImage(variant), layout, settings), layout);
    QCOMPARE(read.text, readBack);
    // With the text replaced by what reading gives, the whole structs can be compared: this also
    // shows that the default colours and keys survive the trip.
    settings.text = readBack;
    QCOMPARE(read, settings);
}

void TestMenuImage::identification_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("recognised");
    const QByteArray vardo28 = fixtureOsImage(OsVariant::Vardo28);
    const QByteArray vardo216 = fixtureOsImage(OsVariant::Vardo216);
    QTest::newRow("Vardo 2.8 image as 2.8") << OsVariant::Vardo28 << vardo28 << true;
    QTest::newRow("Vardo 2.16 image as 2.16") << OsVariant::Vardo216 << vardo216 << true;
    QTest::newRow("Vardo 2.16 image as 2.8") << OsVariant::Vardo28 << vardo216 << false;
    QTest::newRow("Lumo image as 2.8") << OsVariant::Vardo28 << fixtureOsImage(OsVariant::Lumo) << false;
    // Recognition of 2.8 needs the first 73 bytes and no more, so a file cut off behind them still
    // counts, and one byte less does not. The empty file must be refused without reading past its
    // end.
    QTest::newRow("73 bytes are enough") << OsVariant::Vardo28 << vardo28.left(73) << true;
    QTest::newRow("72 bytes are too few") << OsVariant::Vardo28 << vardo28.left(72) << false;
    QTest::newRow("empty file") << OsVariant::Vardo216 << QByteArray() << false;
}

void TestMenuImage::identification()
{
    QFETCH(OsVariant, variant);
    QFETCH(QByteArray, file);
    QFETCH(bool, recognised);
    QCOMPARE(looksLikeOsImage(file, osImageLayout(variant)), recognised);
}

void TestMenuImage::importOfShortFileReadsMissingBytesAsZero()
{
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    // The cut at 110 bytes leaves the border colour in the file but not the keys of banks 0 to 7
    // or the text area.
    QByteArray file = fixtureOsImage(OsVariant::Vardo28).left(110);
    file[layout.borderColourOffset] = 3;
    const MenuSettings read = readMenuSettings(file, layout);
    QCOMPARE(read.borderColour, 3);
    for (int bank = 0; bank < 8; ++bank)
        QCOMPARE(read.keys[bank], 0);
    // Zero bytes are characters here, not padding: the text comes back as long as the room and is
    // not trimmed to an empty one.
    QCOMPARE(read.text, QString(layout.textRoom, QChar(0)));
}

void TestMenuImage::importOfColourByteOutsidePalette()
{
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo216);
    QByteArray file = fixtureOsImage(OsVariant::Vardo216);
    // 16 is the first value past the palette and 15 the last one inside it. 0xFF is what an unset
    // colour is saved as, so it must read as unset again.
    file[layout.borderColourOffset] = 16;
    file[layout.backgroundColourOffset] = char(0xFF);
    file[layout.textColourOffset] = 15;
    const MenuSettings read = readMenuSettings(file, layout);
    QCOMPARE(read.borderColour, NoItem);
    QCOMPARE(read.backgroundColour, NoItem);
    QCOMPARE(read.textColour, 15);
    // Saved again, a list without a current item stores 0xFF.
    const QByteArray saved = configuredOsImage(file, layout, read);
    // The byte was 16 in the file; reading turned it into NoItem, so the old value is not carried
    // over.
    QCOMPARE(quint8(saved[layout.borderColourOffset]), quint8(0xFF));
}

void TestMenuImage::importReadsOnlyTheFrontOfARomImage()
{
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    MenuSettings settings = unusualSettings();
    settings.text = QStringLiteral("A");
    QByteArray rom = configuredOsImage(fixtureOsImage(OsVariant::Vardo28), layout, settings);
    // The bytes behind the image are filled with Z up to 64 KB. If reading went on past the text
    // area, they would turn up behind the "A".
    rom.append(QByteArray(65536 - rom.size(), 'Z'));
    QCOMPARE(readMenuSettings(rom, layout), asStored(settings, layout));
}

void TestMenuImage::patchOfWholeRomImageChangesOnlyMenuBytes_data()
{
    configuredImageChangesOnlySettingBytes_data();
}

void TestMenuImage::patchOfWholeRomImageChangesOnlyMenuBytes()
{
    QFETCH(OsVariant, variant);
    const OsImageLayout &layout = osImageLayout(variant);
    QByteArray rom = fixtureOsImage(variant);
    // The factor 7 is odd, so any 256 neighbouring bytes of the filling all differ, and bytes
    // moved by a small distance are noticed as well as overwritten ones.
    for (int i = rom.size(); i < 131072; ++i)
        rom.append(char(i * 7));
    const QByteArray patched = patchedOsImage(rom, layout, unusualSettings());
    // Patching keeps the length of a file that is long enough; nothing behind the image is cut
    // off.
    QCOMPARE(patched.size(), rom.size());
    const std::vector<int> owned = layout.settingOffsets();
    for (int i = 0; i < rom.size(); ++i) {
        if (std::find(owned.begin(), owned.end(), i) == owned.end())
            QVERIFY2(patched[i] == rom[i], qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }
    QCOMPARE(readMenuSettings(patched, layout), asStored(unusualSettings(), layout));
}

void TestMenuImage::patchOfShortFileGrows_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("patchedSize");
    // The new size is the end of the variant's text area and doesn't depend on the old one: 50 and
    // 400 bytes both grow to 482.
    QTest::newRow("Vardo 2.8, 50 bytes") << OsVariant::Vardo28 << 50 << 482;
    QTest::newRow("Vardo 2.16, empty file") << OsVariant::Vardo216 << 0 << 639;
    QTest::newRow("Vardo 2.8, ends inside the text area") << OsVariant::Vardo28 << 400 << 482;
}

void TestMenuImage::patchOfShortFileGrows()
{
    QFETCH(OsVariant, variant);
    QFETCH(int, fileSize);
    QFETCH(int, patchedSize);
    const OsImageLayout &layout = osImageLayout(variant);
    // 0x77 is neither zero nor a space, so a byte kept from the file can be told from a filled gap
    // and from the text's padding.
    const QByteArray file(fileSize, char(0x77));
    const QByteArray patched = patchedOsImage(file, layout, unusualSettings());
    QCOMPARE(patched.size(), patchedSize);
    QCOMPARE(patched[patchedSize - 1], ' ');   // the last byte of the text area, no terminator behind it
    const std::vector<int> owned = layout.settingOffsets();
    for (int i = 0; i < patched.size(); ++i) {
        if (std::find(owned.begin(), owned.end(), i) != owned.end())
            continue;
        // Bytes that no setting owns keep the file's value or, past its old end, become zero. With
        // a file of 50 bytes, byte 49 would still be 0x77 and byte 50 zero.
        const char expected = i < fileSize ? char(0x77) : '\0';
        QVERIFY2(patched[i] == expected, qPrintable(QStringLiteral("byte %1").arg(i)));
    }
}

// Runs the slots without creating an application object. The moc output is included behind the
// class because Q_OBJECT stands in a .cpp file; without it the meta-object would be missing at
// link time.
QTEST_APPLESS_MAIN(TestMenuImage)
#include "tst_menuimage.moc"
