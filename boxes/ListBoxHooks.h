#pragma once
// Connects the input box to the path and command histories: Up in a path or command line
// opens them, and every path answer is entered in the path history. Called once at start.
void InstallListBoxHooks();
