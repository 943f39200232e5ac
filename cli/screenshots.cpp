#include "cli/screenshots.h"

#include "core/c64/palette.h"
#include "core/menuos/menukeys.h"

#include <QBuffer>
#include <QImage>
#include <QSet>

namespace {

// The frame a key's boot leaves: its program's at the end of the run, or the boot's own where the
// run never began.
const kelpasim::VicFrame &lastFrame(const KeyResult &key)
{
    return key.run.frame.pixels.empty() ? key.finalFrame : key.run.frame;
}

// PATH with "-" and the bank's digit in front of the suffix of its file name.
QString pathForBank(const QString &path, int bank)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype insertAt = dot > nameStart ? dot : path.size();
    return path.left(insertAt) + u'-' + bankDigit(bank) + path.mid(insertAt);
}

} // namespace

QByteArray framePng(const kelpasim::VicFrame &frame)
{
    QImage image(kelpasim::VicFrame::width, kelpasim::VicFrame::height, QImage::Format_Indexed8);
    image.setColorCount(C64ColourCount);
    for (int i = 0; i < C64ColourCount; ++i)
        image.setColor(i, qRgb(c64Palette[std::size_t(i)].red, c64Palette[std::size_t(i)].green, c64Palette[std::size_t(i)].blue));
    for (int y = 0; y < kelpasim::VicFrame::height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < kelpasim::VicFrame::width; ++x)
            line[x] = frame.pixels.empty() ? 0 : frame.at(x, y);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QList<OutputFile> screenshotFiles(const BootCheckResult &result, const QString &path)
{
    QList<const KeyResult *> booted;
    for (const KeyResult &key : result.keys) {
        if (key.outcome != KeyOutcome::NoBankHasKey)
            booted << &key;
    }
    if (booted.size() == 1)
        return { { path, framePng(lastFrame(*booted.first())) } };
    QList<OutputFile> files;
    QSet<int> banks; // a key given twice starts its bank once
    for (const KeyResult *key : booted) {
        const int bank = key->chosenBank.value_or(0);
        if (!banks.contains(bank)) {
            banks.insert(bank);
            files.append({ pathForBank(path, bank), framePng(lastFrame(*key)) });
        }
    }
    return files;
}
