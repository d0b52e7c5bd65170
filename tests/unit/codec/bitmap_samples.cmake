# Bitmaps of every kind ImageMagick writes, with its own decodes of them,
# made once per build tree for the bitmap reader tests.
find_program(GLYPH_IMAGEMAGICK_CONVERT convert REQUIRED)
set(bitmap_samples_dir ${CMAKE_BINARY_DIR}/bitmap-samples)
set(bitmap_samples_script ${CMAKE_CURRENT_LIST_DIR}/make_bitmap_samples.sh)
add_custom_command(
  OUTPUT ${bitmap_samples_dir}/made
  COMMAND sh ${bitmap_samples_script} ${bitmap_samples_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${bitmap_samples_dir}/made
  DEPENDS ${bitmap_samples_script}
  COMMENT "Making the bitmap samples with ImageMagick"
  VERBATIM)
add_custom_target(bitmap_samples DEPENDS ${bitmap_samples_dir}/made)
add_dependencies(codec_tests bitmap_samples)
target_compile_definitions(codec_tests PRIVATE GLYPH_BITMAP_SAMPLES_DIR="${bitmap_samples_dir}")
