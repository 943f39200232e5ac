/*
 * Collects what would go wrong, or is worth noting, when the programs are started from the
 * cartridge. cartridgeFindings lays out a copy of the list and turns the key settings into bytes,
 * then checks in turn the keys, the kind of each program, the bytes hidden by a bank and the menu
 * text, and puts the problems before the notes. startKeyOf goes through the same layout and key
 * bytes, so its answer agrees with the key findings. The remaining functions word, order and join
 * findings.
 */
#include "core/cartridge/cartridgefindings.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/programkind.h"
#include "core/menuos/menuimage.h"


#include <algorithm>

namespace {

// Programs are named by their position in the list, which starts at 0, so -1 can't be a program.
constexpr int NoProgram = -1;

// What each bank holds: the program that starts there, or the one whose rest it holds.
struct BankContents {
    std::array<int, MaxBanks> starting;
    std::array<int, MaxBanks> continuing;
};

// Reads the offsets, so the programs must be laid out. A program of 10000 bytes at offset 483 has
// its last byte at 10482: it is starting in bank 0 and continuing in bank 1. Banks from MaxBanks
// on are dropped.
BankContents bankContents(const ProgramList &programs)
{
    BankContents contents;
    contents.starting.fill(NoProgram);
    contents.continuing.fill(NoProgram);
    for (int position = 0; position < programs.size(); ++position) {
        const ProgramEntry &program = programs[position];
        const int first = bankOf(program.offset);
        // For an empty program the last-byte formula would give the byte before its offset, which
        // can lie in the bank before.
        const int last = program.length() > 0 ? bankOf(program.offset + program.length() - 1) : first;
        // An empty program on a bank boundary shares its bank with the next one; the earlier in
        // the list keeps the entry.
        if (first < MaxBanks && contents.starting[first] == NoProgram)
            contents.starting[first] = position;
        for (int bank = first + 1; bank <= last && bank < MaxBanks; ++bank)
            contents.continuing[bank] = position;
    }
    return contents;
}

// Takes the list by value, so the caller's offsets stay as they are and the findings rest on
// freshly computed ones.
ProgramList laidOut(ProgramList programs, const OsImageLayout &layout)
{
    layoutPrograms(programs, layout.imageSize);
    return programs;
}

// The key checks compare the bytes that settingByte gives, not the indexes of the settings, so
// both callers convert here first.
BankKeys storedKeys(const BankKeys &keyIndexes)
{
    BankKeys keys{};
    for (int bank = 0; bank < MaxBanks; ++bank)
        keys[bank] = quint8(settingByte(keyIndexes[bank]));
    return keys;
}

// "5–8" for a run of banks whose keys follow each other, "9, 0" where they do not.
QString runsText(const QList<int> &values, const QList<int> &runBreaks, const std::function<QString(int)> &word)
{
    QStringList parts;
    qsizetype start = 0;
    // i goes one past the last value, so that the final run is written out too; the size test
    // comes first in runGoesOn and keeps values[i] in range. The values 5, 6, 7, 8, 10 give one
    // part for 5 to 8 at i = 4 and one for 10 at i = 5.
    for (qsizetype i = 1; i <= values.size(); ++i) {
        const bool runGoesOn = i < values.size() && !runBreaks.contains(int(i)) && values[i] == values[i - 1] + 1;
        if (runGoesOn)
            continue;
        parts << (i - start == 1 ? word(values[start])
                                 : word(values[start]) + QChar(0x2013) + word(values[i - 1]));
        start = i;
    }
    return parts.join(QStringLiteral(", "));
}

Finding keysOnEmptyBanks(const QList<int> &banks, const BankKeys &keys)
{
    QList<int> codes;
    for (int bank : banks)
        codes << keys[bank];
    // A run of keys is only joined where the banks follow each other too.
    QList<int> bankBreaks;
    // Banks 3 and 5 with the keys 0x34 and 0x35 get a break at index 1: the keys are then listed
    // singly, as a range would not match the banks beside it.
    for (qsizetype i = 1; i < banks.size(); ++i) {
        if (banks[i] != banks[i - 1] + 1)
            bankBreaks << int(i);
    }
    const QString keyText = runsText(codes, bankBreaks, keyWord);
    const QString bankText = runsText(banks, {}, bankDigit);
    const QString sentence = banks.size() == 1
        ? CartridgeFindings::tr("Key %1 (bank %2) starts an empty bank; key 0x00 turns a bank's key off")
        : CartridgeFindings::tr("Keys %1 (banks %2) start empty banks; key 0x00 turns a bank's key off");
    return { FindingKind::KeysOnEmptyBanks, FindingWeight::Note, banks, {}, sentence.arg(keyText, bankText) };
}

// The tests for a bank run from the outside in: does it have a key, does the menu match it, can it
// be typed, does it lead to this bank. Only a key that passes them all really starts the bank, and
// only then does it matter what the bank holds. Each failed test ends the bank's turn, so a bank
// gets at most one finding here.
void addKeyFindings(Findings &findings, const OsImageLayout &layout, const ProgramList &programs, const BankKeys &keys)
{
    const BankContents contents = bankContents(programs);
    QList<int> emptyBanks;
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        if (layout.keyOffsets[bank] == NoOffset)
            continue;
        const int code = keys[bank];
        const int starting = contents.starting[bank];
        const int continuing = contents.continuing[bank];
        // The bank that the menu starts for this byte, which need not be the one in hand. If banks
        // 2 and 5 have the same key and the menu finds bank 2 first, bank 2 passes and bank 5 is
        // reported, with both banks in the finding.
        const std::optional<int> winner = bankForKey(keys, layout, code);
        if (!winner) {
            // A key that is off is worth a finding only where a program starts; on other banks it
            // does no harm.
            if (starting != NoProgram)
                findings << Finding{ FindingKind::ProgramCannotStart, FindingWeight::Problem, { bank }, { starting },
                                     CartridgeFindings::tr("%1 (bank %2) cannot be started: its key is 0x00, which the "
                                                           "menu never matches")
                                         .arg(programName(programs[starting]), bankDigit(bank)) };
            continue;
        }
        if (!keyPressGives(code)) {
            // The menu would match the byte, but GETIN never returns it: the bank's key is off as with 0x00.
            if (starting != NoProgram)
                findings << Finding{ FindingKind::ProgramCannotStart, FindingWeight::Problem, { bank }, { starting },
                                     CartridgeFindings::tr("%1 (bank %2) cannot be started: its key is %3, which no "
                                                           "key press gives")
                                         .arg(programName(programs[starting]), bankDigit(bank), keyCodeWord(code)) };
            continue;
        }
        if (*winner != bank) {
            const QString other = bankDigit(*winner);
            if (starting != NoProgram)
                findings << Finding{ FindingKind::ProgramCannotStart, FindingWeight::Problem, { *winner, bank },
                                     { starting },
                                     CartridgeFindings::tr("%1 (bank %2) cannot be started: key %3 is also bank %4's, "
                                                           "which the menu finds first")
                                         .arg(programName(programs[starting]), bankDigit(bank), keyCodeWord(code), other) };
            else
                findings << Finding{ FindingKind::EqualKeyOnEmptyBank, FindingWeight::Note, { *winner, bank }, {},
                                     CartridgeFindings::tr("Key %1 of bank %2 is also bank %3's, which the menu finds "
                                                           "first; bank %2 starts no program")
                                         .arg(keyWord(code), bankDigit(bank), other) };
            continue;
        }
        if (starting != NoProgram)
            continue;
        // The menu starts a bank from its first byte, which here belongs to the rest of a program
        // that began in an earlier bank.
        if (continuing != NoProgram)
            findings << Finding{ FindingKind::KeyStartsMiddleOfProgram, FindingWeight::Problem, { bank }, { continuing },
                                 CartridgeFindings::tr("Key %1 (bank %2) starts in the middle of %3")
                                     .arg(keyWord(code), bankDigit(bank), programName(programs[continuing])) };
        else
            emptyBanks << bank;
    }
    // The empty banks are gathered into a single note, so that a mostly empty cartridge does not
    // fill the list with one note a bank.
    if (!emptyBanks.isEmpty())
        findings << keysOnEmptyBanks(emptyBanks, keys);
}

// The BASIC start relinks the program's lines as LOAD does, before it runs it.
void addRelinkFindings(Findings &findings, const ProgramEntry &program, int position)
{
    const int bank = bankOf(program.offset);
    // The start has to be stripped first: with it in front, the chain would end after its own line
    // "0 SYS2061" and the program's lines would not be looked at.
    for (const RelinkProblem &problem : relinkProblems(programInsideBasicStart(program.data)))
        findings << Finding{ FindingKind::LineBreaksRelink, FindingWeight::Problem, { bank }, { position },
                             CartridgeFindings::tr("%1 (bank %2): %3")
                                 .arg(programName(program), bankDigit(bank), relinkProblemText(problem)) };
}

void addProgramKindFindings(Findings &findings, const ProgramList &programs)
{
    for (int position = 0; position < programs.size(); ++position) {
        const ProgramEntry &program = programs[position];
        const int bank = bankOf(program.offset);
        // Stays untranslated until tr() below; both cases that leave the switch by break set it.
        const char *sentence = nullptr;
        switch (programKind(program.data)) {
        case ProgramKind::Sys:
            if (program.basicStartAdded)
                addRelinkFindings(findings, program, position);
            // Goes on to the next program, past the finding below the switch: a SYS line can be
            // started by the menu as it is.
            continue;
        case ProgramKind::Basic:
            // RUN from the cartridge leaves BASIC's start of variables where NEW put it, inside the program.
            sentence = QT_TRANSLATE_NOOP("CartridgeFindings",
                                         "%1 (bank %2) is a BASIC program kept without its BASIC start: BASIC will "
                                         "store its variables over it, and it will not run as expected");
            break;
        case ProgramKind::NotBasic:
            sentence = QT_TRANSLATE_NOOP("CartridgeFindings",
                                         "%1 (bank %2) is not BASIC: the menu starts every program through BASIC, "
                                         "so it will not run as expected");
            break;
        }
        findings << Finding{ FindingKind::ProgramWillNotRun, FindingWeight::Problem, { bank }, { position },
                             CartridgeFindings::tr(sentence).arg(programName(program), bankDigit(bank)) };
    }
}

} // namespace

Findings cartridgeFindings(OsVariant variant, const ProgramList &programs, const BankKeys &keys, const QString &text,
                           CartridgeTarget target)
{
    const OsImageLayout &layout = osImageLayout(variant);
    const ProgramList placed = laidOut(programs, layout);
    Findings findings;
    // Without a menu there are no keys to press, so the key checks are left out while the others
    // still run.
    if (layout.hasMenu())
        addKeyFindings(findings, layout, placed, storedKeys(keys));
    addProgramKindFindings(findings, placed);
    findings << bankWindowFindings(variant, target, placed);
    findings << menuTextFindings(variant, text);
    return problemsFirst(findings);
}

// The byte of the key that starts the program at this position, or none when no key does: there is
// no menu, the position is outside the list, its bank has no key, or the key is off, can't be
// typed or leads to another bank.
std::optional<int> startKeyOf(OsVariant variant, const ProgramList &programs, const BankKeys &keys, int program)
{
    const OsImageLayout &layout = osImageLayout(variant);
    if (!layout.hasMenu() || program < 0 || program >= programs.size())
        return std::nullopt;
    const ProgramList placed = laidOut(programs, layout);
    const int bank = bankOf(placed[program].offset);
    // The range test must come first, since a program can lie past the last bank that keyOffsets
    // covers.
    if (bank >= MaxBanks || layout.keyOffsets[bank] == NoOffset)
        return std::nullopt;
    const BankKeys stored = storedKeys(keys);
    // bankForKey gives no bank for a key that is off; an empty optional is unequal to every bank,
    // so that case ends here too.
    if (!keyPressGives(stored[bank]) || bankForKey(stored, layout, stored[bank]) != bank)
        return std::nullopt;
    return stored[bank];
}

QString relinkProblemText(const RelinkProblem &problem)
{
    switch (problem.kind) {
    case RelinkProblemKind::LongLine:
        return CartridgeFindings::tr("line %1 is %2 bytes long: BASIC's relink after LOAD hangs on lines of 256 bytes "
                                     "or more")
            .arg(problem.line.number)
            .arg(problem.line.length);
    case RelinkProblemKind::EmptyLine:
        // Leaves the switch for the return below, so that the function has a return on every path.
        break;
    }
    return CartridgeFindings::tr("line %1 is empty: BASIC's relink after LOAD looks for a line's end only from the "
                                 "second byte behind its number, so it links this line into the next one and the "
                                 "program stops with ?SYNTAX ERROR")
        .arg(problem.line.number);
}

bool hasProblems(const Findings &findings)
{
    return std::any_of(findings.cbegin(), findings.cend(), [](const Finding &finding) { return finding.isProblem(); });
}

Findings problemsFirst(Findings findings)
{
    // The stable form keeps the order of the checks within the problems and within the notes.
    std::stable_partition(findings.begin(), findings.end(), [](const Finding &finding) { return finding.isProblem(); });
    return findings;
}

QString findingLines(const Findings &findings)
{
    QStringList lines;
    // Sorts again, so a list in any order can be passed; one that is already sorted comes out
    // unchanged.
    for (const Finding &finding : problemsFirst(findings))
        lines << finding.sentence;
    return lines.join(u'\n');
}
