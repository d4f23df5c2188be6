#include "os/os.h"

// The program starts here on DOS, called by dos_start.S once the data is
// zeroed: it runs the constructors of static objects, splits the command
// tail into the arguments, runs the program and ends it with its status.
// Built three times more for the tests: STACKCHK.COM (QUIBMAKE_MEASURE_STACK)
// tells how deep its stack went, BREAKCHK.COM (QUIBMAKE_BREAK_TEST) meets
// Ctrl-C on entering the DOS call that its first argument counts, and
// CALLLOG.COM (QUIBMAKE_CALL_LOG) logs every DOS call to the file that its
// first argument names.

#include <cstdint>

#include "os/dos_command_tail.h"
#include "os/dos_runtime.h"

extern "C" {
// The PSP, from the linker: it stands at offset 0, where a pointer would
// look null.
extern unsigned char __psp[];
extern unsigned char __bss_end[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
void dos_main();
}

namespace {

// Where the command tail stands in the PSP: its length, then its bytes.
constexpr std::size_t TAIL_LENGTH_AT = 0x80;
constexpr std::size_t TAIL_AT = 0x81;

#ifdef QUIBMAKE_MEASURE_STACK
// STACKCHK.COM: the free room below the stack is marked at the start, so
// that the end of the run can tell how deep the stack went.
constexpr unsigned char UNTOUCHED = 0x5A;
constexpr std::uintptr_t STACK_TOP = 0x10000;

__attribute__((noinline)) void mark_stack() {
  volatile unsigned char* room = __bss_end;
  volatile unsigned char* below =
      static_cast<unsigned char*>(__builtin_frame_address(0)) - 256;
  while (room < below) *room++ = UNTOUCHED;
}

void print_deepest_stack() {
  const unsigned char* room = __bss_end;
  while (*room == UNTOUCHED) ++room;
  char text[] = "Deepest stack: 00000 bytes\n";
  unsigned depth = static_cast<unsigned>(STACK_TOP - reinterpret_cast<std::uintptr_t>(room));
  for (int k = 19; k >= 15; --k, depth /= 10) text[k] = static_cast<char>('0' + depth % 10);
  write_text(StandardStream::output, text, sizeof text - 1);
}
#endif

#if defined(QUIBMAKE_BREAK_TEST) || defined(QUIBMAKE_CALL_LOG)
// A test build's own first argument, taken out of the program's; null
// where there is none.
const char* test_argument(char**& arguments, int& count) {
  if (count < 2) return nullptr;
  const char* taken = arguments[1];
  arguments[1] = arguments[0];
  ++arguments;
  --count;
  return taken;
}
#endif

}  // namespace

void dos_main() {
#ifdef QUIBMAKE_MEASURE_STACK
  mark_stack();
#endif
  for (void (**construct)() = __init_array_start; construct != __init_array_end; ++construct)
    (*construct)();
  static char program[] = "QUIBMAKE";
  static CommandLine line;
  split_command_tail(__psp + TAIL_AT, __psp[TAIL_LENGTH_AT], program, line);
  char** arguments = line.arguments;
  int count = line.count;
#ifdef QUIBMAKE_BREAK_TEST
  // BREAKCHK.COM N ...: Ctrl-C on entering the Nth DOS call after the
  // handlers are in place, the program's arguments after N.
  unsigned calls = 0;
  if (const char* digit = test_argument(arguments, count)) {
    for (; *digit >= '0' && *digit <= '9'; ++digit)
      calls = calls * 10 + static_cast<unsigned>(*digit - '0');
  }
  prepare_standard_streams();
  dos_calls_before_break = calls;
#else
  prepare_standard_streams();
#endif
#ifdef QUIBMAKE_CALL_LOG
  // CALLLOG.COM LOG ...: every DOS call after the handlers are in place
  // logged to the file LOG, the program's arguments after LOG.
  if (const char* log = test_argument(arguments, count)) open_call_log(log);
#endif
  int status = run_program(count, arguments);
  run_static_destructors();
#ifdef QUIBMAKE_MEASURE_STACK
  print_deepest_stack();
#endif
  dos_exit(status);
}
