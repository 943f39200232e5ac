/*
 * Looks up BASIC's error messages and builds the line that reports one.
 */
#include "core/c64/basicerrors.h"

#include <iterator>

namespace c64 {

std::string_view basicErrorMessage(int number)
{
    // Numbers start at 1, the table at 0: error 11 is entry 10, "SYNTAX". BasicNoError (128) is
    // out of range and gives an empty message.
    if (number < 1 || number > int(std::size(basicErrorMessages)))
        return {};
    return basicErrorMessages[number - 1];
}

std::string basicErrorLine(int number, std::string_view message, std::optional<std::uint16_t> line)
{
    if (message.empty()) {
        std::string text = "error " + std::to_string(number) + ", which this BASIC has no message for";
        if (line)
            text += ", in line " + std::to_string(*line);
        return text;
    }
    std::string text = "?" + std::string(message) + "  ERROR";
    // Tests for presence, not for zero, as 0 is a valid BASIC line number.
    if (line)
        text += " IN " + std::to_string(*line);
    return text;
}

} // namespace c64
