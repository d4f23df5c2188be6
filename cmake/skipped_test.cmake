# A test that cannot run here is still listed, skipped, under a name that
# says why and what brings the missing part, and the configure step says
# the same: CTest shows a skipped test's own output only when asked to.
#   quibmake_skipped_test("Web.page skipped: npm not installed; apt-get install npm")
function(quibmake_skipped_test name)
  add_test(NAME "${name}" COMMAND ${CMAKE_COMMAND} -E echo skipped)
  set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION skipped)
  message(STATUS "${name}")
endfunction()
