/*
 * Asks the C library whether standard error is a terminal, under the names Windows and POSIX each
 * have for it.
 */
#include "cli/terminal.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>

// _isatty() promises only a nonzero value, not 1.
bool standardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

#else
#include <unistd.h>

bool standardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

#endif
