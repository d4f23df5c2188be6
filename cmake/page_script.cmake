# Joins the page's script into its HTML: cmake -DPAGE=page.html
# -DSCRIPTS="a.js;b.js" -DOUT=shell.html -P page_script.cmake puts the
# scripts, in their order, in place of the line "// @page_script@".
file(READ ${PAGE} page)
set(script "")
foreach(part IN LISTS SCRIPTS)
  file(READ ${part} text)
  get_filename_component(name ${part} NAME)
  string(APPEND script "// ---- ${name}\n\n${text}\n")
endforeach()
string(FIND "${page}" "// @page_script@\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no line // @page_script@")
endif()
string(REPLACE "// @page_script@\n" "${script}" page "${page}")
file(WRITE ${OUT}.new "${page}")
file(RENAME ${OUT}.new ${OUT})
