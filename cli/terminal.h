#pragma once

// Whether standard error goes to a terminal that a person watches, not to a file or a pipe: only there
// may a line be drawn again in its place.
bool standardErrorIsTerminal();
