# The page: the conversion and the database reader compiled to
# WebAssembly, and put with the page's HTML, CSS and JavaScript into one
# file, quibmake.html, that needs nothing beside it. Configured with
# Emscripten's toolchain, the project builds this and nothing else.

# The page's entry takes paths as bytes, as every system but Windows does.
if(WIN32)
  return()
endif()

# Built where the page or a test needs it, not in a plain build.
add_library(quibmake_web STATIC EXCLUDE_FROM_ALL
  src/web/page.cc
  src/web/page_console.cc
  src/web/page_files.cc
  src/web/page_opening.cc
  src/web/page_text.cc
  src/web/preview.cc
  src/web/question_report.cc
  src/web/deck_import.cc
)
target_link_libraries(quibmake_web PUBLIC quibmake_core)

if(EMSCRIPTEN)
  # The line searches take 16 bytes a step (byte_search.cc).
  set(page_template ${PROJECT_SOURCE_DIR}/src/web/page.html)
  set(page_calls
    _malloc _free
    _quibmake_convert_text _quibmake_convert_bytes
    _quibmake_texts _quibmake_texts_size _quibmake_ending _quibmake_question_count
    _quibmake_handheld _quibmake_offers_database
    _quibmake_database_name _quibmake_database _quibmake_database_size
    _quibmake_question_file _quibmake_question_file_size
    _quibmake_problems _quibmake_problem_count _quibmake_line_sizes _quibmake_line_count
    _quibmake_problem_characters _quibmake_offers_question_file _quibmake_names
    _quibmake_preview_records _quibmake_preview_text _quibmake_preview_text_size
    _quibmake_open _quibmake_opened_text _quibmake_opened_text_size
    _quibmake_opened_question_file _quibmake_opened_question_file_size
    _quibmake_opened_name _quibmake_opened_messages _quibmake_opened_messages_size
    _quibmake_looks_like_deck _quibmake_read_deck _quibmake_deck_quiz _quibmake_deck_quiz_size
    _quibmake_cards _quibmake_cards_size _quibmake_handheld_forms)
  list(JOIN page_calls "," page_calls)
  add_executable(quibmake_page src/web/exports.cc src/web/cards_exports.cc src/web/byte_search.cc)
  set_source_files_properties(src/web/byte_search.cc PROPERTIES COMPILE_OPTIONS -msimd128)
  target_link_libraries(quibmake_page PRIVATE quibmake_web)
  set_target_properties(quibmake_page PROPERTIES OUTPUT_NAME quibmake SUFFIX .html)
  # Emscripten's HTML minifier fails on this page at -O1 and above; the
  # page is small enough as it is.
  target_link_options(quibmake_page PRIVATE
    --shell-file ${page_template}
    -mbulk-memory
    -sSINGLE_FILE=1
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=${page_calls})
  set_property(TARGET quibmake_page APPEND PROPERTY LINK_DEPENDS ${page_template})
endif()
