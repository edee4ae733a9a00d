#pragma once
// Paths of this checkout and of the programs its build makes, for the tests that run a demo or a helper
// or read a file from the sources. Each is defined in a small file the build generates for the program
// that uses it (ard_test_path, cmake/ArdLibrary.cmake), not given as a definition: the compiler cache
// makes paths on the command line relative, not a path inside a definition, so every file given one
// missed the cache in a clone in another folder.
#include <QFileInfo>
#include <QString>

namespace ArdPath {
extern const char SourceDir[];
extern const char BlockEditorDemo[], BlocksDemo[], CatalogDemo[], ComponentsDemo[], ControlsDemo[],
    CustomizeDemo[], DrawWndDemo[], EditorPlotDemo[], GraphDialogsDemo[], GraphEditorDemo[], ItemFormsDemo[],
    LayersDemo[], PrintingDemo[], TablesItemsDemo[], ToolbarsDemo[], ValveFormsDemo[], ViewerDemo[],
    WindowsBoxes[], WindowsDemo[], WindowsStacking[];
extern const char ClipboardPeer[], DrawingClipboardPeer[], TablesClipboardPeer[];
extern const char DialogServerExe[], FakeServerExe[], HostExe[], ServerExe[];
}  // namespace ArdPath

// A file or folder of the sources: Rel starts with '/'.
inline QString SourcePath(const char* Rel = "") {
    return QString::fromUtf8(ArdPath::SourceDir) + QString::fromUtf8(Rel);
}

// A program of the build (ArdPath::...).
inline QString BuiltProgram(const char* Path) { return QString::fromUtf8(Path); }

// The system's python3 (where scripts/setup installs ezdxf), not the first on the PATH: a version
// manager's shim there starts some forty processes for each run.
inline QString Python3() {
    const QString System = QStringLiteral("/usr/bin/python3");
    return QFileInfo::exists(System) ? System : Python3();
}
