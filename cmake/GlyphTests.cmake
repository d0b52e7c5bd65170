# glyph_unit_tests(NAME DIR [DEPS ...] [SLOW_TESTS FILTER SLOW_TIMEOUT SECONDS]):
# one GoogleTest program of every .cpp in DIR. Natively CTest runs each test
# case, stopped after glyph_unit_test_timeout seconds; the cases FILTER (a
# GoogleTest filter) names get SLOW_TIMEOUT instead. For Windows the whole
# program runs under Wine through the test rig.
#
# A case here takes under two seconds on a 15-core machine, most of them
# under half a second; a loaded 2-core one or the sanitizer build takes
# several times that, so a minute marks a case that hangs, not a slow one.
set(glyph_unit_test_timeout 60)
function(glyph_unit_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SLOW_TESTS;SLOW_TIMEOUT" "")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gmock GTest::gtest_main)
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
    set(environment "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
    if(arg_SLOW_TESTS)
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${arg_SLOW_TESTS}"
          PROPERTIES ENVIRONMENT ${environment} TIMEOUT ${glyph_unit_test_timeout})
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${arg_SLOW_TESTS}"
          PROPERTIES ENVIRONMENT ${environment} TIMEOUT ${arg_SLOW_TIMEOUT})
    else()
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
          PROPERTIES ENVIRONMENT ${environment} TIMEOUT ${glyph_unit_test_timeout})
    endif()
  endif()
endfunction()
