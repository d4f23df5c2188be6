#include "os/windows_path.h"

namespace {

constexpr std::wstring_view DEVICE_PREFIX = L"\\\\.\\";
constexpr std::wstring_view EXTENDED_PREFIX = L"\\\\?\\";
constexpr std::wstring_view EXTENDED_NETWORK_PREFIX = L"\\\\?\\UNC\\";
constexpr std::wstring_view NETWORK_PREFIX = L"\\\\";

bool starts_with(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

bool is_device_path(std::wstring_view full_path) {
  return starts_with(full_path, DEVICE_PREFIX);
}

std::wstring extended_length_path(std::wstring_view full_path) {
  if (starts_with(full_path, EXTENDED_PREFIX)) return std::wstring(full_path);
  std::wstring extended;
  if (starts_with(full_path, NETWORK_PREFIX)) {
    // "\\server\share\..." keeps the server and share after "UNC\".
    extended = EXTENDED_NETWORK_PREFIX;
    extended += full_path.substr(NETWORK_PREFIX.size());
  } else {
    extended = EXTENDED_PREFIX;
    extended += full_path;
  }
  return extended;
}
