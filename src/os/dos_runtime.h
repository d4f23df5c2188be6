#ifndef QUIBMAKE_OS_DOS_RUNTIME_H
#define QUIBMAKE_OS_DOS_RUNTIME_H

// Between the DOS program's start-up (entry_dos.cc), its runtime
// (dos_runtime.cc) and its system layer (os_dos.cc).

// Prints `text` (with its CR LF) on standard error and ends the program:
// for faults of the program itself, which no run should meet.
[[noreturn]] void dos_fail(const char* text);

// Ends the program with `status`.
[[noreturn]] void dos_exit(int status);

// BREAKCHK.COM only: the number of the DOS call on entering which the
// program meets Ctrl-C, counted from 1; 0 for none.
extern unsigned dos_calls_before_break;

// CALLLOG.COM only: every later call of DOS, its registers and what DOS
// gave back, as a line of the file made at `path`.
void open_call_log(const char* path);

// The destructors of static objects, last made first run, at the end.
void run_static_destructors();

#endif
