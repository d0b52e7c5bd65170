# The release file of the Windows saver: Glyphorama-VERSION-windows-x64.zip,
# a folder holding Glyphorama.scr (the whole program), README.txt (how to
# install it, where its settings live) and the licence, both texts with the
# line ends Windows' editors expect.
set(CPACK_GENERATOR ZIP)
set(GLYPH_WINDOWS_PACKAGE_NAME Glyphorama-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_FILE_NAME ${GLYPH_WINDOWS_PACKAGE_NAME})

install(TARGETS Glyphorama RUNTIME DESTINATION .)
set(glyph_release_texts ${CMAKE_BINARY_DIR}/release-texts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${glyph_release_texts}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE glyph_license)
file(CONFIGURE OUTPUT ${glyph_release_texts}/LICENSE.txt CONTENT "${glyph_license}"
     @ONLY NEWLINE_STYLE CRLF)
install(FILES ${glyph_release_texts}/README.txt ${glyph_release_texts}/LICENSE.txt DESTINATION .)
