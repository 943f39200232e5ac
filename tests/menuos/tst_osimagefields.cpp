// The menu OS images as the tool carries them: exact sizes, the cartridge header, and every fixed field
// at its offset with its resource value, each as the operand of the instruction it belongs to.

#include "core/menuos/menuimage.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"
#include "variantname.h"

#include <QFile>
#include <QTest>

// Makes the enum usable as a column type, which addColumn and QFETCH look up through Qt's metatype
// system.
Q_DECLARE_METATYPE(OsVariant)

namespace {

// 6502 opcodes whose operands the fields are.
constexpr int LdaImmediate = 0xA9;
constexpr int LdyImmediate = 0xA0;
constexpr int CmpImmediate = 0xC9;
constexpr int SbcImmediate = 0xE9;
// Unlike the immediate opcodes above, this one takes a two-byte operand, low byte first.
constexpr int LdaAbsoluteY = 0xB9;
// Marks fields that are plain data; -1 lies outside 0-255, so it can't equal an opcode.
constexpr int NoOpcode = -1;

// Takes ints so that callers can pass expressions such as address >> 8 without narrowing errors;
// the cast to char keeps only the low 8 bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values)
        array.append(char(value));
    return array;
}

// Operand order of the 6502: $8123 becomes 23 81.
QByteArray littleEndian(int word) { return bytes({word & 0xFF, (word >> 8) & 0xFF}); }

// The values must be streamed in the order of the addColumn calls: variant, offset, value, opcode.
// The offset is that of the field's first byte, so an opcode, if given, lies one byte before it.
void addField(OsVariant variant, const char *field, int offset, const QByteArray &value, int opcode)
{
    QTest::addRow("%s: %s", variantName(variant), field) << variant << offset << value << opcode;
}

} // namespace

class TestOsImageFields : public QObject
{
    Q_OBJECT

private slots:
    void resourceHasTheImageSize_data()
    {
        QTest::addColumn<OsVariant>("variant");
        for (int index = 0; index < OsVariantCount; ++index)
            QTest::newRow(variantName(OsVariant(index))) << OsVariant(index);
    }

    // Reads the resource file directly, whereas the field test takes its bytes from
    // builtInOsImage.
    void resourceHasTheImageSize()
    {
        QFETCH(OsVariant, variant);
        const OsImageLayout &layout = osImageLayout(variant);
        QFile resource(QString::fromLatin1(layout.resourcePath));
        QVERIFY2(resource.open(QIODevice::ReadOnly), layout.resourcePath);
        QCOMPARE(resource.readAll().size(), qsizetype(layout.imageSize));
    }

    void fieldHoldsItsResourceValue_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("opcode"); // the instruction whose operand the field is

        // Default-constructed settings supply the expected colours and keys, so changing a default
        // in MenuSettings without changing the images fails these rows.
        const MenuSettings start;
        for (int index = 0; index < OsVariantCount; ++index) {
            const OsVariant variant = OsVariant(index);
            const OsImageLayout &layout = osImageLayout(variant);
            const int firstProgram = layout.firstProgramAddress();
            // Offsets 0-3 hold the cold and warm start vectors, both $8009 with the low byte
            // first; the signature follows at offset 4, its three letters with bit 7 set.
            addField(variant, "cartridge header: start vectors $8009 and CBM80", 0,
                     bytes({0x09, 0x80, 0x09, 0x80, 0xC3, 0xC2, 0xCD, 0x38, 0x30}), NoOpcode);
            addField(variant, "first program's address, low byte", FirstProgramLowOffset,
                     bytes({firstProgram & 0xFF}), LdaImmediate);
            addField(variant, "first program's address, high byte", FirstProgramHighOffset,
                     bytes({firstProgram >> 8}), LdaImmediate);
            addField(variant, "load address $0801, low byte", LoadAddressLowOffset,
                     bytes({BasicStart & 0xFF}), LdaImmediate);
            addField(variant, "load address $0801, high byte", LoadAddressHighOffset,
                     bytes({BasicStart >> 8}), LdaImmediate);
            addField(variant, "rewind byte", layout.rewindOffset,
                     bytes({layout.identificationByte()}), SbcImmediate);
            // The layout stores an offset into the image; adding the cartridge base turns it into
            // the address the CPU uses.
            addField(variant, "address of the bank-switch routine", layout.bankSwitchAddressOffset,
                     littleEndian(CartridgeBase + layout.bankSwitchOffset), LdaAbsoluteY);
            // The rows below use offsets of the menu's fields, so a variant without a menu must
            // leave the loop body here.
            if (!layout.hasMenu())
                continue;
            addField(variant, "border colour", layout.borderColourOffset, bytes({start.borderColour}), LdaImmediate);
            addField(variant, "background colour", layout.backgroundColourOffset,
                     bytes({start.backgroundColour}), LdaImmediate);
            addField(variant, "text colour", layout.textColourOffset, bytes({start.textColour}), LdaImmediate);
            // The text address is split over two instructions, high byte in Y and low byte in A,
            // the registers in which BASIC's STROUT expects it.
            addField(variant, "text address, high byte", layout.textAddressHighOffset,
                     bytes({layout.textAddress() >> 8}), LdyImmediate);
            addField(variant, "text address, low byte", layout.textAddressLowOffset,
                     bytes({layout.textAddress() & 0xFF}), LdaImmediate);
            addField(variant, "text area of spaces", layout.textOffset, QByteArray(layout.textRoom, ' '), NoOpcode);
            addField(variant, "text terminator", layout.terminatorOffset, bytes({0x00}), NoOpcode);
            for (int bank = 0; bank < MaxBanks; ++bank) {
                // Banks for which the layout has no key comparison get no row.
                if (layout.keyOffsets[bank] == NoOffset)
                    continue;
                // The bank is one hex digit, so bank 10 gives "KEY OF BANK A"; the named array
                // keeps the characters alive during the call.
                const QByteArray field = QStringLiteral("key of bank %1").arg(bank, 1, 16).toUpper().toLatin1();
                addField(variant, field.constData(), layout.keyOffsets[bank], bytes({start.keys[bank]}), CmpImmediate);
            }
        }
    }

    void fieldHoldsItsResourceValue()
    {
        QFETCH(OsVariant, variant);
        QFETCH(int, offset);
        QFETCH(QByteArray, value);
        QFETCH(int, opcode);
        const QByteArray image = builtInOsImage(variant);
        // mid() cuts off at the image's end, so a field reaching past it fails the comparison
        // instead of reading out of range; hex makes a mismatch readable.
        QCOMPARE(image.mid(offset, value.size()).toHex(' '), value.toHex(' '));
        // The header at offset 0 has no byte before it, so NoOpcode must skip this check. Both
        // sides become quint8 because char may be signed, which would turn $A9 into -87.
        if (opcode != NoOpcode)
            QCOMPARE(quint8(image.at(offset - 1)), quint8(opcode));
    }
};

QTEST_APPLESS_MAIN(TestOsImageFields)
#include "tst_osimagefields.moc"
