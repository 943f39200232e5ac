# Assembles one 6502 source into an image: cmake -DTASS=<64tass> -DSOURCE=<variant.s> -DINCLUDES=<dir;dir> -DIMAGE=<bin>
#                                    -DLISTING=<lst> -P cmake/assemble.cmake
# The image and its listing are written beside their targets and renamed over them. The Makefile
# generator gives every target that lists a generated file its own rule for it, so a parallel build may
# assemble the same image twice at once; neither run then leaves or reads half an image.

string(RANDOM LENGTH 12 run)
set(image_part "${IMAGE}.${run}.part")
set(listing_part "${LISTING}.${run}.part")
set(include_options "")
foreach(directory IN LISTS INCLUDES)
    list(APPEND include_options -I "${directory}")
endforeach()

execute_process(
    COMMAND "${TASS}" --case-sensitive --quiet --nostart -Wall -Werror ${include_options}
            "--list=${listing_part}" -o "${image_part}" "${SOURCE}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${image_part}" "${listing_part}")
    message(FATAL_ERROR "64tass could not assemble ${SOURCE}")
endif()
file(RENAME "${listing_part}" "${LISTING}")
file(RENAME "${image_part}" "${IMAGE}")
