#ifndef QUIBMAKE_TOOLS_OWN_CONSOLE_H
#define QUIBMAKE_TOOLS_OWN_CONSOLE_H

#include "io/file_system.h"
#include "tools/tool_run.h"

// quibdump and quibcards where their console is their own (os/os.h): a
// file dropped on the program in Explorer, or the program double-clicked.
// The console closes as the program ends, so what it printed would be
// gone unread, and a question file on it lost.

// Runs `run` as the command line asks, on a console that was there before.
// On a console of its own, a file given alone goes to a question file
// beside it that replaces nothing, and the program says which; then, with
// a file or without, it waits for Enter, as quibmake does. The exit status
// is the run's.
int run_on_its_console(int argc, PathChar** argv, RunTool run);

#endif
