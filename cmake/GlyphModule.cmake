# glyph_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR
# (relative to the calling CMakeLists.txt; an interface library while DIR
# has none), with src/ on the include path and the project's warning flags.
# DEPS are linked publicly: a library's headers name what it links.
function(glyph_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    glyph_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# glyph_program_module(NAME DIR [DEPS ...]): a library of one program's own
# code, as glyph_module, with programs/ on the include path as well, so that
# its headers are named by program ("scr/dialog/...").
function(glyph_program_module name dir)
  glyph_module(${name} ${dir} ${ARGN})
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/programs)
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/programs)
  endif()
endfunction()

function(glyph_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
