# Joins the page's script into its HTML: cmake -DPAGE=page.html
# -DSCRIPTS="a.js;b.js" -DOUT=shell.html -P page_script.cmake puts the
# scripts, in their order, in place of the line "// @page_script@".
#
# The page is downloaded whole before it converts anything: the scripts go
# in without their comment lines, their indentation and their empty lines.
# No script has a string or a template that spans lines, so that a line's
# leading blanks and a line that begins with // are never part of one.
file(READ ${PAGE} page)
set(script "")
foreach(part IN LISTS SCRIPTS)
  file(READ ${part} text)
  string(APPEND script "\n${text}")
endforeach()
string(REGEX REPLACE "\n[ ]+" "\n" script "${script}")
string(REGEX REPLACE "\n//[^\n]*" "" script "${script}")
string(REGEX REPLACE "\n\n+" "\n" script "${script}")
string(REGEX REPLACE "^\n" "" script "${script}")
string(FIND "${page}" "// @page_script@\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no line // @page_script@")
endif()
string(REPLACE "// @page_script@\n" "${script}" page "${page}")
file(WRITE ${OUT}.new "${page}")
file(RENAME ${OUT}.new ${OUT})
