# Every test keeps its caches, profiles and settings in the build folder:
# Wine's menus and icons, Chromium's profile and crash reports, fontconfig's
# and dconf's caches, npm's cache. CTest reads the script written here before
# it reads any test, and every test inherits what it sets. Two tests, before
# the first test and after the last, see that the runner's home folder was
# left as it was; every test requires them (quibmake_tests_require_home).
set(test_home ${PROJECT_BINARY_DIR}/test-home)
file(WRITE ${PROJECT_BINARY_DIR}/test_environment.cmake "\
if(NOT DEFINED ENV{QUIBMAKE_RUNNERS_HOME})
  set(ENV{QUIBMAKE_RUNNERS_HOME} \"\$ENV{HOME}\")
endif()
# The runner's own npm settings (a proxy, a registry) still hold.
if(EXISTS \"\$ENV{QUIBMAKE_RUNNERS_HOME}/.npmrc\")
  set(ENV{npm_config_userconfig} \"\$ENV{QUIBMAKE_RUNNERS_HOME}/.npmrc\")
endif()
set(ENV{HOME} \"${test_home}\")
set(ENV{XDG_CONFIG_HOME} \"${test_home}/.config\")
set(ENV{XDG_CACHE_HOME} \"${test_home}/.cache\")
set(ENV{XDG_DATA_HOME} \"${test_home}/.local/share\")
set(ENV{XDG_STATE_HOME} \"${test_home}/.local/state\")
set(ENV{npm_config_cache} \"${test_home}/.npm\")
file(MAKE_DIRECTORY \"${test_home}\")
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${PROJECT_BINARY_DIR}/test_environment.cmake)

add_test(NAME Home.before
  COMMAND sh ${PROJECT_SOURCE_DIR}/tests/home_folder.sh before ${PROJECT_BINARY_DIR}/home-listing
          ${PROJECT_BINARY_DIR})
add_test(NAME Home.after
  COMMAND sh ${PROJECT_SOURCE_DIR}/tests/home_folder.sh after ${PROJECT_BINARY_DIR}/home-listing
          ${PROJECT_BINARY_DIR})
set_tests_properties(Home.before PROPERTIES FIXTURES_SETUP quibmake_home)
set_tests_properties(Home.after PROPERTIES FIXTURES_CLEANUP quibmake_home)

# Called once all tests are added: each one known when configuring requires
# the home folder's check; those that GoogleTest finds name it themselves
# (PROPERTIES FIXTURES_REQUIRED quibmake_home).
function(quibmake_tests_require_home)
  get_property(tests DIRECTORY PROPERTY TESTS)
  # A skipped test's name holds a semicolon, which cuts it into parts
  # that name no test here: it runs nothing, and needs no check.
  foreach(test IN LISTS tests)
    if(TEST "${test}" AND NOT test MATCHES "^Home\\.")
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED quibmake_home)
    endif()
  endforeach()
endfunction()
