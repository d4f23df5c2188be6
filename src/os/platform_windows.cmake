# The Windows programs tested from a native build (QUIBMAKE_TEST_PLATFORMS):
# cross-built with mingw-w64 in build-folder/windows, and the same
# end-to-end cases run against them under Wine.
if(quibmake_testing_platform)
  find_program(QUIBMAKE_MINGW_CXX NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
  find_program(QUIBMAKE_MINGW_OBJDUMP NAMES i686-w64-mingw32-objdump)
  if(NOT QUIBMAKE_MINGW_CXX OR NOT QUIBMAKE_MINGW_OBJDUMP)
    quibmake_skipped_test(
      "Windows tests skipped: g++-mingw-w64-i686 not installed; apt-get install g++-mingw-w64-i686")
    return()
  endif()
  set(windows_dir ${PROJECT_BINARY_DIR}/windows)
  set(windows_program ${windows_dir}/quibmake.exe)
  quibmake_nested_build(quibmake_windows windows mingw-w64-i686.cmake PACKAGES
    ARGS -DQUIBMAKE_PAGE=OFF -DQUIBMAKE_PAGE_FILE=${page_file} -DQUIBMAKE_HIDE_LATER_FUNCTIONS=ON
    BYPRODUCTS ${windows_program} ${windows_dir}/quibdump.exe ${windows_dir}/quibcards.exe
               ${windows_dir}/quibmake_xp.exe)
  if(page_built_here)
    add_dependencies(quibmake_windows quibmake_page_build)
  endif()

  # Without Wine the programs are built and their files checked; nothing
  # runs them.
  find_program(QUIBMAKE_WINE wine)
  if(QUIBMAKE_WINE)
    quibmake_program_tests(SUFFIX _windows PREFIX "Windows."
      PROGRAMS quibmake=${windows_program} quibdump=${windows_dir}/quibdump.exe
               quibcards=${windows_dir}/quibcards.exe
      DEFINITIONS QUIBMAKE_UNDER_WINE QUIBMAKE_WINE_PREFIX="${PROJECT_BINARY_DIR}/wine-prefix"
      DEPENDS quibmake_windows
      PROPERTIES FIXTURES_REQUIRED wine_prefix)
    # The cases where quibmake.exe takes what Windows XP has in place of what
    # Vista added: file identity, change time, attributes, the lock of the
    # console's handler.
    quibmake_program_tests(SUFFIX _windows_xp PREFIX "WindowsXP."
      PROGRAMS quibmake=${windows_dir}/quibmake_xp.exe
      DEFINITIONS QUIBMAKE_UNDER_WINE QUIBMAKE_WINE_PREFIX="${PROJECT_BINARY_DIR}/wine-prefix"
      DEPENDS quibmake_windows
      FILTER "EndToEnd.Cases:EndToEnd.ExistingDatabaseFileIsReplaced:EndToEnd.DatabasePathThatNamesTheQuestionFileIsRefused:SameFileGuard.*:WindowsAttributes.*:EndToEnd.ChangedQuestionFileKeepsTheOldDatabase:EndToEnd.CtrlCKeepsTheOldDatabase"
      PROPERTIES FIXTURES_REQUIRED wine_prefix)

    # Anki's packages, made natively by make_anki_package and read by
    # quibcards.exe, compared with the same written-out bytes.
    get_property(windows_packages GLOBAL PROPERTY quibmake_nested_package_support)
    if(windows_packages AND TARGET make_anki_package)
      quibmake_program_tests(SUFFIX _packages_windows PREFIX "Windows."
        PROGRAMS quibcards=${windows_dir}/quibcards.exe
        TESTS quibcards=tests/package_test.cc
        DEFINITIONS QUIBMAKE_UNDER_WINE QUIBMAKE_WINE_PREFIX="${PROJECT_BINARY_DIR}/wine-prefix"
                    ${quibmake_package_test_definitions}
        DEPENDS quibmake_windows make_anki_package
        PROPERTIES FIXTURES_REQUIRED wine_prefix)
    else()
      quibmake_skipped_test(
        "Windows.AnkiPackages skipped: no package support here, as the configure's Anki packages lines say")
    endif()

    add_test(NAME Windows.prepare_wine_prefix
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/prepare_wine_prefix.sh
              ${PROJECT_BINARY_DIR}/wine-prefix)
    set_tests_properties(Windows.prepare_wine_prefix PROPERTIES
      FIXTURES_SETUP wine_prefix SKIP_RETURN_CODE 77)
    add_test(NAME Windows.stop_wine_server
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/prepare_wine_prefix.sh
              ${PROJECT_BINARY_DIR}/wine-prefix stop)
    set_tests_properties(Windows.stop_wine_server PROPERTIES
      FIXTURES_CLEANUP wine_prefix SKIP_RETURN_CODE 77)

    # Every cmd command of the zip's README.txt, typed as it stands.
    add_test(NAME Windows.readme_commands
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows_readme.sh ${CMAKE_COMMAND}
              ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${windows_dir}
              ${PROJECT_BINARY_DIR}/wine-prefix)
    # CPack in the Windows build folder, one at a time (Windows.zip_package).
    set_tests_properties(Windows.readme_commands PROPERTIES FIXTURES_REQUIRED wine_prefix
      RESOURCE_LOCK windows_cpack)
  else()
    quibmake_skipped_test(
      "Windows tests under Wine skipped: Wine not installed; apt-get install wine wine32:i386")
  endif()

  add_test(NAME Windows.zip_package
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/packages.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
            ${PROJECT_VERSION} ${PROJECT_BINARY_DIR} ${windows_dir})
  if(page_file)
    set_tests_properties(Windows.zip_package PROPERTIES ENVIRONMENT QUIBMAKE_PAGE_PACKAGED=1)
  endif()
  set_tests_properties(Windows.zip_package PROPERTIES RESOURCE_LOCK windows_cpack)

  # A configure where Debian's sources of the packages' libraries cannot be
  # fetched.
  add_test(NAME Windows.unfetched_package_sources
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/unfetched_package_sources.sh ${CMAKE_COMMAND}
            ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/unfetched-package-sources)
  set_tests_properties(Windows.unfetched_package_sources PROPERTIES SKIP_RETURN_CODE 77)

  add_test(NAME Windows.imports_only_system_dlls
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows_imports.sh
            ${QUIBMAKE_MINGW_OBJDUMP} ${windows_program})
  add_test(NAME Windows.quibdump_imports_only_system_dlls
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows_imports.sh
            ${QUIBMAKE_MINGW_OBJDUMP} ${windows_dir}/quibdump.exe)
  add_test(NAME Windows.quibcards_imports_only_system_dlls
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows_imports.sh
            ${QUIBMAKE_MINGW_OBJDUMP} ${windows_dir}/quibcards.exe)

  # The embedded manifest, which lets Windows 10 and later take paths past
  # MAX_PATH where the system allows them.
  add_test(NAME Windows.long_path_aware_manifest
    COMMAND grep -ac "<longPathAware[^>]*>true</longPathAware>" ${windows_program})
  add_test(NAME Windows.quibdump_long_path_aware_manifest
    COMMAND grep -ac "<longPathAware[^>]*>true</longPathAware>" ${windows_dir}/quibdump.exe)
  add_test(NAME Windows.quibcards_long_path_aware_manifest
    COMMAND grep -ac "<longPathAware[^>]*>true</longPathAware>" ${windows_dir}/quibcards.exe)

  return()
endif()

# 32-bit Windows console programs (cmake/mingw-w64-i686.cmake).
set(quibmake_platform_header os/platform/windows.h)
set(quibmake_os_sources
  ${CMAKE_CURRENT_LIST_DIR}/buffered_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/os_windows.cc)
set(quibmake_platform_programs quibmake quibdump quibcards)

enable_language(RC)

# wmain takes the arguments in UTF-16 (-municode); each program's resource
# file, made from one template (windows_program.rc.in and its manifest),
# gives its version, its description and the manifest that declares it
# long-path aware.
function(quibmake_platform_program target description)
  set(program ${target})
  set(resources ${quibmake_generated_dir}/${target})
  configure_file(${PROJECT_SOURCE_DIR}/src/os/windows_program.manifest.in
    ${resources}/${target}.manifest @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/src/os/windows_program.rc.in
    ${resources}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/src/os/entry_windows.cc ${resources}/${target}.rc)
  # windres tells no one what its resource file includes.
  set_source_files_properties(${resources}/${target}.rc PROPERTIES
    OBJECT_DEPENDS ${resources}/${target}.manifest)
  target_link_options(${target} PRIVATE -municode)
endfunction()

# The package: a zip of the programs, a README for Windows users, the
# licence and the example (cmake/packaging.cmake calls this).
set(quibmake_platform_install_layout flat)
# Every file goes into one folder, the zip's only one: "Extract All" into
# C:\ gives C:\quibmake\quibmake.exe, as its README says.
set(quibmake_platform_install_folder quibmake)
macro(quibmake_platform_package)
  # The zip is read on Windows: its README is one for Windows users, and it,
  # the licence and the examples have CR LF line ends, which every Notepad
  # shows. The README starts with UTF-8's byte order mark, by which older
  # Notepads know UTF-8 from their ANSI code page. Every file that one of
  # the README's commands reads is there.
  configure_file(doc/windows/README.txt ${PROJECT_BINARY_DIR}/zip/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(examples/capitals.txt ${PROJECT_BINARY_DIR}/zip/capitals.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(doc/windows/flashcards.tsv ${PROJECT_BINARY_DIR}/zip/flashcards.tsv
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/zip/README.txt ${PROJECT_BINARY_DIR}/zip/LICENSE.txt
                ${PROJECT_BINARY_DIR}/zip/capitals.txt ${PROJECT_BINARY_DIR}/zip/flashcards.tsv
          DESTINATION ${quibmake_platform_install_folder})
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  # The zip's folder is quibmake, not the zip's own name with its version.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endmacro()
# For the Windows tests, with QUIBMAKE_HIDE_LATER_FUNCTIONS: quibmake_xp.exe,
# quibmake as it runs on Windows XP, where it finds none of the functions
# that a later Windows added and takes their fallbacks (os_windows.cc).
function(quibmake_platform_test_programs)
  if(NOT QUIBMAKE_HIDE_LATER_FUNCTIONS)
    return()
  endif()
  add_executable(quibmake_xp
    ${PROJECT_SOURCE_DIR}/src/quibmake/main.cc
    ${PROJECT_SOURCE_DIR}/src/quibmake/standard_output.cc
    ${quibmake_os_sources}
    ${PROJECT_SOURCE_DIR}/src/os/windows_path.cc
    ${PROJECT_SOURCE_DIR}/src/os/entry_windows.cc
    ${quibmake_generated_dir}/quibmake/quibmake.rc)
  target_compile_definitions(quibmake_xp PRIVATE QUIBMAKE_HIDE_LATER_FUNCTIONS)
  target_link_libraries(quibmake_xp PRIVATE quibmake_convert)
  target_link_options(quibmake_xp PRIVATE -municode)
endfunction()
