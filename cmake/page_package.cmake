# The page in a native build: built by a nested build with Emscripten,
# installed beside the program, and tested in Chromium. QUIBMAKE_PAGE is
# AUTO by default, which builds and packages the page where emcc is found;
# ON needs emcc, OFF leaves the page out. QUIBMAKE_PAGE_FILE installs a
# page built elsewhere instead. The configure says whether the page is
# packaged.

set(QUIBMAKE_PAGE AUTO CACHE STRING
  "Build quibmake.html with Emscripten (a nested build) and package it: AUTO where emcc is found, ON, OFF")
set_property(CACHE QUIBMAKE_PAGE PROPERTY STRINGS AUTO ON OFF)
set(QUIBMAKE_PAGE_FILE "" CACHE FILEPATH
  "A quibmake.html built elsewhere, installed instead of building one")
set(QUIBMAKE_EMSCRIPTEN_NODE_PATH /usr/share/nodejs CACHE PATH
  "Where Emscripten's own JavaScript tools are found by Node.js (NODE_PATH)")

set(page_file "")
set(page_built_here OFF)
string(TOUPPER "${QUIBMAKE_PAGE}" page_choice)
if(EMSCRIPTEN)
  # This is the page's own build (cmake/page.cmake).
elseif(QUIBMAKE_PAGE_FILE)
  set(page_file ${QUIBMAKE_PAGE_FILE})
  message(STATUS "The page is packaged: ${QUIBMAKE_PAGE_FILE} (QUIBMAKE_PAGE_FILE)")
elseif(QUIBMAKE_PAGE)
  find_program(QUIBMAKE_EMCC emcc)
  if(QUIBMAKE_EMCC)
    set(page_dir ${PROJECT_BINARY_DIR}/web)
    set(page_file ${page_dir}/quibmake.html)
    set(page_built_here ON)
    quibmake_nested_build(quibmake_page_build web emscripten.cmake PACKAGES
      ARGS -DQUIBMAKE_PAGE=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${QUIBMAKE_EMSCRIPTEN_NODE_PATH}
                    ${CMAKE_COMMAND} --build <BINARY_DIR>
      BYPRODUCTS ${page_file} ${page_dir}/quibmake_tested.html)
    message(STATUS "The page is packaged: quibmake.html, built with ${QUIBMAKE_EMCC}")
  elseif(page_choice STREQUAL "AUTO")
    message(STATUS "The page is not packaged: emcc not found; apt-get install emscripten")
  else()
    message(FATAL_ERROR "QUIBMAKE_PAGE=${QUIBMAKE_PAGE} needs Emscripten's emcc, which is not "
                        "found: apt-get install emscripten, or configure with QUIBMAKE_PAGE=AUTO")
  endif()
else()
  message(STATUS "The page is not packaged: QUIBMAKE_PAGE is ${QUIBMAKE_PAGE}")
endif()

if(page_file)
  if(quibmake_platform_install_layout STREQUAL "flat")
    install(FILES ${page_file} DESTINATION ${quibmake_platform_install_folder})
  else()
    install(FILES ${page_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/quibmake)
  endif()
endif()

if(BUILD_TESTING AND QUIBMAKE_PAGE AND NOT EMSCRIPTEN)
  find_program(QUIBMAKE_NODE node)
  find_program(QUIBMAKE_CHROMIUM chromium)
  find_program(QUIBMAKE_NPM npm)
  set(page_missing "")
  if(NOT page_built_here)
    list(APPEND page_missing emscripten)
  endif()
  if(NOT QUIBMAKE_CHROMIUM)
    list(APPEND page_missing chromium)
  endif()
  if(NOT QUIBMAKE_NODE)
    list(APPEND page_missing nodejs)
  endif()
  if(NOT QUIBMAKE_NPM)
    list(APPEND page_missing npm)
  endif()
  # Chromium is started once, as the page's test starts it, with its
  # profile and caches in the build folder: for a user other than root,
  # where the system gives no user namespaces (a chroot, many containers),
  # it starts only with chromium-sandbox's helper.
  set(chromium_failure "")
  if(QUIBMAKE_CHROMIUM AND NOT page_missing)
    set(probe_home ${PROJECT_BINARY_DIR}/test-home)
    set(probe_options --headless --disable-gpu --no-first-run --disable-background-networking
      --disable-component-update --disable-sync
      --user-data-dir=${PROJECT_BINARY_DIR}/chromium-probe --dump-dom about:blank)
    execute_process(COMMAND id -u OUTPUT_VARIABLE probe_user OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(probe_user STREQUAL "0")
      list(APPEND probe_options --no-sandbox)
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env HOME=${probe_home} XDG_CONFIG_HOME=${probe_home}/.config
              XDG_CACHE_HOME=${probe_home}/.cache XDG_DATA_HOME=${probe_home}/.local/share
              ${QUIBMAKE_CHROMIUM} ${probe_options}
      RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_VARIABLE probe_errors TIMEOUT 60)
    file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/chromium-probe)
    if(NOT probe_result EQUAL 0)
      if(probe_errors MATCHES "No usable sandbox")
        set(chromium_failure
          "Chromium has no usable sandbox here; apt-get install chromium-sandbox")
      else()
        string(REGEX REPLACE "\n.*" "" first_error "${probe_errors}")
        message(STATUS "${QUIBMAKE_CHROMIUM} --headless: ${probe_result}: ${first_error}")
        set(chromium_failure "Chromium does not start here, as the configure's output says")
      endif()
    endif()
  endif()
  if(chromium_failure)
    quibmake_skipped_test("Web.page skipped: ${chromium_failure}")
  elseif(page_missing)
    list(JOIN page_missing ", " missing_names)
    list(JOIN page_missing " " page_missing)
    quibmake_skipped_test(
      "Web.page skipped: ${missing_names} not installed; apt-get install ${page_missing}")
  else()
    # puppeteer-core, Lighthouse and axe-core as the lock file pins them,
    # installed once where one is missing, so that the test command sets up
    # everything it needs; into the build folder, npm's cache too, so that
    # the tests leave the sources and the home folder as they were. Where
    # npm cannot install them (no network), the page test says so and is
    # skipped, and so are the audits where only they are missing.
    set(page_test_dir ${PROJECT_BINARY_DIR}/page-test)
    configure_file(${PROJECT_SOURCE_DIR}/tests/web/package.json ${page_test_dir}/package.json
      COPYONLY)
    configure_file(${PROJECT_SOURCE_DIR}/tests/web/package-lock.json
      ${page_test_dir}/package-lock.json COPYONLY)
    add_test(NAME Web.install_puppeteer
      COMMAND sh -c "missing=no; for package in puppeteer-core lighthouse axe-core; do test -d node_modules/$package || missing=yes; done; test $missing = no || '${QUIBMAKE_NPM}' ci --no-audit --no-fund --cache '${page_test_dir}/npm-cache' || echo 'npm ci failed: the page test is skipped where puppeteer-core is missing, the audits where Lighthouse or axe-core is'"
      WORKING_DIRECTORY ${page_test_dir})
    set_tests_properties(Web.install_puppeteer PROPERTIES FIXTURES_SETUP puppeteer)
    # One part for each test in page_test.js, the last one taking any that
    # follow, so that each ends within seconds and the test command shows
    # progress; each alone, so that the browser's keys and timings are not
    # those of a machine busy with valgrind and Wine. Under the POSIX
    # locale, which a fresh machine starts with, Chromium drops a file name
    # that is not ASCII, so the test gives it a UTF-8 locale of its own.
    set(page_test_js ${PROJECT_SOURCE_DIR}/tests/web/page_test.js)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_test_js})
    file(READ ${page_test_js} page_test_text)
    string(REGEX MATCHALL "\ntest\\(" page_tests "${page_test_text}")
    list(LENGTH page_tests page_test_count)
    if(page_test_count LESS 1)
      set(page_test_count 1)
    endif()
    foreach(number RANGE 1 ${page_test_count})
      if(number EQUAL page_test_count)
        set(part ${number}-)
      else()
        set(part ${number}-${number})
      endif()
      add_test(NAME Web.page.${part}
        COMMAND ${QUIBMAKE_NODE} ${page_test_js} ${page_dir}/quibmake_tested.html
                $<TARGET_FILE:quibmake> ${part})
      set_tests_properties(Web.page.${part} PROPERTIES
        SKIP_RETURN_CODE 77
        RUN_SERIAL ON
        TIMEOUT 600
        FIXTURES_REQUIRED puppeteer
        ENVIRONMENT "QUIBMAKE_CHROMIUM=${QUIBMAKE_CHROMIUM};NODE_PATH=${page_test_dir}/node_modules;LC_ALL=C.UTF-8")
    endforeach()
  endif()
endif()
