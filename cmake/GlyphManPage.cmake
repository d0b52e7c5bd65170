# glyph_install_man_page(PAGE SECTION_FOLDER): installs the man page PAGE
# gzip-compressed into SECTION_FOLDER (as share/man/man1), as Debian ships
# man pages and man reads them. -n leaves the name and time out of the
# archive, so the same page always compresses to the same bytes.
function(glyph_install_man_page page folder)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing the man page ${name}")
  string(MAKE_C_IDENTIFIER "man_page_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${folder})
endfunction()
