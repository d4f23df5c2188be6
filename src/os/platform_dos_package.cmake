# The DOS zip, quibmake-VERSION-dos.zip: the program, a README for DOS
# users, the licence and the example, under 8.3 names at the zip's top,
# their lines ending in CR LF as DOS editors write them. CPack packs the
# folder that holds them as it stands, in place of what the build installs
# (an ELF program and a man page, which DOS has no use for).
configure_file(${PROJECT_SOURCE_DIR}/doc/dos/README.txt ${quibmake_dos_zip}/README.TXT
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${quibmake_dos_zip}/LICENSE.TXT
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/examples/capitals.txt ${quibmake_dos_zip}/CAPITALS.TXT
  @ONLY NEWLINE_STYLE CRLF)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME quibmake-${PROJECT_VERSION}-dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "${quibmake_dos_zip};.")
