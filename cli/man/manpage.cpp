// Writes the manual page kelpabuild-cli(1) from the built program's own --help texts, so that every
// command and option on the page is one the program has, described as the program describes it.
//
//   kelpa_cli_manpage CLI TEMPLATE OUTPUT
//
// TEMPLATE is roff with the hand-written sections; its line "%%COMMANDS%%" becomes one subsection per
// command, its line "%%SHARED_HELP%%" the text that several commands print after their options (the
// settings file), and "%%DESCRIPTION%%" the program's one-line description.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QString helpOf(const QString &cli, const QStringList &arguments)
{
    QProcess process;
    process.start(cli, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "kelpa_cli_manpage: %s %s failed\n", qPrintable(cli), qPrintable(arguments.join(u' ')));
        std::exit(1);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// roff reads a backslash as an escape and a dot or quote at a line's start as a request; the hyphens of
// a word that begins with one (an option) are minus signs, so that the option can be copied from the page.
QString roffText(const QString &text)
{
    QString out;
    bool inOption = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'-' && (i == 0 || !text[i - 1].isLetterOrNumber()))
            inOption = true;
        else if (!c.isLetterOrNumber() && c != u'-')
            inOption = false;
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-' && inOption)
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// "-h, --help" or "--os <VARIANT>": the option names bold, the value's name italic.
QString roffOptionTag(const QString &tag)
{
    const qsizetype value = tag.indexOf(u'<');
    QStringList names;
    for (const QString &name : (value < 0 ? tag : tag.left(value)).trimmed().split(QStringLiteral(", ")))
        names << QStringLiteral("\\fB%1\\fR").arg(roffText(name));
    QString out = names.join(QStringLiteral(", "));
    if (value >= 0)
        out += QStringLiteral(" \\fI%1\\fR").arg(roffText(tag.mid(value + 1).chopped(1)));
    return out;
}

// A block of Qt's help: "  NAME   text" lines, each continued by lines indented to the text's column.
QString roffItems(const QStringList &lines, bool options)
{
    QString out;
    for (const QString &line : lines) {
        const QString body = line.trimmed();
        if (body.isEmpty())
            continue;
        const bool continued = line.startsWith(QStringLiteral("   "));
        if (continued) {
            out += roffText(body) + u'\n';
            continue;
        }
        const qsizetype gap = body.indexOf(QStringLiteral("  "));
        const QString tag = gap < 0 ? body : body.left(gap);
        const QString text = gap < 0 ? QString() : body.mid(gap).trimmed();
        out += QStringLiteral(".TP\n") + (options ? roffOptionTag(tag) : QStringLiteral("\\fI%1\\fR").arg(roffText(tag)))
            + u'\n';
        if (!text.isEmpty())
            out += roffText(text) + u'\n';
    }
    return out;
}

// Text after the options: lines indented by two spaces keep their columns (a file's lines and their
// notes), the other lines are one filled paragraph.
QString roffFreeText(const QStringList &lines)
{
    QString out = QStringLiteral(".PP\n");
    bool preformatted = false;
    for (const QString &line : lines) {
        const bool indented = line.startsWith(QStringLiteral("  "));
        if (indented != preformatted) {
            out += indented ? QStringLiteral(".RS 4\n.nf\n") : QStringLiteral(".fi\n.RE\n");
            preformatted = indented;
        }
        if (line.trimmed().isEmpty())
            out += preformatted ? QStringLiteral("\n") : QStringLiteral(".PP\n");
        else
            out += roffText(preformatted ? line.mid(2) : line.trimmed()) + u'\n';
    }
    if (preformatted)
        out += QStringLiteral(".fi\n.RE\n");
    return out;
}

struct CommandHelp {
    QString usage;        // "build [options] [-o OUT] PRG..."
    QString description;  // one paragraph
    QStringList options;
    QStringList arguments;
    QStringList after;    // the text after the options
};

// Qt's help layout: "Usage:" line, description, blank line, "Options:", blank, "Arguments:", blank, the rest.
CommandHelp parseCommandHelp(const QString &help)
{
    CommandHelp command;
    QStringList lines = help.split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    command.usage = lines.value(0).section(QStringLiteral("kelpabuild-cli "), 1);
    QStringList *block = nullptr;
    QStringList description;
    bool inDescription = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (inDescription) {
            if (line.trimmed().isEmpty())
                inDescription = false;
            else
                description << line.trimmed();
            continue;
        }
        if (line == QLatin1String("Options:")) {
            block = &command.options;
        } else if (line == QLatin1String("Arguments:")) {
            block = &command.arguments;
        } else if (line.isEmpty() && block != &command.after) {
            block = nullptr;
        } else {
            if (!block)
                block = &command.after;
            block->append(line);
        }
    }
    command.description = description.join(u' ');
    return command;
}

struct Command {
    QString name;
    QString summary;
};

// The "Commands:" block of the general help: "  build    write the ROM image ...".
QList<Command> commandsOf(const QString &generalHelp)
{
    QList<Command> commands;
    bool inCommands = false;
    for (const QString &line : generalHelp.split(u'\n')) {
        if (line == QLatin1String("Commands:")) {
            inCommands = true;
        } else if (inCommands && line.startsWith(QStringLiteral("  "))) {
            const QString body = line.trimmed();
            commands.append({ body.section(u' ', 0, 0), body.section(u' ', 1).trimmed() });
        } else if (inCommands) {
            break;
        }
    }
    return commands;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kelpa_cli_manpage CLI TEMPLATE OUTPUT\n");
        return 2;
    }
    const QString cli = arguments[1];
    QFile templateFile(arguments[2]);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kelpa_cli_manpage: cannot read %s\n", qPrintable(arguments[2]));
        return 1;
    }
    const QString page = QString::fromUtf8(templateFile.readAll());

    const QString general = helpOf(cli, { QStringLiteral("--help") });
    const QList<Command> commands = commandsOf(general);
    if (commands.isEmpty()) {
        std::fprintf(stderr, "kelpa_cli_manpage: no commands in the help of %s\n", qPrintable(cli));
        return 1;
    }
    QList<CommandHelp> helps;
    for (const Command &command : commands)
        helps.append(parseCommandHelp(helpOf(cli, { command.name, QStringLiteral("--help") })));

    // The text that more than one command prints after its options is said once, in its own section.
    QStringList shared;
    for (qsizetype i = 0; i < helps.size() && shared.isEmpty(); ++i)
        for (qsizetype j = i + 1; j < helps.size(); ++j)
            if (!helps[i].after.isEmpty() && helps[i].after == helps[j].after)
                shared = helps[i].after;

    QString sections;
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const CommandHelp &help = helps[i];
        sections += QStringLiteral(".SS \"%1\"\n").arg(roffText(help.usage));
        sections += roffText(help.description) + u'\n';
        if (!help.options.isEmpty())
            sections += QStringLiteral(".PP\nOptions:\n.RS 4\n") + roffItems(help.options, true) + QStringLiteral(".RE\n");
        if (!help.arguments.isEmpty())
            sections += QStringLiteral(".PP\nArguments:\n.RS 4\n") + roffItems(help.arguments, false) + QStringLiteral(".RE\n");
        if (!help.after.isEmpty() && help.after == shared)
            sections += QStringLiteral(".PP\nThe settings file and the colours: see \\fBSETTINGS FILE\\fR.\n");
        else if (!help.after.isEmpty())
            sections += roffFreeText(help.after);
    }

    const QString description = general.section(u'\n', 1, 1).trimmed();
    QString out;
    for (const QString &line : page.split(u'\n')) {
        if (line == QLatin1String("%%COMMANDS%%"))
            out += sections;
        else if (line == QLatin1String("%%SHARED_HELP%%"))
            out += roffFreeText(shared);
        else if (line == QLatin1String("%%DESCRIPTION%%"))
            out += roffText(description) + u'\n';
        else
            out += line + u'\n';
    }
    out.chop(1);

    QSaveFile output(arguments[3]);
    if (!output.open(QIODevice::WriteOnly) || output.write(out.toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "kelpa_cli_manpage: cannot write %s\n", qPrintable(arguments[3]));
        return 1;
    }
    return 0;
}
