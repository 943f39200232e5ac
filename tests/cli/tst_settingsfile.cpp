#include "cli/clifailure.h"
#include "cli/settingsfile.h"
#include "core/menuos/menuimage.h"

#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(OsVariant)

namespace {

// What `import` prints, read back as `patch --settings` reads it, then written into the image.
QByteArray patchedWithImportedSettings(const QByteArray &image, OsVariant variant)
{
    CartridgeSettings settings;
    settings.variant = variant;
    settings.menu = readExactMenuSettings(image, settings.layout());
    const QString file = formatSettingsFile(settings, QStringLiteral("Menu settings of image.bin"));
    try {
        const CartridgeSettings read = resolveSettings({ parseSettingsFile(file, QStringLiteral("image.txt")) });
        return patchedOsImage(image, read.layout(), read.menu);
    } catch (const CliFailure &failure) {
        qWarning().noquote() << failure.message << "\n" << file;
        return {};
    }
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void importThenPatchGivesTheImageBack_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<QByteArray>("alphabet");   // the bytes the menu fields are drawn from; empty: any byte
        QTest::addColumn<quint32>("seed");
        const QByteArray anyByte;
        // Bytes that a text decoding or a settings file line could turn: line ends, blanks, escapes.
        const QByteArray awkward("\x0A\x0D\x20\x5C\x00\x09\x7F\x80\xA0\xE9\xFF" "xn#=", 15);
        for (OsVariant variant : { OsVariant::Vardo28, OsVariant::Vardo216 }) {
            const char *name = variant == OsVariant::Vardo28 ? "Vardo 2.8" : "Vardo 2.16";
            QTest::addRow("%s, every menu byte random", name) << variant << anyByte << quint32(1);
            QTest::addRow("%s, line ends, blanks, backslashes and high bytes", name) << variant << awkward << quint32(2);
            QTest::addRow("%s, all spaces and line feeds", name) << variant << QByteArray(" \n") << quint32(3);
        }
    }

    // A settings file carries every byte the menu fields can hold: a colour byte that names no C64
    // colour, a 0x0A that the window's text would turn into a line break, spaces at the end.
    void importThenPatchGivesTheImageBack()
    {
        QFETCH(OsVariant, variant);
        QFETCH(QByteArray, alphabet);
        QFETCH(quint32, seed);
        const OsImageLayout &layout = osImageLayout(variant);
        const std::vector<int> fields = layout.settingOffsets();
        QRandomGenerator random(seed);
        for (int round = 0; round < 300; ++round) {
            QByteArray image(layout.imageSize, '\0');
            for (char &byte : image)
                byte = char(random.bounded(256));
            for (int offset : fields)
                image[offset] = alphabet.isEmpty() ? char(random.bounded(256)) : alphabet[random.bounded(alphabet.size())];
            const QByteArray patched = patchedWithImportedSettings(image, variant);
            if (patched != image) {
                qsizetype at = 0;
                while (at < image.size() && at < patched.size() && image[at] == patched[at])
                    ++at;
                QFAIL(qPrintable(QStringLiteral("round %1: differs at offset %2").arg(round).arg(at)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
