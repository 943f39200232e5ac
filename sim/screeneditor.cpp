/*
 * Prints PETSCII a byte at a time: a printable code is stored as a screen code and the cursor
 * moves on, while a control code changes colour, reverse mode or position. Running past a row's
 * end and RETURN share one step to the next row, which scrolls at the bottom and records whether
 * that row continues a logical line. Characters and colours live in the bus's memory; position,
 * reverse mode and row links are kept here.
 */
#include "sim/screeneditor.h"

#include <algorithm>

namespace kelpasim {

namespace {

constexpr int columns = ScreenState::columns;
constexpr int rows = ScreenState::rows;
constexpr uint8_t reverseBit = 0x80;

// The PETSCII codes that set the cursor colour, and the colour each selects.
struct ColourCode
{
    uint8_t petscii;
    uint8_t colour;
};
constexpr ColourCode colourCodes[] = {
    {0x90, 0}, {0x05, 1}, {0x1C, 2}, {0x9F, 3}, {0x9C, 4}, {0x1E, 5}, {0x1F, 6}, {0x9E, 7},
    {0x81, 8}, {0x95, 9}, {0x96, 10}, {0x97, 11}, {0x98, 12}, {0x99, 13}, {0x9A, 14}, {0x9B, 15},
};

enum : uint8_t {
    Return = 0x0D,
    ShiftedReturn = 0x8D,
    CursorDown = 0x11,
    CursorUp = 0x91,
    CursorRight = 0x1D,
    CursorLeft = 0x9D,
    ReverseOn = 0x12,
    ReverseOff = 0x92,
    Home = 0x13,
    Clear = 0x93,
};

// Screen code of a printable PETSCII character; control codes are handled before this.
uint8_t screenCodeOf(uint8_t petscii)
{
    // $FF goes first, as the last range would make it $7F. Each result is below $80, which leaves
    // bit 7 free for reverse: $41 gives $01, while $61 and $C1 both give $41.
    if (petscii == 0xFF)
        return 0x5E;
    if (petscii < 0x40)
        return petscii;
    if (petscii < 0x60)
        return petscii - 0x40;
    if (petscii < 0x80)
        return petscii - 0x20;
    if (petscii < 0xC0)
        return petscii - 0x40; // $A0-$BF
    return petscii - 0x80;     // $C0-$FE
}

bool isControlCode(uint8_t petscii) { return petscii < 0x20 || (petscii >= 0x80 && petscii < 0xA0); }

} // namespace

void ScreenEditor::clear()
{
    for (int row = 0; row < rows; ++row)
        clearRow(row);
    continuesAbove_.fill(false);
    row_ = column_ = 0;
}

void ScreenEditor::clearRow(int row)
{
    const uint8_t colour = cursorColour();
    for (int column = 0; column < columns; ++column) {
        bus_.ram()[screenStart + row * columns + column] = space;
        bus_.setColour(row * columns + column, colour);
    }
}

void ScreenEditor::print(uint8_t petscii)
{
    if (!isControlCode(petscii)) {
        putScreenCode(uint8_t(screenCodeOf(petscii) | (reverse_ ? reverseBit : 0)));
        advance();
        return;
    }
    // The new colour applies to later characters and cleared rows; cells already on screen keep
    // theirs.
    for (const auto &code : colourCodes) {
        if (code.petscii == petscii) {
            bus_.ram()[cursorColourAddress] = code.colour;
            return;
        }
    }
    switch (petscii) {
    case Return:
    case ShiftedReturn: carriageReturn(); break;
    case ReverseOn: reverse_ = true; break;
    case ReverseOff: reverse_ = false; break;
    case Home: row_ = column_ = 0; break;
    case Clear: clear(); break;
    // Past column 39 this joins rows just as printed text does.
    case CursorRight: advance(); break;
    // Unlike RETURN this goes down one row even inside a two-row logical line, and leaves the row
    // links alone unless it scrolls.
    case CursorDown: {
        const int column = column_;
        if (row_ + 1 < rows)
            ++row_;
        else
            scrollUp();
        column_ = column;
        break;
    }
    case CursorUp: row_ = std::max(0, row_ - 1); break;
    case CursorLeft:
        if (column_ > 0)
            --column_;
        else if (row_ > 0) {
            --row_;
            column_ = columns - 1;
        }
        break;
    default: break; // the other control codes change nothing on screen here
    }
}

void ScreenEditor::putScreenCode(uint8_t code)
{
    const int cell = row_ * columns + column_;
    bus_.ram()[screenStart + cell] = code;
    bus_.setColour(cell, cursorColour());
}

void ScreenEditor::advance()
{
    if (++column_ < columns)
        return;
    // Past column 39 a one-row logical line grows into the next row; a two-row one ends.
    moveToNextRow(!continuesAbove_[row_]);
}

void ScreenEditor::carriageReturn()
{
    reverse_ = false;
    // RETURN leaves the whole logical line: with row 4 continuing row 3, it goes from row 3 to row
    // 5.
    int lastRowOfLine = row_;
    while (lastRowOfLine + 1 < rows && continuesAbove_[lastRowOfLine + 1])
        ++lastRowOfLine;
    row_ = lastRowOfLine;
    moveToNextRow(false);
}

void ScreenEditor::moveToNextRow(bool continuation)
{
    column_ = 0;
    if (row_ + 1 < rows)
        ++row_;
    else
        scrollUp();
    // This must follow the scroll, which shifts the links and may change row_.
    continuesAbove_[row_] = continuation;
}

void ScreenEditor::scrollUp()
{
    // A logical line leaves the screen whole: scroll again while the top row continues one.
    do {
        auto &ram = bus_.ram();
        // The ranges overlap; copying forwards works because the destination lies before the
        // source.
        std::copy(ram.begin() + screenStart + columns, ram.begin() + screenStart + rows * columns,
                  ram.begin() + screenStart);
        for (int cell = 0; cell < (rows - 1) * columns; ++cell)
            bus_.setColour(cell, bus_.colour(cell + columns));
        std::copy(continuesAbove_.begin() + 1, continuesAbove_.end(), continuesAbove_.begin());
        continuesAbove_[rows - 1] = false;
        clearRow(rows - 1);
        --row_;
    } while (continuesAbove_[0]);
    // The loop moved row_ up with its text, so this steps to the row below it: from row 24, one
    // scroll ends on 24, two on 23.
    ++row_;
}

ScreenState ScreenEditor::capture() const
{
    ScreenState state;
    std::copy_n(bus_.ram().begin() + screenStart, state.screenCodes.size(), state.screenCodes.begin());
    state.colourRam = bus_.colourRam();
    state.border = bus_.border();
    state.background = bus_.background();
    return state;
}

} // namespace kelpasim
