// kelpa_asm_fields: writes one 64tass symbol file at build time.
//
// Usage: kelpa_asm_fields menuos <lumo|vardo28|vardo216> <output file>
//        kelpa_asm_fields basicstart <output file>
//        kelpa_asm_fields movestart <output file>
//        kelpa_asm_fields romentries <output file>

#include "core/asmfields/fieldsfile.h"
#include "core/asmfields/fieldwriters.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Returns the exit status for a wrong call, 2, so that main() can return it directly; a file that
// cannot be written gives 1.
int usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s menuos <lumo|vardo28|vardo216> <output file>\n"
                 "       %s basicstart <output file>\n"
                 "       %s movestart <output file>\n"
                 "       %s romentries <output file>\n",
                 program, program, program, program);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // From here on argv[1] and argv[2] exist; argv[3] is used only after argc == 4 is tested.
    if (argc < 3)
        return usage(argv[0]);
    const std::string what = argv[1];
    // The kind and the argument count are tested together, so `menuos lumo` without an output file
    // falls through to the usage text.
    if (what == "menuos" && argc == 4) {
        // An unknown variant is refused before the output is opened, so an existing symbol file
        // stays as it was.
        const std::optional<std::string> fields = osImageFields(argv[2]);
        if (!fields) {
            std::fprintf(stderr, "%s: no menu OS variant named %s\n", argv[0], argv[2]);
            return 2;
        }
        return writeFieldsFile(argv[0], argv[3], *fields);
    }
    if (what == "basicstart" && argc == 3)
        return writeFieldsFile(argv[0], argv[2], basicStartFields());
    if (what == "movestart" && argc == 3)
        return writeFieldsFile(argv[0], argv[2], moveStartFields());
    if (what == "romentries" && argc == 3)
        return writeFieldsFile(argv[0], argv[2], romEntryFields());
    return usage(argv[0]);
}
