#pragma once
// Connects the boxes to the code that asks through hooks: the input box's histories and
// directory, and the file commands' overwrite, attribute and letter-case questions. Called when
// the main window is set up; hooks already set are kept.
void InstallBoxHooks();
