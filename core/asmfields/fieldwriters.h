#pragma once

#include <optional>
#include <string>

// The texts of the 64tass symbol files that the 6502 sources include, each written from the table that
// the rest of the tool reads, so that a source is checked at assembly time against the very numbers the
// tool patches and places instead of a second copy of them.

// The fixed facts of one menu OS image (OsImageLayout and the start settings), for the variant named by
// its image's file name ("lumo", "vardo28", "vardo216"); none for another name.
std::optional<std::string> osImageFields(const std::string &variant);

// The fixed facts of the BASIC start (BasicStartLayout), which withBasicStart() patches.
std::string basicStartFields();

// The fixed facts of the move start (MoveStartLayout), which withMoveStart() patches.
std::string moveStartFields();

// The C64's ROM entry points (romEntryPoints), which the simulator stands in for and watches.
std::string romEntryFields();
