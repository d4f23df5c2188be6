# The 16-bit DOS program, QUIBMAKE.COM, built with Debian's own GCC: -m16
# compiles to real-mode code with 32-bit instructions behind operand-size
# prefixes, as Linux's boot code is, which runs on a 386 or later. Nothing
# is linked but the program's own files (g++-multilib gives -m16 its
# headers); src/os/platform_dos.cmake makes the .COM from the ELF that GCC links.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
# The program is built with src/os/platform_dos.cmake.
set(QUIBMAKE_PLATFORM dos)

find_program(CMAKE_CXX_COMPILER NAMES g++ REQUIRED)
find_program(CMAKE_ASM_COMPILER NAMES gcc REQUIRED)
find_program(CMAKE_OBJCOPY NAMES objcopy REQUIRED)

# -march=i386: -m16 alone keeps x86-64's CMOV and SSE, on which a 386 and
# DOSBox stop. No exceptions, no unwind tables, no position-independent
# code: nothing of the host's runtime is there to support them.
set(CMAKE_CXX_FLAGS_INIT
  "-m16 -march=i386 -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie -fno-threadsafe-statics -fno-stack-protector -ffunction-sections -fdata-sections")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -no-pie -Wl,--gc-sections")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
