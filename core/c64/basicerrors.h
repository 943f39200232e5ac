#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// BASIC's errors as the C64 reports them: the error routine ERROR ($A437) is entered with the error's
// number in X and prints "?", the number's message, "  ERROR" ($A369, two blanks) and, while a program
// runs, " IN " and the line in CURLIN ($39/$3A); in direct mode ($3A = $FF) no line.
namespace c64 {

// Errors 1 to 30, as the C64's BASIC ROM holds their messages (texts from $A19E, addresses at $A328).
inline constexpr std::string_view basicErrorMessages[] = {
    "TOO MANY FILES",    "FILE OPEN",         "FILE NOT OPEN",       "FILE NOT FOUND",   "DEVICE NOT PRESENT",
    "NOT INPUT FILE",    "NOT OUTPUT FILE",   "MISSING FILE NAME",   "ILLEGAL DEVICE NUMBER",
    "NEXT WITHOUT FOR",  "SYNTAX",            "RETURN WITHOUT GOSUB", "OUT OF DATA",     "ILLEGAL QUANTITY",
    "OVERFLOW",          "OUT OF MEMORY",     "UNDEF'D STATEMENT",   "BAD SUBSCRIPT",    "REDIM'D ARRAY",
    "DIVISION BY ZERO",  "ILLEGAL DIRECT",    "TYPE MISMATCH",       "STRING TOO LONG",  "FILE DATA",
    "FORMULA TOO COMPLEX", "CAN'T CONTINUE",  "UNDEF'D FUNCTION",    "VERIFY",           "LOAD",
    "BREAK",
};
inline constexpr int BasicErrorSyntax = 11;
inline constexpr int BasicErrorUndefinedStatement = 17;
// X with bit 7 set at ERROR's vector is no error: READY. alone, as END and the warm start go there.
inline constexpr int BasicNoError = 0x80;
// CURLIN's high byte in direct mode.
inline constexpr std::uint8_t DirectModeLineHigh = 0xFF;

// The message of error `number` as the C64 holds it; empty for a number it has none for.
std::string_view basicErrorMessage(int number);

// What BASIC prints for error `number`, whose message is `message`, in `line` (none: direct mode), as in
// "?SYNTAX  ERROR IN 10". Without a message (a number the BASIC has none for, whose table entry leads
// elsewhere) it says so with the number instead.
std::string basicErrorLine(int number, std::string_view message, std::optional<std::uint16_t> line);

} // namespace c64
