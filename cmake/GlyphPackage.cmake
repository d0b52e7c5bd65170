# The release files, made by the package target (CPack) after a build: on
# Linux the Debian package of glyphorama-art and the X11 hack, on Windows a
# .zip of Glyphorama.scr with its README.txt and the licence. Each lands in
# the build folder beside a SHA256SUMS of it.
set(GLYPH_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

set(CPACK_PACKAGE_NAME glyphorama)
set(CPACK_PACKAGE_VENDOR "the Glyphorama developers")
set(CPACK_PACKAGE_CONTACT "Glyphorama developers <maintainers@glyphorama.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${GLYPHORAMA_HOME_PAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/WriteSha256Sums.cmake)

if(WIN32)
  include(${GLYPH_PACKAGING_DIR}/windows/windows_package.cmake)
else()
  include(${GLYPH_PACKAGING_DIR}/debian/debian_package.cmake)
endif()
include(CPack)
