// Bytes a second of the question file reader, and of the whole conversion,
// both on files in memory.

#include <string>

#include <benchmark/benchmark.h>

#include "convert/opening.h"
#include "questions/reader.h"
#include "io/memory_file_system.h"

namespace {

struct NullConsole final : Console {
  void write(const char*, std::size_t) override {}
  void write_path(PathView) override {}
  void write_name(const unsigned char*, std::size_t) override {}
};

// A large text of short lines with CR LF line ends.
std::string short_lines() {
  std::string text;
  for (int k = 0; text.size() < (8u << 20); ++k)
    text += "What is question number " + std::to_string(k) + "?\r\n";
  return text;
}

// The largest question file that is accepted: a name line and 3000 record
// lines of 200 bytes.
std::string largest_question_file() {
  std::string text = "Largest accepted\r\n";
  for (int k = 0; k < 3000; ++k) {
    if (k > 0) text += "\r\n";
    text += std::string(200, static_cast<char>('a' + k % 26));
  }
  return text;
}

void reader(benchmark::State& state) {
  MemoryFileSystem files;
  files.files["q"] = short_lines();
  for (auto _ : state) {
    TextReader reader(files, files.open_for_reading("q"));
    TextLine line;
    std::size_t lines = 0;
    while (reader.read_text_line(line) == LineStatus::line_read) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(files.files["q"].size()));
}
BENCHMARK(reader);

void conversion(benchmark::State& state) {
  const std::string question_file = largest_question_file();
  NullConsole console;
  for (auto _ : state) {
    MemoryFileSystem files;
    files.files["quiz.txt"] = question_file;
    convert_question_file("quiz.txt", files, console);
    benchmark::DoNotOptimize(files.files["quiz.pdb"].size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(question_file.size()));
}
BENCHMARK(conversion);

}  // namespace

BENCHMARK_MAIN();
