// Runs the whole conversion on a question file in memory and checks it
// against a plain reading of the file by the text rules: the messages, and
// on success the database byte for byte in structure and content; on a
// refusal before the report, an empty database.
//
// The first input byte picks the size of the reads, so that every cut of a
// line across reads is tried. The second can make one read, write or close
// fail, or the final rename: then the output must be what a clean run
// prints up to some point, followed by one failure message, and no database
// may be left. The rest is the question file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/opening.h"
#include "io/memory_file_system.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

std::uint32_t be32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// The lines of a question file, decoded one byte at a time.
std::vector<std::string> plain_lines(const std::string& file) {
  std::string text;
  for (std::size_t k = 0; k < file.size() && file[k] != '\x1A'; ++k) {
    bool pair = file[k] == '\r' && k + 1 < file.size() && file[k + 1] == '\n';
    if (!pair) text += file[k];
  }
  std::vector<std::string> lines;
  std::string line;
  for (char byte : text) {
    line += byte;
    if (byte == '\n' || line.size() == 3999) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// What the program must print and store for a question file.
struct Expected {
  std::string output;
  bool converted = false;
  std::string name;
  std::vector<std::string> texts;
};

Expected expect(const std::string& file) {
  Expected expected;
  std::vector<std::string> lines = plain_lines(file);
  std::string first = lines.empty() ? "" : lines[0];
  expected.name = first.substr(0, first.find('\0'));
  expected.output = "quiz.txt quiz.pdb " + expected.name;
  if (expected.name.empty() || expected.name.size() > 31) {
    expected.output += "Database name invalid\n";
    return expected;
  }
  for (std::size_t k = 1; k < lines.size(); ++k) {
    int index = static_cast<int>(k) - 1;
    expected.output += std::to_string(index) + "\n";
    if (index >= 3000) {
      expected.output += "Too many records (at most 3000)\n";
      return expected;
    }
    const std::string& line = lines[k];
    std::size_t zero = line.find('\0');
    bool line_feed = zero == std::string::npos && line.back() == '\n';
    std::string text = line.substr(0, line_feed ? line.size() - 1 : zero);
    if (text.size() > (line_feed ? 200u : 499u)) {
      expected.output += "Line data too long at record : " + std::to_string(index + 1) + " \n";
      return expected;
    }
    expected.texts.push_back(text);
  }
  expected.output += "Questions converted: " + std::to_string(expected.texts.size() / 2) + "\n";
  expected.converted = true;
  return expected;
}

void check_database(const std::string& database, const Expected& expected) {
  std::size_t count = expected.texts.size();
  check(database.size() >= 80 + 8 * count);
  check(database.compare(0, expected.name.size(), expected.name) == 0);
  for (std::size_t k = expected.name.size(); k < 32; ++k) check(database[k] == '\0');
  check(static_cast<unsigned char>(database[76]) * 256u +
            static_cast<unsigned char>(database[77]) == count);
  check(database.compare(78 + 8 * count, 2, std::string("\x8C\0", 2)) == 0);
  std::size_t offset = 80 + 8 * count;
  for (std::size_t k = 0; k < count; ++k) {
    check(be32(database, 78 + 8 * k) == offset);
    check(be32(database, 82 + 8 * k) == 0);
    check(database.compare(offset, 16, std::string(16, '\0')) == 0);
    const std::string& text = expected.texts[k];
    check(text.find('\0') == std::string::npos);
    check(database.compare(offset + 16, text.size() + 1, text + '\0') == 0);
    offset += 16 + text.size() + 1;
  }
  check(database.size() == offset);
}

// The run printed what a clean run prints up to some point and then one
// failure message.
void check_failure(const std::string& output, const Expected& expected,
                   const std::string& database) {
  const char* failures[] = {"Could not read input file\n", "Could not write output file\n"};
  for (const std::string failure : failures) {
    if (output.size() < failure.size() ||
        output.compare(output.size() - failure.size(), failure.size(), failure) != 0)
      continue;
    std::string before = output.substr(0, output.size() - failure.size());
    check(expected.output.compare(0, before.size(), before) == 0);
    check(database.empty());
    return;
  }
  check(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  MemoryFileSystem files;
  files.read_limit = data[0] < 128 ? data[0] + 1u : 65536u;
  int failing = (data[1] >> 2) + 1;
  switch (data[1] & 3) {
    case 1: files.failing_read = failing; break;
    case 2: files.failing_write = failing; break;
    case 3: files.failing_commit = 1; break;
  }
  const std::string question_file(reinterpret_cast<const char*>(data + 2), size - 2);
  files.files["quiz.txt"] = question_file;

  StringConsole console;
  convert_question_file("quiz.txt", files, console);

  Expected expected = expect(question_file);
  check(files.files_open() == 0);
  // Only a whole database is ever left, and never a temporary file.
  bool converted = files.files.count("quiz.pdb") != 0;
  check(files.files.size() == (converted ? 2u : 1u));
  const std::string database = converted ? files.files["quiz.pdb"] : std::string();
  if (console.text != expected.output)
    check_failure(console.text, expected, database);
  else if (expected.converted)
    check_database(database, expected);
  else
    check(!converted);
  return 0;
}
