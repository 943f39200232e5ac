#include "core/c64/screeneditor.h"

#include "core/c64/petscii.h"

#include <algorithm>

namespace {

constexpr uint8_t Space = 0x20;
constexpr int LastColumn = ScreenColumns - 1;

} // namespace

void ScreenEditor::clear()
{
    for (int row = 0; row < ScreenRows; ++row)
        clearRow(row);
    continuesAbove_.fill(false);
    row_ = column_ = 0;
    scrolled_ = lowestRow_ = 0;
}

void ScreenEditor::clearRow(int row)
{
    // $E9FF: a space in every cell, and the cursor colour in its colour RAM.
    const uint8_t colour = memory_.cursorColour();
    for (int cell = row * ScreenColumns; cell < (row + 1) * ScreenColumns; ++cell) {
        memory_.setScreenCode(cell, Space);
        memory_.setColour(cell, colour);
    }
}

PrintedByte ScreenEditor::print(uint8_t petscii)
{
    PrintedByte printed;
    if (!isControlCode(petscii)) {
        putCharacter(uint8_t(screenCodeOf(petscii) | (reverse_ ? ReverseBit : 0)), printed);
    } else if (const auto colour = colourOfCode(petscii)) {
        memory_.setCursorColour(*colour);
    } else {
        switch (petscii) {
        case Petscii::Return:
        case Petscii::ShiftedReturn: carriageReturn(printed); break;
        case Petscii::ReverseOn: reverse_ = true; break;
        case Petscii::ReverseOff: reverse_ = false; break;
        case Petscii::Home: row_ = column_ = 0; break;
        case Petscii::Clear:
            clear();
            printed.startedLine = true;
            break;
        case Petscii::CursorRight: advance(printed, false); break;
        case Petscii::CursorDown: cursorDown(printed); break;
        case Petscii::CursorUp: row_ = std::max(0, row_ - 1); break; // $E832: nothing on the top row
        case Petscii::CursorLeft: cursorLeft(); break;
        case Petscii::LowerCaseSet: memory_.setLowerCaseSet(true); break;
        case Petscii::UpperCaseSet: memory_.setLowerCaseSet(false); break;
        default: break; // the other control codes change nothing on the screen
        }
    }
    lowestRow_ = std::max(lowestRow_, row_);
    return printed;
}

void ScreenEditor::putCharacter(uint8_t screenCode, PrintedByte &printed)
{
    const int cell = row_ * ScreenColumns + column_;
    memory_.setScreenCode(cell, screenCode);
    memory_.setColour(cell, memory_.cursorColour());
    printed.tookCell = true;
    printed.row = row_;
    printed.column = column_;
    advance(printed, true);
}

void ScreenEditor::advance(PrintedByte &printed, bool growsLine)
{
    // Past column 39 the cursor goes on in the second row of its logical line. At the end of the line a
    // printed character ($E6B6) lets a line of one row take the row below into it, and after the 80th
    // goes to the next line; cursor-right ($E792) always goes to the next line, taking no row into its own.
    if (column_ < LastColumn) {
        ++column_;
        return;
    }
    printed.ranPastRowEnd = true;
    if (isFirstOfTwoRows(row_))
        ++row_;
    else if (growsLine && !continuesAbove_[row_])
        linkNextRow(printed);
    else
        nextLine(printed);
    column_ = 0;
}

void ScreenEditor::cursorDown(PrintedByte &printed)
{
    // $E7AD: a row down in the same column, into the second row of the line or on to the next line,
    // which scrolls at the bottom.
    if (isFirstOfTwoRows(row_))
        ++row_;
    else
        nextLine(printed);
}

void ScreenEditor::cursorLeft()
{
    // $E854: from column 0 to column 39 of the row above; nothing in the top left corner.
    if (column_ > 0) {
        --column_;
    } else if (row_ > 0) {
        --row_;
        column_ = LastColumn;
    }
}

void ScreenEditor::carriageReturn(PrintedByte &printed)
{
    // $E891: RETURN ends reverse mode and goes to column 0 of the row below the whole logical line.
    reverse_ = false;
    column_ = 0;
    nextLine(printed);
    printed.startedLine = true;
}

void ScreenEditor::linkNextRow(PrintedByte &printed)
{
    // $E6CD: the row below becomes the line's second row, as it stands (AUTODN at $0292, which would
    // open a blank row there, stays 0 until the user types); the bottom row first scrolls up. The row
    // after it starts a line of its own, even if it was the second row of one.
    int next = row_ + 1;
    if (next == ScreenRows) {
        const int scrolled = scrollUp();
        printed.scrolledRows += scrolled;
        next -= scrolled;
    }
    continuesAbove_[next] = true;
    if (next + 1 < ScreenRows)
        continuesAbove_[next + 1] = false;
    row_ = next;
}

void ScreenEditor::nextLine(PrintedByte &printed)
{
    // $E87C: down to the next row that starts a logical line; past the bottom row the screen scrolls
    // and the search goes on from the cursor's row, which moved up with it.
    int next = row_ + 1;
    for (;;) {
        if (next == ScreenRows) {
            const int scrolled = scrollUp();
            printed.scrolledRows += scrolled;
            next = row_ - scrolled + 1;
        }
        if (!continuesAbove_[next])
            break;
        ++next;
    }
    row_ = next;
}

int ScreenEditor::scrollUp()
{
    // $E8EA: every row moves up one, the bottom row is cleared; a logical line leaves the screen whole,
    // so while the top row is the second of a line the screen scrolls again.
    int rows = 0;
    do {
        for (int cell = 0; cell < ScreenCells - ScreenColumns; ++cell) {
            memory_.setScreenCode(cell, memory_.screenCode(cell + ScreenColumns));
            memory_.setColour(cell, memory_.colour(cell + ScreenColumns));
        }
        std::copy(continuesAbove_.begin() + 1, continuesAbove_.end(), continuesAbove_.begin());
        continuesAbove_[ScreenRows - 1] = false;
        clearRow(ScreenRows - 1);
        ++rows;
    } while (continuesAbove_[0]);
    scrolled_ += rows;
    return rows;
}
