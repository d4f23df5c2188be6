#!/bin/sh
# The Windows program must run from its folder alone and start on Windows
# XP SP3: it may import Windows' own system DLLs and nothing else, and from
# them only functions that XP SP3 exports. Every import is listed; one that
# the lists below lack fails, and so does a PE header that asks for a
# Windows later than XP (5.1).
#   windows_imports.sh OBJDUMP PROGRAM
objdump=$1
program=$2

# The functions that the programs import today, each one that XP SP3
# exports. Checked against ReactOS's export tables of kernel32.dll and
# msvcrt.dll (in dll/win32/kernel32/ and dll/win32/msvcrt/ of
# github.com/reactos/reactos), which mark what Vista added with
# -version=0x600+: none of these is so marked. AcquireSRWLockExclusive,
# ReleaseSRWLockExclusive, GetFileInformationByHandleEx and
# SetFileInformationByHandle are, and the program looks them up at run
# time instead, as it does GetConsoleProcessList, which kernel32's table
# notes is missing in XP SP3.
# A new import joins a list only once checked there the same way.
kernel32_functions='
CloseHandle CreateFileW CreateSemaphoreW DeleteCriticalSection DeleteFileW
EnterCriticalSection FlushConsoleInputBuffer FlushFileBuffers FormatMessageW
FreeLibrary GetConsoleMode GetCurrentProcessId GetCurrentThreadId
GetFileAttributesW GetFileInformationByHandle GetFileType GetFullPathNameW
GetLastError GetModuleHandleA GetModuleHandleW GetProcAddress GetStartupInfoW
GetStdHandle InitializeCriticalSection IsDBCSLeadByteEx LeaveCriticalSection
LoadLibraryA LoadLibraryW LocalFree MoveFileExW MultiByteToWideChar ReadFile
ReleaseSemaphore SetConsoleCtrlHandler SetErrorMode SetFileAttributesW
SetFilePointerEx SetLastError SetUnhandledExceptionFilter Sleep TlsAlloc TlsFree TlsGetValue
TlsSetValue VirtualProtect VirtualQuery WaitForSingleObject
WideCharToMultiByte WriteConsoleW WriteFile'
# quibcards.exe's SQLite (its Windows file layer, its heap and its clock)
# and libzip's file sources, checked in kernel32's table the same way.
kernel32_functions="$kernel32_functions
AreFileApisANSI CreateFileA CreateFileMappingA CreateFileMappingW CreateMutexW
DeleteFileA FlushViewOfFile FormatMessageA GetDiskFreeSpaceA GetDiskFreeSpaceW
GetFileAttributesA GetFileAttributesExW GetFileSize GetFileSizeEx GetFileTime
GetFullPathNameA GetProcessHeap GetSystemInfo GetSystemTime
GetSystemTimeAsFileTime GetTempPathA GetTempPathW GetTickCount GetVersionExA
GetVersionExW HeapAlloc HeapCompact HeapCreate HeapDestroy HeapFree HeapReAlloc
HeapSize HeapValidate LockFile LockFileEx MapViewOfFile OutputDebugStringA
OutputDebugStringW QueryPerformanceCounter SetEndOfFile SetFilePointer
SystemTimeToFileTime UnlockFile UnlockFileEx UnmapViewOfFile
WaitForSingleObjectEx"
msvcrt_functions='
__mb_cur_max __p__commode __p__fmode __p__wcmdln __set_app_type
__setusermatherr __wgetmainargs __winitenv _amsg_exit _cexit _close _errno
_initterm _iob _onexit _read abort atoi calloc exit fprintf fputc fputs
fputwc free fwprintf fwrite getenv localeconv malloc memchr memcmp memcpy
memmove memset realloc setlocale signal strchr strcmp strerror strlen
strncmp vfprintf wcslen'
# SQLite's and libzip's C library calls: C89's own, and the _-names that
# msvcrt.dll has exported since Windows NT 4.
msvcrt_functions="$msvcrt_functions
_snwprintf _strdup _wcsdup isspace localtime mktime rand srand strcspn strrchr
time tolower"
# libzip's temporary names and the security of the files it writes (which
# quibcards never asks of it): in ReactOS's export table of advapi32
# (its folder dll/win32/advapi32), which marks no version, and in
# Windows 2000's advapi32.dll already.
advapi32_functions='
CryptAcquireContextA CryptGenRandom CryptReleaseContext GetSecurityInfo'

listing=$("$objdump" -p "$program") || exit 1
imports=$(echo "$listing" | awk '
  /^[[:space:]]*DLL Name: / { dll = tolower($3); next }
  /^[[:space:]]*$/ { dll = "" }
  dll != "" && /^\t[0-9a-f]+\t +[0-9]+  [^ ]+$/ { print dll, $3 }')
[ -n "$imports" ] || { echo "no import table found in $program"; exit 1; }
status=0
# The headers' versions: the subsystem's is what the loader checks.
for field in OSystem Subsystem; do
  major=$(echo "$listing" | awk -v f="Major${field}Version" '$1 == f { print $2 }')
  minor=$(echo "$listing" | awk -v f="Minor${field}Version" '$1 == f { print $2 }')
  if [ -z "$major" ] || [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
    echo "its $field version is $major.$minor, later than XP's 5.1"; status=1
  else
    echo "its $field version is $major.$minor"
  fi
done
# Each DLL by name, then each function that it is asked for.
for dll in $(echo "$imports" | cut -d' ' -f1 | sort -u); do
  case $dll in
    kernel32.dll) allowed=$kernel32_functions ;;
    msvcrt.dll) allowed=$msvcrt_functions ;;
    advapi32.dll) allowed=$advapi32_functions ;;
    user32.dll|ntdll.dll) allowed= ;;
    *) echo "imports $dll, which is no Windows system DLL"; status=1; continue ;;
  esac
  echo "imports $dll"
  for function in $(echo "$imports" | awk -v d="$dll" '$1 == d { print $2 }'); do
    case " $(echo $allowed) " in
      *" $function "*) ;;
      *) echo "imports $dll $function, which is not among those XP SP3 exports"; status=1 ;;
    esac
  done
done
exit $status
