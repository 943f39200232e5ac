#pragma once

#include "core/c64/textscreen.h"

#include <array>
#include <cstdint>

// The memory that the screen editor edits: the screen's cells (screen codes at $0400, their colours in
// colour RAM), the cursor colour COLOR at $0286 and the character set bit of $D018. The simulator backs
// it with the C64's RAM and I/O, the findings with a plain array. Cells count from the top left, 40 a row.
class ScreenMemory
{
public:
    virtual uint8_t screenCode(int cell) const = 0;
    virtual void setScreenCode(int cell, uint8_t code) = 0;
    virtual uint8_t colour(int cell) const = 0;
    virtual void setColour(int cell, uint8_t colour) = 0;
    virtual uint8_t cursorColour() const = 0;
    virtual void setCursorColour(uint8_t colour) = 0;
    virtual bool lowerCaseSet() const = 0;
    virtual void setLowerCaseSet(bool lowerCase) = 0;

protected:
    ~ScreenMemory() = default;
};

// A screen of its own, for a model of what printing shows without a machine.
class PlainScreenMemory final : public ScreenMemory
{
public:
    uint8_t screenCode(int cell) const override { return screenCodes_[cell]; }
    void setScreenCode(int cell, uint8_t code) override { screenCodes_[cell] = code; }
    uint8_t colour(int cell) const override { return colours_[cell]; }
    void setColour(int cell, uint8_t colour) override { colours_[cell] = colour & 0x0F; }
    uint8_t cursorColour() const override { return cursorColour_; }
    void setCursorColour(uint8_t colour) override { cursorColour_ = colour & 0x0F; }
    bool lowerCaseSet() const override { return lowerCaseSet_; }
    void setLowerCaseSet(bool lowerCase) override { lowerCaseSet_ = lowerCase; }

private:
    std::array<uint8_t, ScreenCells> screenCodes_{};
    std::array<uint8_t, ScreenCells> colours_{};
    uint8_t cursorColour_ = 0;
    bool lowerCaseSet_ = false;
};

// What printing one byte did.
struct PrintedByte
{
    bool tookCell = false;     // a printable code: its screen code went into the cell at (row, column)
    int row = 0, column = 0;
    bool ranPastRowEnd = false;  // the character or cursor-right at column 39 took the cursor on to a row below
    bool startedLine = false;    // RETURN or clear screen: what follows starts a logical line at column 0
    int scrolledRows = 0;        // rows that left the screen at its top
};

// The KERNAL's screen editor as CHROUT drives it when a program prints ($E716 on): printable codes go to
// the cursor's cell as screen codes in the cursor colour, the control codes for colours, reverse, the
// character sets, RETURN, the cursor moves, home and clear act as they do there, and the screen scrolls
// when the cursor leaves its bottom row. The editor keeps the KERNAL's line link table ($D9-$F2): a
// logical line is one row or two, a row past whose column 39 the text runs takes the next row into its
// line, and RETURN goes below the whole line. Left out: quote and insert mode and the DEL and INST codes,
// which a printed menu text does not reach.
class ScreenEditor
{
public:
    explicit ScreenEditor(ScreenMemory &memory) : memory_(memory) {}

    // $E544: the screen filled with spaces in the cursor colour, every row a line of its own, the cursor
    // home.
    void clear();
    PrintedByte print(uint8_t petscii);

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool lowerCaseSet() const { return memory_.lowerCaseSet(); }

    // Rows that the screen scrolled since the last clear.
    int scrolledRows() const { return scrolled_; }
    // The rows that what was printed since the last clear takes: from the top of the screen as the clear
    // left it down to the lowest row the cursor reached, the rows scrolled off the top among them; more
    // than 25 when the screen scrolled.
    int rowsTaken() const { return scrolled_ > 0 ? scrolled_ + ScreenRows : lowestRow_ + 1; }

private:
    void putCharacter(uint8_t screenCode, PrintedByte &printed);
    void advance(PrintedByte &printed, bool growsLine);
    void cursorDown(PrintedByte &printed);
    void cursorLeft();
    void carriageReturn(PrintedByte &printed);
    void linkNextRow(PrintedByte &printed);
    void nextLine(PrintedByte &printed);
    int scrollUp();
    void clearRow(int row);
    bool isFirstOfTwoRows(int row) const { return row + 1 < ScreenRows && continuesAbove_[row + 1]; }

    ScreenMemory &memory_;
    int row_ = 0, column_ = 0;   // TBLX, and the column within the row (PNTR less 40 on a second row)
    bool reverse_ = false;       // RVS
    std::array<bool, ScreenRows> continuesAbove_{};  // the row is the second of a logical line
    int scrolled_ = 0;
    int lowestRow_ = 0;
};
