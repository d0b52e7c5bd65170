# The Debian package glyphorama_VERSION_amd64.deb: glyphorama-art in
# /usr/bin and the hack where Debian's XScreenSaver and MATE look (the
# programs' own install rules), with the files Debian asks of a package.

# A non-native version: the project's version, then the package's revision.
set(GLYPH_DEBIAN_REVISION 1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GLYPH_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link, as dpkg-shlibdeps finds them; then what
# it cannot see: libwmf, which the programs open with dlopen when the first
# metafile is played (src/platform/linux/libwmf_library.cpp), with the
# Type 1 faces it plays every metafile with (libwmf only recommends them,
# and without them it plays none), and the face the art is measured and
# printed in where "Lucida Console" is missing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwmf-0.2-7, fonts-urw-base35, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)

# What apt show prints: the summary, then the long description, whose lines
# CPack indents by one blank (an indented line stays as it is written), so
# each line of description.txt has at most 79 characters. Its newline at the
# end is kept: CPack drops the empty last line, where it would strip the
# indent of a last line with text.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pictures as character art, in a terminal or as a screen saver")
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/description.txt ${PROJECT_SOURCE_DIR}/LICENSE)

# /usr/share/doc/glyphorama: the licence in Debian's copyright format, and
# the package's changelog, compressed as Debian ships it.
set(glyph_doc_dir ${CMAKE_BINARY_DIR}/debian-doc)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE glyph_copyright_line REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" GLYPH_COPYRIGHT_HOLDERS "${glyph_copyright_line}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE glyph_license)
string(REGEX REPLACE "^.*\n(Permission is hereby)" "\\1" glyph_license "${glyph_license}")
string(STRIP "${glyph_license}" glyph_license)
# Each line of a field's text starts with a blank; an empty line is " .".
string(REPLACE "\n\n" "\n.\n" glyph_license "${glyph_license}")
string(REPLACE "\n" "\n " GLYPH_LICENSE_TEXT "${glyph_license}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${glyph_doc_dir}/copyright @ONLY)
add_custom_command(
  OUTPUT ${glyph_doc_dir}/changelog.Debian.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${glyph_doc_dir}/changelog.Debian.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(debian_changelog ALL DEPENDS ${glyph_doc_dir}/changelog.Debian.gz)
install(FILES ${glyph_doc_dir}/copyright ${glyph_doc_dir}/changelog.Debian.gz
        DESTINATION share/doc/glyphorama)
# What lintian is told to accept, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME glyphorama)
