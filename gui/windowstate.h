#pragma once

#include "core/cartridge/programentry.h"
#include "core/menuos/importedmenu.h"
#include "core/project/projectfile.h"
#include "gui/cartridgedocument.h"

#include <QString>

#include <optional>

// The values that the window's slots share beside the widgets. Each window has its own.
struct WindowState {
    int maxPrograms = 0;    // most programs, and the banks of the cartridge image
    int osImageSize = 0;    // bytes of the menu image at the front of bank 0
    int menuTextLimit = 0;  // menu-text room of the image plus one (the document's end counts)
    QString lastDir;        // start directory of the next file dialog; null until the window is built
    ProgramList programList;  // the queued programs, in cartridge order
    // The last import's bytes, until a change of the variant; each field's memory ends when the user
    // changes that field.
    std::optional<ImportedMenu> importedMenu;

    // The project: its file (empty until it has one), where its ROM image and .crt were last written.
    QString projectPath;
    QString romOutput;
    QString crtOutput;
    // How Test boot boots the project (the ROM folder absolute). A change of it is no step of undo, so
    // it marks the project modified by itself until the next save, open or New.
    TestBootChoices testBoot;
    bool testBootChanged = false;
    QString startTitle;            // the window's title before a project has a name
    CartridgeDocument startDocument;   // a fresh window's cartridge, which New brings back
    CartridgeDocument recordedDocument;  // the cartridge as the last step of undo left it
    int changeDepth = 0;           // inside runAsOneChange: the steps wait for the whole change
    bool showingDocument = false;  // an undo, a redo or an opened project is filling the widgets
};
