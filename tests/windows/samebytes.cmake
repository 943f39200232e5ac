# The Windows program writes the very bytes that the Linux one does: every command that writes an image
# is run by both on the same inputs, into a folder each, and the folders must hold the same files with
# the same bytes. Run by CTest in the Windows build:
#   cmake -DLINUX_CLI=... -DWINDOWS_CLI=... -DEMULATOR=... -DPROGRAM=selfsum.bin -DWORK_DIR=... -P samebytes.cmake
foreach(name LINUX_CLI WINDOWS_CLI EMULATOR PROGRAM WORK_DIR)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "samebytes.cmake needs -D${name}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/linux ${WORK_DIR}/windows)
# A menu text with a line of every kind the menu knows, ended as a Windows editor ends it.
file(WRITE ${WORK_DIR}/menu.txt "MY GAMES\r\n\r\n1  SELFSUM\r\n2  SELFSUM AGAIN\r\nlower case\r\n")
file(COPY ${PROGRAM} DESTINATION ${WORK_DIR})
get_filename_component(program ${PROGRAM} NAME)

# Each command: its output files (split by ","), then its arguments ("OUT" is the first output file).
set(commands
    "rom28.bin|build --load-address strip --text ../menu.txt -o OUT ../${program}"
    "rom216.bin|build --load-address strip --os vardo2.16 --text ../menu.txt --border red --screen 6 --key 0=0x41 -o OUT ../${program} ../${program} ../${program}"
    "lumo.bin|build --load-address strip --os lumo --fill 00 -o OUT ../${program}"
    "split.bin.even,split.bin.odd|build --load-address strip --text ../menu.txt --repeat 2 --split -o split.bin ../${program}"
    "menu28.bin|menu --text ../menu.txt -o OUT"
    "menu216.bin|menu --os vardo2.16 --text ../menu.txt --text-colour white -o OUT"
    "cart.crt|crt --load-address strip --text ../menu.txt --name \"MY GAMES\" -o OUT ../${program}"
    "patched.bin|patch menu28.bin --screen 3 -o OUT"
    "import.txt|import menu216.bin"
)
foreach(command IN LISTS commands)
    string(REPLACE "|" ";" command "${command}")
    list(GET command 0 outputs)
    list(GET command 1 arguments)
    string(REPLACE "," ";" outputs "${outputs}")
    list(GET outputs 0 first)
    string(REPLACE "OUT" "${first}" arguments "${arguments}")
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    foreach(system linux windows)
        if(system STREQUAL "linux")
            set(run ${LINUX_CLI})
        else()
            set(run ${EMULATOR} ${WINDOWS_CLI})
        endif()
        # import prints the settings: its standard output is the file.
        if(first STREQUAL "import.txt")
            execute_process(COMMAND ${run} ${arguments} WORKING_DIRECTORY ${WORK_DIR}/${system}
                            OUTPUT_FILE ${WORK_DIR}/${system}/import.txt RESULT_VARIABLE status ERROR_VARIABLE errors)
        else()
            execute_process(COMMAND ${run} ${arguments} WORKING_DIRECTORY ${WORK_DIR}/${system}
                            RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
        endif()
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${system}: kelpabuild-cli ${arguments} failed (${status}): ${errors}")
        endif()
    endforeach()
    foreach(output IN LISTS outputs)
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/linux/${output} ${WORK_DIR}/windows/${output}
                        RESULT_VARIABLE different)
        if(different)
            message(FATAL_ERROR "${output} differs between the Linux and the Windows program")
        endif()
        file(SIZE ${WORK_DIR}/windows/${output} size)
        message(STATUS "${output}: the same ${size} bytes")
    endforeach()
endforeach()
