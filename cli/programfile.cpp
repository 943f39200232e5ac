/*
 * Resolves one command-line argument to the bytes of one program, taken from a plain file or from
 * an entry of an image. The argument is split into path and selector, the image is read once, the
 * selector becomes an index into its directory, and that index picks the name, the type and the
 * bytes. Each refusal ends the run in fail or failUsage, which do not return, so a later step can
 * rely on the checks before it.
 */
#include "cli/programfile.h"

#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "core/clitext.h"
#include "core/diskimages/petsciinames.h"

#include <array>

namespace {

// What follows an image's name: the entry's name, or its number.
constexpr char16_t NameMark = u':';
constexpr char16_t NumberMark = u'#';

// The mark, not an empty selector, tells a whole image from a chosen entry: "a.d64" has no mark,
// while "a.d64:" has one and an empty selector.
struct ImageArgument {
    QString path;
    QChar mark;        // NameMark, NumberMark, or none: the image named whole
    QString selector;
};

// The image's name ends at the first suffix .d64 or .t64 that a mark follows; a name with such a suffix
// and no mark names the image whole.
std::optional<ImageArgument> imageArgument(const QString &argument)
{
    constexpr std::array<const char *, 2> suffixes = { ".d64", ".t64" };
    // For "games.d64#2" the suffix is found at 5 and after is 9, where the # stands: the path is
    // "games.d64" and the selector "2". A suffix followed by anything else, as in
    // "old.d64.dir/b.t64:X", lets the search go on.
    for (qsizetype end = 0; end < argument.size(); ++end) {
        for (const char *suffix : suffixes) {
            const QLatin1String text(suffix);
            if (QStringView(argument).mid(end).startsWith(text, Qt::CaseInsensitive)) {
                const qsizetype after = end + text.size();
                // Tested before the marks, because argument[after] would lie past the end here.
                if (after == argument.size())
                    return ImageArgument{ argument, {}, {} };
                if (argument[after] == NameMark || argument[after] == NumberMark)
                    return ImageArgument{ argument.left(after), argument[after], argument.mid(after + 1) };
            }
        }
    }
    return std::nullopt;
}

QString entryText(const ImageEntry &entry)
{
    return QStringLiteral("\"%1\"").arg(escapedPetsciiName(entry.name()));
}

// "#1 "PONG" PRG, #2 "NOTES" SEQ": what the image holds, as a refusal lists it.
QString entriesText(const ImageDirectory &directory)
{
    if (directory.entries.isEmpty())
        return cliText("it holds no entry");
    QStringList entries;
    // Numbers start at 1, as selectedEntry expects them. Name and type go in with a single arg
    // call, so that a "%3" inside a name is not taken for a place marker.
    for (int i = 0; i < directory.entries.size(); ++i)
        entries << QStringLiteral("#%1 %2 %3")
                       .arg(i + 1)
                       .arg(entryText(directory.entries[i]), fileTypeName(directory.entries[i].typeByte));
    return cliText("it holds %1").arg(entries.join(QStringLiteral(", ")));
}

ProgramImage readImage(const QString &path)
{
    const ProgramFileKind kind = programFileKindOf(path);
    if (kind == ProgramFileKind::Program)
        fail(cliText("%1 is neither a disk or tape image (.d64, .t64) nor a .p00 file").arg(path));
    // The kind found from the path also sets how many bytes may be read.
    ProgramImage image = programImageFrom(readInputFile(path, fileLimitOf(kind)), kind);
    if (!image.error.isEmpty())
        fail(cliText("%1: %2").arg(path, image.error));
    return image;
}

int selectedEntry(const ImageArgument &argument, const ProgramImage &image)
{
    const ImageDirectory &directory = image.directory;
    if (argument.mark.isNull())
        failUsage(cliText("%1 is an image: name an entry as %1:NAME or %1#N; %2")
                      .arg(argument.path, entriesText(directory)));
    // "#2" gives index 1. Text that is no number, "#0" and a number above the count of entries are
    // usage errors, so the index returned lies within the directory.
    if (argument.mark == NumberMark) {
        bool ok = false;
        const int number = argument.selector.toInt(&ok);
        if (!ok || number < 1 || number > directory.entries.size())
            failUsage(cliText("%1 has no entry #%2; %3").arg(argument.path, argument.selector, entriesText(directory)));
        return number - 1;
    }
    // A name that cannot be turned into PETSCII is a usage error; one that can, but matches
    // nothing, is an ordinary failure, since that depends on what the image holds.
    const std::optional<QByteArray> pattern = typedPetsciiName(argument.selector);
    if (!pattern)
        failUsage(cliText("\"%1\" is no C64 file name (a character the C64 has no key for, or a broken \\xHH)")
                      .arg(argument.selector));
    const std::optional<int> entry = entryMatching(directory, *pattern);
    if (!entry)
        fail(cliText("%1: no entry answers to \"%2\"; %3")
                 .arg(argument.path, escapedPetsciiName(*pattern), entriesText(directory)));
    return *entry;
}

} // namespace

ProgramFile readProgramFile(const QString &argument)
{
    ProgramFile file;
    const std::optional<ImageArgument> image = imageArgument(argument);
    const ProgramFileKind kind = programFileKindOf(argument);
    // An image named whole does not count as a plain file: it goes on to selectedEntry, which
    // refuses it and lists the entries.
    if (!image && kind != ProgramFileKind::Pc64File) {
        file.path = argument;
        file.name = argument;
        file.bytes = readInputFile(argument, ProgramFileLimit);
        return file;
    }
    file.path = image ? image->path : argument;
    const ProgramImage read = readImage(file.path);
    // A .p00 file named by itself has no selector, so its first entry is taken.
    const int index = image ? selectedEntry(*image, read) : 0;
    const ImageEntry &entry = read.directory.entries[index];
    file.imageEntry = entry.name();
    // Set before the type is checked, because the refusal below names the entry with it.
    file.name = cliText("%1: %2").arg(file.path, escapedPetsciiName(entry.name()));
    if (!entry.isProgram())
        fail(cliText("%1 is a %2 file, not a program (PRG)")
                 .arg(file.name, (entry.typeByte & ClosedBit) ? fileTypeName(entry.typeByte)
                                                               : cliText("never closed %1").arg(fileTypeName(entry.typeByte))));
    const EntryFile bytes = entryFile(read, index);
    if (!bytes.error.isEmpty())
        fail(cliText("%1: %2").arg(file.path, bytes.error));
    file.bytes = bytes.bytes;
    return file;
}

ProgramImage readProgramImageFile(const QString &path)
{
    return readImage(path);
}

QString programArgumentsHelp()
{
    return cliText("C64 programs, in cartridge order: .prg or .p00 files, or entries of a disk or tape image as "
                   "IMAGE.d64:NAME (the first that LOAD\"NAME\",8 loads, * and ? as the 1541 reads them) or "
                   "IMAGE.d64#N (the N-th entry that `list IMAGE` shows), the same for .t64.");
}
