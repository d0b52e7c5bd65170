# The load-ahead's tests once more, built with ThreadSanitizer together with
# the code they run, so that a data race between the saver's thread and the
# load-ahead worker fails the run (ctest runs it with the native tests).
file(GLOB glyph_tsan_base_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/base/*.cpp)
add_executable(saver_load_ahead_tsan
    ${CMAKE_CURRENT_LIST_DIR}/saver_load_ahead_test.cpp
    ${PROJECT_SOURCE_DIR}/src/saver/saver_load_ahead.cpp
    ${glyph_tsan_base_sources})
target_include_directories(saver_load_ahead_tsan PRIVATE
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(saver_load_ahead_tsan PRIVATE -fsanitize=thread -g -O1)
target_link_options(saver_load_ahead_tsan PRIVATE -fsanitize=thread)
target_link_libraries(saver_load_ahead_tsan PRIVATE GTest::gtest_main)
glyph_warnings(saver_load_ahead_tsan)
add_test(NAME saver_load_ahead_tsan COMMAND saver_load_ahead_tsan)
set_tests_properties(saver_load_ahead_tsan PROPERTIES LABELS sanitizer TIMEOUT 60
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
