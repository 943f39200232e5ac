#include "cli/standardstreams.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>

// The C library of Windows opens the standard streams in text mode, which writes CR LF for every LF and
// ends input at a Ctrl+Z byte: an image written to the standard output would come out corrupted. The
// program's text output ends its lines with LF on every system, as most of Windows' own tools read it.
// Windows has no SIGPIPE: a write to a closed pipe fails there already.
void prepareStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else
#include <csignal>

// A reader that stops early (`| head -c1`) must not kill a command between writing its files: writes to
// the closed pipe fail instead, and the exit status tells it.
void prepareStandardStreams()
{
    std::signal(SIGPIPE, SIG_IGN);
}

#endif
