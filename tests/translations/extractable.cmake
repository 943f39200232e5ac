# cmake -DLUPDATE=<lupdate> -DUIC=<uic> -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch folder> -P extractable.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a text that the window, its message boxes, the Test boot dialog or the findings show is out of
# lupdate's sight, or sits in another translation context than the one the program looks it up in: a
# translator would then never see it, or translate it to no effect. Texts that pass through a helper or a
# table need QT_TRANSLATE_NOOP at the table or Class::tr with the literal, and only lupdate can tell.
if(NOT LUPDATE)
    message(FATAL_ERROR "lupdate was not found (Debian: qt6-l10n-tools, which tools/install-deps.sh installs)")
endif()

# The form must stay readable by Qt's form tools; uic reads it as Designer writes it.
execute_process(COMMAND ${UIC} ${SOURCE_DIR}/gui/mainwindow.ui -o ${WORK_DIR}/ui_mainwindow.h
                RESULT_VARIABLE uic_result ERROR_VARIABLE uic_errors)
if(NOT uic_result EQUAL 0)
    message(FATAL_ERROR "uic cannot read gui/mainwindow.ui:\n${uic_errors}")
endif()

set(ts ${WORK_DIR}/kelpabuild.ts)
file(REMOVE ${ts})
execute_process(COMMAND ${LUPDATE} -silent -locations none -I ${SOURCE_DIR}
                        ${SOURCE_DIR}/core ${SOURCE_DIR}/check ${SOURCE_DIR}/gui ${SOURCE_DIR}/cli -ts ${ts}
                RESULT_VARIABLE lupdate_result OUTPUT_VARIABLE lupdate_output ERROR_VARIABLE lupdate_output)
if(NOT lupdate_result EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${lupdate_output}")
endif()
# lupdate warns where it has to guess a context (tr() in a class without Q_OBJECT or Q_DECLARE_TR_FUNCTIONS,
# a class it cannot see): the guess is not the context the program translates in.
string(STRIP "${lupdate_output}" lupdate_output)
if(lupdate_output)
    message(FATAL_ERROR "lupdate cannot tell the context of some texts:\n${lupdate_output}")
endif()
file(READ ${ts} catalogue)

set(missing "")
function(expect context text)
    string(FIND "${catalogue}" "<name>${context}</name>" start)
    if(start EQUAL -1)
        set(missing "${missing}\n  no context ${context}" PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${catalogue}" ${start} -1 body)
    string(FIND "${body}" "</context>" end)
    string(SUBSTRING "${body}" 0 ${end} body)
    set(source "${text}")
    string(REPLACE "&" "&amp;" source "${source}")
    string(REPLACE "<" "&lt;" source "${source}")
    string(REPLACE ">" "&gt;" source "${source}")
    string(REPLACE "\"" "&quot;" source "${source}")
    string(REPLACE "'" "&apos;" source "${source}")
    string(FIND "${body}" "<source>${source}</source>" found)
    if(found EQUAL -1)
        set(missing "${missing}\n  ${context}: \"${text}\"" PARENT_SCOPE)
    endif()
endfunction()

# The form: titles, captions, the tooltip (mainwindow.ui, whose class gives the context "MainWindow").
expect(MainWindow "build Kelpa")
expect(MainWindow "Compose")
expect(MainWindow "Config Vardo")
expect(MainWindow "Compile ROM image")
expect(MainWindow "Generate ROM")
expect(MainWindow "To new BIN")
expect(MainWindow "Import settings")
expect(MainWindow "Patch existing BIN")
expect(MainWindow "Test boot...")
expect(MainWindow "Chars left:")
expect(MainWindow " OS, B0")
expect(MainWindow "Avoid using lower case - they won't work")
# The choice lists, filled from tables: the variants, the repeat and the split, a colour, key names (one
# ends in a blank).
expect(MainWindow "Vardo Lumo (1 program) (184B)")
expect(MainWindow "Vardo 2.8 (max 8 programs) (483B)")
expect(MainWindow "Vardo 2.16 (max 16 programs, 27010 ROM) (640B)")
expect(MainWindow "x8")
expect(MainWindow "Even/Odd")
expect(MainWindow "Light grey")
expect(MainWindow "Return / Ctrl-M")
expect(MainWindow "Cbm- - ")
# The slots' message boxes, file dialogs and tooltips.
expect(MainWindow "Cannot open!")
expect(MainWindow "Not adding!")
expect(MainWindow "Warning")
expect(MainWindow "Not adding! No free space! Move programs not to waste so much or compress!")
expect(MainWindow "Binary (*.bin);;All files (*)")
expect(MainWindow "Start key: %1")
# The reasons under a box: files that cannot be read, and the kinds they name, from a table.
expect(InputFiles "it is %1, not a file")
expect(InputFiles "a FIFO")
expect(InputFiles "it is a loop of symbolic links")
# The findings, written in place and from a table of sentences.
expect(CartridgeFindings
       "The menu text is cut after %1 characters, all that the menu has room for: the last %2 are lost")
expect(CartridgeFindings "Key %1 (bank %2) starts in the middle of %3")
expect(CartridgeFindings
       "%1 (bank %2) is not BASIC: the menu starts every program through BASIC, so it will not run as expected")
# The Test boot dialog and the C64 ROM files it reads.
expect(TestBootDialog "Test boot")
expect(TestBootDialog "Findings:")
expect(TestBootDialog "Nothing found.")
expect(TestBootDialog "Banks with a key (click to press it):")
# The chooser of an image's programs (its form and its code) and the reasons a damaged image is refused.
expect(ImageEntryChooser "Choose programs")
expect(ImageEntryChooser "This image holds no PRG file, and only a PRG file is a program.")
expect(ImageEntryChooser "Choose the programs to add from %1 (several with Ctrl or Shift):")
expect(MainWindow "%1 holds no program: none of its entries is a PRG file.")
expect(DiskImages "its directory %1")
expect(DiskImages "\"%1\": its chain of sectors %2")
expect(DiskImages "comes back to %1, a loop")
expect(DiskImages "\"%1\": its %2 bytes from byte %3 run past the end of the file (%4 bytes)")
expect(C64RomFiles "the ROM folder %1 does not exist")
expect(C64RomFiles "the ROM folder %1 is %2, not a folder")

if(missing)
    message(FATAL_ERROR "Texts that lupdate does not find where the program translates them:${missing}")
endif()
message(STATUS "lupdate finds every text looked for")
