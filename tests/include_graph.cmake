# Fails, naming each offending include, where a file of src/ includes a
# folder that is not below its own: the layers are the folders, and every
# arrow points down. Run as cmake -DSOURCE_DIR=... -P include_graph.cmake.

# From the bottom up; a folder may include only those before it.
set(layers os/platform text display io os questions pdb convert cards anki tools)
# On top, each free to include any layer and none of the others.
set(programs quibmake quibdump quibcards web)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cc ${SOURCE_DIR}/src/*.inc)
set(faults 0)
foreach(source IN LISTS sources)
  get_filename_component(folder ${source} DIRECTORY)
  list(FIND layers "${folder}" rank)
  list(FIND programs "${folder}" program)
  if(rank EQUAL -1 AND program EQUAL -1)
    message("src/${source}: its folder ${folder}/ is in no layer")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
    get_filename_component(to ${included} DIRECTORY)
    # The version (generated, no include of ours) and the tests' helpers.
    if(to STREQUAL "" AND included STREQUAL "version.h" OR to STREQUAL "support")
      continue()
    endif()
    if(to STREQUAL folder)
      continue()
    endif()
    list(FIND layers "${to}" to_rank)
    if(to_rank EQUAL -1 OR (NOT rank EQUAL -1 AND NOT to_rank LESS rank))
      message("src/${source}: #include \"${included}\" points up or across, "
              "from ${folder}/ to ${to}/")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes break the layers")
endif()
list(LENGTH sources count)
message("${count} files of src/: every include points down")
