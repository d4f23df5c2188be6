// A fuzzer's entry run on every file of the folders given, as libFuzzer
// replays a corpus, for builds without clang: each input that once failed
// is kept in the corpus and stays caught by the test command. A failed
// check aborts, and the input's name, printed before it runs, tells which.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int k = 1; k < argc; ++k)
    for (const auto& entry : std::filesystem::directory_iterator(argv[k]))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const std::filesystem::path& input : inputs) {
    std::fprintf(stderr, "%s\n", input.c_str());
    // A block of exactly the input's size, as libFuzzer hands it, so that
    // AddressSanitizer sees a read past its end.
    std::size_t size = std::filesystem::file_size(input);
    std::unique_ptr<char[]> data(new char[size == 0 ? 1 : size]);
    std::ifstream file(input, std::ios::binary);
    if (!file.read(data.get(), static_cast<std::streamsize>(size))) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 1;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.get()), size);
  }
  std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
  return 0;
}
