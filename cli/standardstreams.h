#pragma once

// Sets up the standard streams before anything is read or printed: every byte passes as it is, and a
// reader that goes away early ends a write with an error, not the program.
void prepareStandardStreams();
