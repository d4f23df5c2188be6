#ifndef QUIBMAKE_OS_OS_H
#define QUIBMAKE_OS_OS_H

#include <cstddef>
#include <string>

#include "io/file_system.h"

// The program on the operating system: its start, its files, its standard
// streams and the wait for a key. Each platform defines all of this in its
// own files in src/os/ (os_posix.cc and entry_posix.cc, os_windows.cc and
// entry_windows.cc, os_dos.cc and entry_dos.cc), which keep its calls and
// its state; which files a build takes, its platform_NAME.cmake says. What is shown of a path or a
// name on a terminal is decided above this, by the display rule: the
// platform only tells whether a stream is a terminal and writes text there.

// The program itself, which each front end defines. The platform's entry
// (main, wmain, a DOS start-up) calls prepare_standard_streams() and then
// this, once, with the arguments: argv[0] is the program, the rest its
// arguments in the system's own form of a path. The program ends with what
// it gives back.
int run_program(int argc, PathChar** argv);

// Run by the entry before anything else: makes sure no file the program
// opens takes the place of a closed standard stream, that a reader of
// standard output going away does not end the program, and that an
// interrupted run leaves no temporary file. Keeps which streams were
// closed when the program started: every write to one of them fails.
void prepare_standard_streams();

// The operating system's files, one for the whole run.
FileSystem& system_files();

// Standard output and standard error. Text is UTF-8 with its lines ended
// by a line feed; the platform ends them as its console programs do (CR LF
// on Windows) and shows text on a console in its characters. Bytes go out
// as they stand.
enum class StandardStream { output, error };

// Whether the stream is a terminal (a console on Windows), where the
// display rule applies. False for a stream that was closed.
bool is_terminal(StandardStream stream);
// Each writes at once. False when not every byte went out, the reason kept
// for stream_failure_reason().
bool write_text(StandardStream stream, const char* text, std::size_t size);
bool write_bytes(StandardStream stream, const void* bytes, std::size_t size);
// Why the last write to `stream` that failed did fail, in the system's own
// words.
std::string stream_failure_reason(StandardStream stream);

// Standard output as quibmake prints to it: text, as for write_text,
// collected in one fixed block that goes out when it fills and when
// show_collected_output() is called, so that many texts take one write.
// Nobody is left to tell when standard output itself cannot be written.
void collect_output(const char* text, std::size_t size);
void show_collected_output();

// Shows what standard output collected, then takes one character from
// standard input and drops the rest of a typed line, or returns at once
// when there is none to come.
void wait_for_key();

// Whether the program's console is its own: the system made it for this
// run alone, as Windows does for a file dropped on the program in Explorer
// or a double-click, and closes it when the program ends; standard input
// and output are that console. False for a console shared with the one who
// started the program (cmd), and on a system without such consoles.
bool console_is_own();

// Whether nothing of that name stands at `path`, by the system's own word:
// false for a file or a folder, and wherever the system cannot tell.
bool path_is_free(PathView path);

#endif
