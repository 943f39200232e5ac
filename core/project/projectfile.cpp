/*
 * Turns a project into lines of name=value and back. parseProjectFile offers each line to
 * readSettingLine first and to readProjectLine second, stops at the first problem with the error
 * set, and puts the menu settings together after the last line. formatProjectFile writes the
 * project's own lines with the same name constants and word tables that the parser compares with,
 * so a change there touches both directions. projectProgram and missingProgram convert between a
 * program line and a program entry; the size and checksum they carry let changedSinceSaved tell
 * whether an entry still matches its line.
 */
#include "core/project/projectfile.h"

#include "core/cartridge/movestart.h"
#include "core/clitext.h"
#include "core/diskimages/petsciinames.h"
#include "core/hextext.h"
#include "core/menuos/menuimage.h"
#include "core/project/settingslines.h"
#include "core/project/settingvalues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <bit>

namespace {

constexpr char versionName[] = "kelpabuild-project";
constexpr char fillName[] = "fill";
constexpr char repeatName[] = "repeat";
constexpr char splitName[] = "split";
constexpr char programLineName[] = "program";
constexpr char romName[] = "rom";
constexpr char crtName[] = "crt";
constexpr char testBootCartridgeName[] = "testboot.cartridge";
constexpr char testBootRomsName[] = "testboot.roms";
constexpr char standInsWord[] = "standins";

// The cartridge modes' words, in the order of TestBootCartridgeMode.
constexpr const char *cartridgeModeWords[] = { "kelpa", "magicdesk" };

constexpr char loadOption[] = "load";
constexpr char basicOption[] = "basic";
constexpr char moveOption[] = "move";
constexpr char entryOption[] = "entry";
constexpr char sizeOption[] = "size";
constexpr char crcOption[] = "crc32";

// The words of a yes-or-no answer, true first: strip or keep a load address, wrap or keep a BASIC program.
struct AnswerWords {
    const char *yes;
    const char *no;
};
constexpr AnswerWords loadWords = { "strip", "keep" };
constexpr AnswerWords basicWords = { "wrap", "keep" };
constexpr AnswerWords splitWords = { "yes", "no" };

std::optional<bool> parseAnswer(const QString &word, const AnswerWords &words)
{
    if (word == QLatin1String(words.yes))
        return true;
    if (word == QLatin1String(words.no))
        return false;
    return std::nullopt;
}

QString answerWord(bool answer, const AnswerWords &words)
{
    return QLatin1String(answer ? words.yes : words.no);
}

// Backslashes are doubled first; the other order would double the ones just put before the
// semicolons. The path a;b\c becomes a\;b\\c, which programLineParts reads back as a;b\c.
QString escapedPath(const QString &path)
{
    QString escaped = path;
    escaped.replace(u'\\', QLatin1String("\\\\"));
    escaped.replace(u';', QLatin1String("\\;"));
    return escaped;
}

// The parts of a program line between its unescaped ';', the path's escapes resolved in the first.
// None for a '\' before anything but ';' or '\'.
std::optional<QStringList> programLineParts(const QString &value)
{
    QStringList parts{ QString() };
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u';') {
            parts << QString();
        } else if (value[i] == u'\\' && parts.size() == 1) {
            // Backslashes are escapes in the path alone; later parts keep theirs, so that
            // typedPetsciiName gets an entry name as it was written. A backslash that ends the
            // value is refused as well.
            if (i + 1 >= value.size() || (value[i + 1] != u';' && value[i + 1] != u'\\'))
                return std::nullopt;
            parts.last() += value[++i];
        } else {
            parts.last() += value[i];
        }
    }
    return parts;
}

// A program line's value into `program`; the problem, or empty.
QString readProgramLine(const QString &value, ProjectProgram &program)
{
    const std::optional<QStringList> parts = programLineParts(value);
    if (!parts || parts->first().trimmed().isEmpty())
        return cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "bad program path \"%1\" (\\; and \\\\ are known)")).arg(value);
    program.path = parts->first().trimmed();
    QSet<QString> seen;
    // Size and checksum have flags of their own because 0 is a valid value for both, so the fields
    // cannot tell whether they were given.
    bool sized = false;
    bool summed = false;
    for (const QString &part : parts->mid(1)) {
        // Without an equals sign indexOf gives -1 and left(-1) the whole part, so the part counts
        // as a name with an empty word. The first sign splits, so an entry name may hold further
        // ones.
        const qsizetype equals = part.indexOf(u'=');
        const QString name = part.left(equals).trimmed();
        const QString word = equals < 0 ? QString() : part.mid(equals + 1).trimmed();
        const QString bad = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "bad value \"%1\" for %2 of %3")).arg(word, name, program.path);
        if (seen.contains(name))
            return cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "%1 given twice for %2")).arg(name, program.path);
        seen.insert(name);
        if (name == QLatin1String(loadOption)) {
            program.loadAddressStripped = parseAnswer(word, loadWords);
            // Tests whether the word was readable, not what the answer is: keep stores false and
            // passes.
            if (!program.loadAddressStripped)
                return bad;
        } else if (name == QLatin1String(basicOption)) {
            program.basicStartChosen = parseAnswer(word, basicWords);
            if (!program.basicStartChosen)
                return bad;
        } else if (name == QLatin1String(entryOption)) {
            program.imageEntry = typedPetsciiName(word);
            if (!program.imageEntry || program.imageEntry->isEmpty())
                return bad;
        } else if (name == QLatin1String(moveOption)) {
            const std::optional<quint32> start = parseNumber(word, 0xFFFF);
            if (!start)
                return bad;
            program.moveStart = quint16(*start);
        } else if (name == QLatin1String(sizeOption)) {
            const std::optional<quint32> size = parseNumber(word, 0x7FFFFFFF);
            if (!size)
                return bad;
            program.size = *size;
            sized = true;
        } else if (name == QLatin1String(crcOption)) {
            // The eight digits are read as two halves of four, since a full 32-bit value need not
            // fit an int: 89abcdef gives 0x89AB and 0xCDEF, joined to 0x89ABCDEF. Shorter words
            // are refused, so leading zeros must be written.
            const std::optional<int> high = word.size() == 8 ? parseHexDigits(QStringView(word).first(4)) : std::nullopt;
            const std::optional<int> low = word.size() == 8 ? parseHexDigits(QStringView(word).last(4)) : std::nullopt;
            if (!high || !low)
                return bad;
            program.crc32 = quint32(*high) << 16 | quint32(*low);
            summed = true;
        } else {
            return cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "unknown answer \"%1\" for %2")).arg(name, program.path);
        }
    }
    // Both tests ask whether an answer was given, so load=keep next to move is refused as well.
    if (program.moveStart && program.loadAddressStripped)
        return cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "load and move given for %1: a move start keeps the load address")).arg(program.path);
    if (!sized || !summed)
        return cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "missing size or crc32 for %1")).arg(program.path);
    return {};
}

// The project's own lines; false for a name that is none of them.
bool readProjectLine(const KeyedLine &line, ProjectFile &project, QString &problem)
{
    // A result of true means that the name is known, even when its value is bad; the caller has to
    // look at problem as well.
    const QString &name = line.name;
    const QString &value = line.value;
    const QString bad = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "bad value \"%1\" for %2")).arg(value, name);
    if (name == QLatin1String(fillName)) {
        const QString lower = value.toLower();
        if (lower != QLatin1String("00") && lower != QLatin1String("ff"))
            problem = bad;
        project.rom.fillByte = lower == QLatin1String("00") ? char(0x00) : char(0xFF);
    } else if (name == QLatin1String(repeatName)) {
        const std::optional<quint32> copies = parseNumber(value, 8);
        const int exponent = copies ? int(std::countr_zero(*copies)) : -1;
        if (!copies || (1u << exponent) != *copies || exponent > LargestRepeatExponent)
            problem = bad;
        else
            project.rom.repeatExponent = exponent;
    } else if (name == QLatin1String(splitName)) {
        const std::optional<bool> split = parseAnswer(value, splitWords);
        if (!split)
            problem = bad;
        project.rom.splitEvenOdd = split.value_or(false);
    } else if (name == QLatin1String(programLineName)) {
        // The program is appended even when its line is bad and it is half filled;
        // parseProjectFile then returns with the error set, so callers must check the error before
        // they use the project.
        ProjectProgram program;
        problem = readProgramLine(value, program);
        project.programs << program;
    } else if (name == QLatin1String(testBootCartridgeName)) {
        // The position in cartridgeModeWords is the enum value: magicdesk at index 1 becomes the
        // mode with value 1, and formatProjectFile goes the same way back.
        const auto word = std::find_if(std::begin(cartridgeModeWords), std::end(cartridgeModeWords),
                                       [&](const char *mode) { return value == QLatin1String(mode); });
        if (word == std::end(cartridgeModeWords))
            problem = bad;
        else
            project.testBoot.cartridge = TestBootCartridgeMode(word - std::begin(cartridgeModeWords));
    } else if (name == QLatin1String(testBootRomsName)) {
        if (value.isEmpty())
            problem = bad;
        project.testBoot.romFolder = value == QLatin1String(standInsWord) ? QString() : value;
    } else if (name == QLatin1String(romName) || name == QLatin1String(crtName)) {
        (name == QLatin1String(romName) ? project.romOutput : project.crtOutput) = value;
    } else {
        return false;
    }
    return true;
}

} // namespace

ProjectRead parseProjectFile(const QString &content, const QString &fileName)
{
    ProjectRead read;
    const KeyedLines keyed = keyedLines(content, fileName);
    SettingsInput settings;
    settings.source = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "in %1")).arg(fileName);
    QSet<QString> seen;
    bool versionFound = false;
    for (const KeyedLine &line : keyed.lines) {
        const auto failed = [&](const QString &problem) {
            read.error = lineError(fileName, line.number, problem);
            return read;
        };
        // Until the version line has been accepted nothing else is interpreted, so a file of
        // another version is refused for its version and not for some name this parser does not
        // know.
        if (!versionFound) {
            if (line.name != QLatin1String(versionName))
                return failed(cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "not a KelpaBuild project: the first line is not kelpabuild-project=%1")).arg(ProjectFileVersion));
            if (line.value != QString::number(ProjectFileVersion))
                return failed(cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "project version \"%1\" is not known (this KelpaBuild reads version %2)")).arg(line.value).arg(ProjectFileVersion));
            versionFound = true;
            continue;
        }
        if (line.name != QLatin1String(programLineName) && seen.contains(line.name))
            return failed(cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "%1 given a second time")).arg(line.name));
        seen.insert(line.name);
        QString problem;
        // As with readProjectLine, true means a known name and problem holds what is wrong with
        // its value. The text becomes the error as it is, since readSettingLine was given the file
        // name, while the texts of readProjectLine get file and line from failed.
        if (readSettingLine(line, fileName, settings, problem)) {
            if (!problem.isEmpty()) {
                read.error = problem;
                return read;
            }
            continue;
        }
        if (!readProjectLine(line, read.project, problem))
            return failed(cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "unknown name \"%1\"")).arg(line.name));
        if (!problem.isEmpty())
            return failed(problem);
    }
    // Looked at after the loop, so a problem in one of the split lines is reported before the
    // error of the splitting.
    if (!keyed.error.isEmpty()) {
        read.error = keyed.error;
        return read;
    }
    if (!versionFound) {
        read.error = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "%1: not a KelpaBuild project: no kelpabuild-project=%2 line")).arg(fileName).arg(ProjectFileVersion);
        return read;
    }

    // The settings lines are collected one by one, so variant and menu are settled here, when the
    // last has been read. Without a variant Vardo 2.8 is taken.
    ProjectFile &project = read.project;
    project.variant = settings.variant.value_or(OsVariant::Vardo28);
    project.menu = settings.menuSettings();
    project.settings = settings;
    return read;
}

QString formatProjectFile(const ProjectFile &project)
{
    QString file = QStringLiteral("# KelpaBuild project\n");
    file += QLatin1String(versionName) + u'=' + QString::number(ProjectFileVersion) + u'\n';
    file += settingsLines(project.variant, project.menu);
    file += QLatin1String(fillName) + u'=' + (project.rom.fillByte == 0 ? QLatin1String("00") : QLatin1String("ff")) + u'\n';
    // The file holds the number of copies, the project its exponent: exponent 3 is written as 8.
    file += QLatin1String(repeatName) + u'=' + QString::number(1 << project.rom.repeatExponent) + u'\n';
    file += QLatin1String(splitName) + u'=' + answerWord(project.rom.splitEvenOdd, splitWords) + u'\n';
    for (const ProjectProgram &program : project.programs) {
        QString line = QLatin1String(programLineName) + u'=' + escapedPath(program.path);
        // A semicolon in the entry name is written as a hex escape, because programLineParts
        // splits at each one after the path and knows no backslash for it there.
        if (program.imageEntry)
            line += QStringLiteral("; %1=%2").arg(QLatin1String(entryOption),
                                                   escapedPetsciiName(*program.imageEntry).replace(u';', hexEscape(';')));
        // Written when there is an answer, so a question left open is still open after the file
        // has been read back.
        if (program.loadAddressStripped)
            line += QStringLiteral("; %1=%2").arg(QLatin1String(loadOption), answerWord(*program.loadAddressStripped, loadWords));
        if (program.moveStart)
            line += QStringLiteral("; %1=%2").arg(QLatin1String(moveOption), hexCode(*program.moveStart));
        if (program.basicStartChosen)
            line += QStringLiteral("; %1=%2").arg(QLatin1String(basicOption), answerWord(*program.basicStartChosen, basicWords));
        line += QStringLiteral("; %1=%2; %3=%4")
                    .arg(QLatin1String(sizeOption))
                    .arg(program.size)
                    .arg(QLatin1String(crcOption), hexDigits(program.crc32, 8, HexLetters::Small));
        file += line + u'\n';
    }
    if (!project.romOutput.isEmpty())
        file += QLatin1String(romName) + u'=' + project.romOutput + u'\n';
    if (!project.crtOutput.isEmpty())
        file += QLatin1String(crtName) + u'=' + project.crtOutput + u'\n';
    if (const std::optional<TestBootCartridgeMode> mode = project.testBoot.cartridge)
        file += QLatin1String(testBootCartridgeName) + u'=' + QLatin1String(cartridgeModeWords[int(*mode)]) + u'\n';
    if (const std::optional<QString> &folder = project.testBoot.romFolder) {
        // A folder that happens to be called as the stand-ins' word is told apart by its "./".
        const QString written = folder->isEmpty()                           ? QLatin1String(standInsWord)
            : *folder == QLatin1String(standInsWord)                        ? QStringLiteral("./") + *folder
                                                                            : *folder;
        file += QLatin1String(testBootRomsName) + u'=' + written + u'\n';
    }
    return file;
}

QString projectRelativePath(const QString &projectPath, const QString &path)
{
    // Both paths are made absolute first, so that relative arguments are taken from the same
    // working directory. For a file on another Windows drive relativeFilePath gives an absolute
    // path, which projectFilePath accepts.
    return QFileInfo(projectPath).absoluteDir().relativeFilePath(QFileInfo(path).absoluteFilePath());
}

QString projectFilePath(const QString &projectPath, const QString &relative)
{
    if (QDir::isAbsolutePath(relative))
        return QDir::cleanPath(relative);
    // The project's folder is used as given, so a relative project path gives a relative result:
    // ../b.prg in work/a.txt becomes work/../b.prg and then b.prg.
    return QDir::cleanPath(QFileInfo(projectPath).path() + u'/' + relative);
}

ProjectProgram projectProgram(const QString &projectPath, const ProgramEntry &program)
{
    ProjectProgram line;
    line.path = projectRelativePath(projectPath, program.path);
    line.loadAddressStripped = program.loadAddressStripped;
    line.basicStartChosen = program.basicStartChosen;
    line.imageEntry = program.imageEntry;
    // A missing program hands back the move start that its project line gave; a moved one has it
    // worked out from its data. Otherwise the line gets none.
    if (program.missing)
        line.moveStart = program.missingMoveStart;
    else if (program.movedTo)
        line.moveStart = moveStartAddress(program.data);
    line.size = program.fileSize;
    line.crc32 = program.fileCrc32;
    return line;
}

ProgramEntry missingProgram(const QString &projectPath, const ProjectProgram &line)
{
    // The entry carries the answers, size and checksum of the line, so projectProgram can write
    // them back unchanged while the file is missing.
    ProgramEntry program;
    program.path = projectFilePath(projectPath, line.path);
    program.loadAddressStripped = line.loadAddressStripped;
    program.basicStartChosen = line.basicStartChosen;
    program.basicStartAdded = line.basicStartChosen.value_or(false);
    program.missingMoveStart = line.moveStart;
    program.imageEntry = line.imageEntry;
    program.fileSize = line.size;
    program.fileCrc32 = line.crc32;
    program.missing = true;
    return program;
}

std::optional<int> entryNamed(const ImageDirectory &directory, const QByteArray &name)
{
    // Names are compared byte for byte, without case folding or pattern characters, and of several
    // entries with the same name the first wins.
    for (int entry = 0; entry < directory.entries.size(); ++entry) {
        if (directory.entries[entry].name() == name)
            return entry;
    }
    return std::nullopt;
}

bool changedSinceSaved(const ProjectProgram &line, const ProgramEntry &program)
{
    // Either difference is enough: the checksum catches an edit that leaves the size alone.
    return line.size != program.fileSize || line.crc32 != program.fileCrc32;
}
