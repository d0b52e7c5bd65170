# The saver's memory and slide time under Wine (Windows only): a 100-megapixel
# JPEG must run within a 200 MB peak working set, and the slide from a
# finished overlay to the next art of a 24-megapixel JPEG on a 1920 x 1080
# screen must take under 100 ms. Not a test: run the target run_saver_bench.
if(WIN32)
  add_executable(saver_bench saver_bench_win32.cpp)
  target_link_libraries(saver_bench PRIVATE scr_win32 psapi)
  glyph_warnings(saver_bench)

  # Noisy pictures, so the files are as large as photographs of their size.
  set(saver_huge ${CMAKE_CURRENT_BINARY_DIR}/saver-huge)
  set(saver_slide ${CMAKE_CURRENT_BINARY_DIR}/saver-slide)
  add_custom_command(
    OUTPUT ${saver_huge}/huge-12500x8000.jpg ${saver_slide}/a-6000x4000.jpg
           ${saver_slide}/b-6000x4000.jpg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${saver_huge} ${saver_slide}
    COMMAND convert -seed 3 -size 2500x1600 plasma:fractal -attenuate 0.6 +noise Gaussian
            -sample 12500x8000! -quality 90 ${saver_huge}/huge-12500x8000.jpg
    COMMAND convert -seed 5 -size 3000x2000 plasma:fractal -attenuate 0.6 +noise Gaussian
            -sample 6000x4000! -quality 90 ${saver_slide}/a-6000x4000.jpg
    COMMAND convert -seed 6 -size 3000x2000 plasma:fractal -attenuate 0.6 +noise Gaussian
            -sample 6000x4000! -quality 90 ${saver_slide}/b-6000x4000.jpg
    COMMENT "Making the saver bench's JPEGs"
    VERBATIM)
  add_custom_target(saver_bench_pictures DEPENDS ${saver_huge}/huge-12500x8000.jpg
                    ${saver_slide}/a-6000x4000.jpg ${saver_slide}/b-6000x4000.jpg)
  add_custom_target(run_saver_bench
    COMMAND ${CMAKE_COMMAND} -E env GLYPH_SCREEN=1920x1080x24
            ${PROJECT_SOURCE_DIR}/tests/rig/with-wine.sh $<TARGET_FILE:saver_bench>
            memory ${saver_huge}
    COMMAND ${CMAKE_COMMAND} -E env GLYPH_SCREEN=1920x1080x24
            ${PROJECT_SOURCE_DIR}/tests/rig/with-wine.sh $<TARGET_FILE:saver_bench>
            slide ${saver_slide} 10
    DEPENDS saver_bench saver_bench_pictures
    USES_TERMINAL VERBATIM)
endif()
