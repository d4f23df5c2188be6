#include "os/windows_path.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsPath, DevicesAreKnownByTheirFullPath) {
  EXPECT_TRUE(is_device_path(L"\\\\.\\AUX"));
  EXPECT_TRUE(is_device_path(L"\\\\.\\nul"));
  EXPECT_TRUE(is_device_path(L"\\\\.\\pipe\\quiz"));
  EXPECT_FALSE(is_device_path(L"C:\\lessons\\aux.txt"));
  EXPECT_FALSE(is_device_path(L"\\\\?\\C:\\lessons\\aux.txt"));
  EXPECT_FALSE(is_device_path(L"\\\\server\\share\\nul"));
  EXPECT_FALSE(is_device_path(L""));
}

TEST(WindowsPath, ExtendedLengthForm) {
  const struct {
    const wchar_t* full_path;
    const wchar_t* extended;
  } cases[] = {
      {L"C:\\quiz.txt", L"\\\\?\\C:\\quiz.txt"},
      {L"C:\\", L"\\\\?\\C:\\"},
      {L"z:\\lessons.2\\quiz", L"\\\\?\\z:\\lessons.2\\quiz"},
      {L"\\\\server\\share\\quiz.txt", L"\\\\?\\UNC\\server\\share\\quiz.txt"},
      {L"\\\\server\\share", L"\\\\?\\UNC\\server\\share"},
      {L"\\\\?\\C:\\quiz.txt", L"\\\\?\\C:\\quiz.txt"},
      {L"\\\\?\\UNC\\server\\share\\quiz.txt", L"\\\\?\\UNC\\server\\share\\quiz.txt"},
      // Characters past the basic plane and names of any length go through.
      {L"C:\\\u03A9mega.txt", L"\\\\?\\C:\\\u03A9mega.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.full_path)));
    EXPECT_EQ(extended_length_path(c.full_path), c.extended);
  }
  std::wstring deep = L"C:";
  for (int k = 0; k < 200; ++k) deep += L"\\folder";
  EXPECT_EQ(extended_length_path(deep), L"\\\\?\\" + deep);
}

}  // namespace
