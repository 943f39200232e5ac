#pragma once

#include <QString>

// A line on standard error that shows how far a long run has come, drawn again in its place with a
// carriage return, and cleared at the end so that nothing of it stays among the lines printed after it.
class ProgressLine
{
public:
    void show(const QString &text);
    void clear();

private:
    qsizetype width_ = 0;   // of the text shown last, to be blanked out
};
