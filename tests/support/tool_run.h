#ifndef QUIBMAKE_TESTS_SUPPORT_TOOL_RUN_H
#define QUIBMAKE_TESTS_SUPPORT_TOOL_RUN_H

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
#include "support/string_stream.h"
#include "tools/tool_run.h"

// One run of quibdump's or quibcards's run on files in memory: its exit
// status and what it wrote to standard output and standard error.
struct ToolRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs `run` as `program` with the arguments; every file it opened must be
// closed again.
inline ToolRun run_tool(RunTool run, const char* program, MemoryFileSystem& files,
                        std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv{program};
  argv.insert(argv.end(), arguments);
  StringStream output;
  StringStream errors;
  ToolRun result;
  result.status = run(static_cast<int>(argv.size()), argv.data(), files, output, errors);
  result.output = output.text;
  result.errors = errors.text;
  EXPECT_EQ(files.files_open(), 0);
  return result;
}

#endif
