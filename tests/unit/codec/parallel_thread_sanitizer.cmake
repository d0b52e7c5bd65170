# The parallel JPEG decoder's tests and the thread pool's once more, built
# with ThreadSanitizer together with the code they run, so that a data race
# between the decoding threads fails the run (ctest runs it with the native
# tests).
file(GLOB glyph_tsan_codec_base_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/base/*.cpp)
file(GLOB glyph_tsan_jpeg_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/codec/jpeg_*.cpp)
add_executable(jpeg_parallel_tsan
    ${CMAKE_CURRENT_LIST_DIR}/jpeg_parallel_decoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/baseline_jpeg_writer.cpp
    ${PROJECT_SOURCE_DIR}/tests/unit/base/parallel_for_test.cpp
    ${glyph_tsan_jpeg_sources}
    ${glyph_tsan_codec_base_sources})
target_include_directories(jpeg_parallel_tsan PRIVATE
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(jpeg_parallel_tsan PRIVATE
    GLYPH_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
target_compile_options(jpeg_parallel_tsan PRIVATE -fsanitize=thread -g -O1)
target_link_options(jpeg_parallel_tsan PRIVATE -fsanitize=thread)
target_link_libraries(jpeg_parallel_tsan PRIVATE GTest::gtest_main)
glyph_warnings(jpeg_parallel_tsan)
# The damaged pictures take minutes under the sanitizer; every other case runs.
add_test(NAME jpeg_parallel_tsan COMMAND jpeg_parallel_tsan
         --gtest_filter=-JpegParallelDecoder.DamagedDataEndsAsTheSequentialDecodeEnds)
# About 20 s here.
set_tests_properties(jpeg_parallel_tsan PROPERTIES LABELS sanitizer TIMEOUT 300
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
