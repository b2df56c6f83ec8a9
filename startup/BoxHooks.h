#pragma once
// Fills in the boxes that boxes and commands open through the program's services (the input
// box's histories and directory, the file commands' overwrite, attribute and letter-case
// questions). Called when the main window is set up; what a test has set already is kept.
struct AppContext;

void InstallBoxHooks(AppContext& context);
