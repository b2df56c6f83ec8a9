#pragma once
// The keys of the file commands in the file list (input mode 0): C copy, M move, D delete,
// N rename, A attributes, Ctrl+T time stamps, Ctrl+V volume name, Ctrl+G letter case. The key
// dispatcher hands each key here first.
#include "screen/KeyEvent.h"

class frmMain;

// Runs the command of the key; false when the key is not one of them.
bool FileCommandKey(frmMain& main, const KeyEvent& key);
