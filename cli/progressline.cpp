#include "cli/progressline.h"

#include "cli/commandline.h"

#include <algorithm>

void ProgressLine::show(const QString &text)
{
    // A shorter text leaves the end of the longer one before it: blanks cover it.
    standardError() << u'\r' << text << QString(std::max<qsizetype>(0, width_ - text.size()), u' ');
    standardError().flush();
    width_ = text.size();
}

void ProgressLine::clear()
{
    if (width_ == 0)
        return;
    standardError() << u'\r' << QString(width_, u' ') << u'\r';
    standardError().flush();
    width_ = 0;
}
