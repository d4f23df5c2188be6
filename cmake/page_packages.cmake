# Puts the package reader at the end of the page: cmake -DPAGE=page.html
# -DSCRIPT=packages.js -DWASM=packages.wasm -DOUT=quibmake.html -P
# page_packages.cmake. From the line PACKAGE_READER_MARKER on, the page
# holds the reader's script and its WebAssembly, each compressed with gzip
# and written in base64, in <script> elements of a type that no browser
# runs: they take no time before the first paint, and the page's script
# decompresses them (DecompressionStream) only when a package is opened.
# What comes before the marker is the page as it would be without them,
# which the page's size and its audits measure.
set(PACKAGE_READER_MARKER "<!-- The package reader, compressed: started only when a package is opened. -->")
file(READ ${PAGE} page)
string(FIND "${page}" "</body>" at REVERSE)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no </body>")
endif()
string(SUBSTRING "${page}" 0 ${at} before)
string(SUBSTRING "${page}" ${at} -1 after)
string(FIND "${before}" "${PACKAGE_READER_MARKER}" marked)
if(NOT marked EQUAL -1)
  message(FATAL_ERROR "${PAGE} has the marker already")
endif()

set(parts "")
foreach(part script wasm)
  string(TOUPPER ${part} variable)
  # -n: the same bytes on every build, with no time or name in them.
  execute_process(COMMAND gzip -9 -n -c ${${variable}} OUTPUT_FILE ${OUT}.${part}.gz
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${${variable}}: ${failed}")
  endif()
  execute_process(COMMAND base64 -w 0 ${OUT}.${part}.gz OUTPUT_VARIABLE encoded
                  RESULT_VARIABLE failed)
  file(REMOVE ${OUT}.${part}.gz)
  if(failed)
    message(FATAL_ERROR "base64 ${OUT}.${part}.gz: ${failed}")
  endif()
  string(APPEND parts "<script type=\"application/gzip;base64\" id=\"package-reader-${part}\">${encoded}</script>\n")
endforeach()
file(WRITE ${OUT}.new "${before}${PACKAGE_READER_MARKER}\n${parts}${after}")
file(RENAME ${OUT}.new ${OUT})
