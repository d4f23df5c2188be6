# Each fuzzer's corpus replayed by every build with the tests, with the
# compiler it has (fuzz/replay_main.cc): the inputs that once failed stay
# caught without clang. With QUIBMAKE_FUZZ_TESTS, where clang and its
# libFuzzer are found, a nested build fuzzes each for
# QUIBMAKE_BRIEF_FUZZ_SECONDS too; the fuzz preset fuzzes for longer.
set(quibmake_fuzzers conversion fuzz/corpus quibmake_fuzz dump fuzz/dump_corpus quibdump_fuzz
    cards fuzz/cards_corpus cards_fuzz)
# Anki's packages, where this build reads them.
if(QUIBMAKE_PACKAGE_SUPPORT)
  list(APPEND quibmake_fuzzers packages fuzz/packages_corpus packages_fuzz)
endif()
if(BUILD_TESTING AND GTest_FOUND AND NOT QUIBMAKE_FUZZ)
  set(fuzzers ${quibmake_fuzzers})
  while(fuzzers)
    list(POP_FRONT fuzzers name corpus target)
    add_executable(${target}_replay fuzz/${name}_fuzz.cc fuzz/replay_main.cc)
    target_include_directories(${target}_replay PRIVATE tests)
    target_link_libraries(${target}_replay PRIVATE quibmake_core quibmake_package_libraries)
    add_test(NAME Fuzz.replay.${name} COMMAND ${target}_replay ${PROJECT_SOURCE_DIR}/${corpus})
  endwhile()
endif()

if(BUILD_TESTING AND GTest_FOUND AND QUIBMAKE_FUZZ_TESTS AND NOT QUIBMAKE_FUZZ)
  find_program(QUIBMAKE_CLANG clang++)
  set(fuzz_check_dir ${PROJECT_BINARY_DIR}/fuzz-check)
  set(have_libfuzzer 1)
  if(QUIBMAKE_CLANG)
    file(WRITE ${fuzz_check_dir}/check.cc
      "#include <cstddef>\n#include <cstdint>\n"
      "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
    execute_process(
      COMMAND ${QUIBMAKE_CLANG} -fsanitize=fuzzer,address check.cc -o check
      WORKING_DIRECTORY ${fuzz_check_dir} RESULT_VARIABLE have_libfuzzer OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(have_libfuzzer EQUAL 0)
    set(fuzz_dir ${PROJECT_BINARY_DIR}/fuzz)
    set(fuzz_byproducts "")
    set(fuzzers ${quibmake_fuzzers})
    while(fuzzers)
      list(POP_FRONT fuzzers name corpus target)
      list(APPEND fuzz_byproducts ${fuzz_dir}/${target})
    endwhile()
    # The fuzz preset's build type and flags.
    quibmake_nested_build(quibmake_fuzzers fuzz ""
      ARGS
        -DCMAKE_CXX_COMPILER=${QUIBMAKE_CLANG}
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DQUIBMAKE_PAGE=OFF
        -DQUIBMAKE_FUZZ=ON
        "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
      BYPRODUCTS ${fuzz_byproducts})
    set(fuzzers ${quibmake_fuzzers})
    while(fuzzers)
      list(POP_FRONT fuzzers name corpus target)
      # New inputs go to the build folder; the corpus in the project stays.
      file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz-found/${name})
      add_test(NAME Fuzz.briefly.${name}
        COMMAND ${fuzz_dir}/${target} -max_total_time=${QUIBMAKE_BRIEF_FUZZ_SECONDS}
                -max_len=16384 ${PROJECT_BINARY_DIR}/fuzz-found/${name} ${PROJECT_SOURCE_DIR}/${corpus})
    endwhile()
  else()
    quibmake_skipped_test(
      "Fuzz.briefly skipped: clang or its libFuzzer not installed; apt-get install clang libclang-rt-dev")
  endif()
endif()
