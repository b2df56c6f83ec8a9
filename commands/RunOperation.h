#pragma once
// The one way commands start a program: a cExecute entered into the running-program list for
// as long as the start (and its wait) lasts. A failure of the system itself is shown in a
// warning box captioned with the product title; the result is then false.
#include "boxes/CommandText.h"
#include "host/ExecEnvironment.h"

bool RunCommand(const ExecEnvironment& env, const CommandText& line, bool wait);

// As RunCommand, for a program started inside a terminal window.
bool RunInTerminal(const ExecEnvironment& env, const QString& program, const QString& holdMessage);
