# glyph_unit_tests(NAME DIR [DEPS ...]): one GoogleTest program of every .cpp
# in DIR. Natively CTest runs each test case; for Windows the whole program
# runs under Wine through the test rig.
function(glyph_unit_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
      GLYPH_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
      GLYPH_SCR_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/programs/scr/resources")
  glyph_warnings(${name})
  if(WIN32)
    # One Wine run per program: the rig's start-up is paid once, not per case.
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/rig/with-wine.sh)
    add_test(NAME win_${name} COMMAND ${name})
    # The rig's own limit comes first, so that it cleans up after itself.
    set_tests_properties(win_${name} PROPERTIES TIMEOUT 300 LABELS wine
                         ENVIRONMENT GLYPH_TIMEOUT=270)
  else()
    include(GoogleTest)
    # The font lookup cache of the programs and services under test goes to
    # the build's folder, not the caller's home.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
  endif()
endfunction()
