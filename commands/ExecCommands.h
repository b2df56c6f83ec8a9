#pragma once
// The file-list commands that start programs and open files: Enter, Shift+Enter, Ctrl+Enter,
// R, X, E, V, F3, Z and Shift+Z, the function-key macros and the extension-linked programs.
#include <QString>

#include "boxes/CommandText.h"
#include "commands/OpenDecision.h"

class FileSystem;
class ProgramFeatures;
class ProgramFileList;
class ProgramPrompts;
class ProgramSettings;
class ProgramStarting;
struct FileEntry;

class ExecCommands {
  public:
    ExecCommands(ProgramSettings& settings, ProgramFileList& list, ProgramPrompts& prompts,
                 ProgramStarting& starting, ProgramFeatures& features)
        : settings_(settings),
          list_(list),
          prompts_(prompts),
          starting_(starting),
          features_(features) {}

    // Enter (Shift+Enter with SwapEditKey), Shift+Enter (Enter with SwapEditKey), Ctrl+Enter.
    void Open();
    void EditVariant();
    void ShellOpen();
    // R, X.
    void Run();
    void Execute();
    // F3.
    void CommandPrompt();
    // E.
    void Edit();
    // V.
    void View();
    // Z (compress) and Shift+Z (decompress) of executables with upx.
    void CompressExecutable(bool decompress);
    // Shift+F1..F10 (ctrl false) and Ctrl+F1..F10; n from 1 to 10.
    void FunctionKeyMacro(bool ctrl, int n);
    // Enter on a file with extension links.
    void RunExtensionLinked(const FileEntry& entry);
    // The built-in viewer for the cursor entry.
    void ViewDispatch();

    // A typed command line: into the command history, then started without waiting.
    void ExecuteTyped(const QString& line);
    // The macro line expanded and started without waiting; false when it could not start.
    // An empty expansion starts nothing and counts as started.
    bool StartMacro(const QString& macroLine, CommandText* expanded = nullptr) {
        return StartMacro(starting_, macroLine, expanded);
    }
    static bool StartMacro(ProgramStarting& starting, const QString& macroLine,
                           CommandText* expanded = nullptr);

    // The view a file opens in, from its extension: 5 PNG, 3 other pictures, 1 text.
    static int ViewFor(const QString& extension);
    // Whether Z applies: EXE, COM or DLL in any case, or an ELF image.
    static bool IsCompressible(FileSystem& fs, const QString& path, const QString& extension);

  private:
    // Carries out what `decide` makes of the cursor entry.
    void OpenAs(OpenAction (*decide)(const OpenSubject&));
    OpenSubject SubjectOf(const FileEntry& entry, const QString& path);
    bool AskConsole();
    void RunOrView(const QString& path);
    void StartInTerminal(const QString& path);

    ProgramSettings& settings_;
    ProgramFileList& list_;
    ProgramPrompts& prompts_;
    ProgramStarting& starting_;
    ProgramFeatures& features_;
};
