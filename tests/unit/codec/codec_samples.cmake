# Pictures the codec tests compare with ImageMagick's decodes of them, made
# once per build tree: bitmaps of every kind it writes, and JPEGs stored
# with each EXIF orientation.
find_program(GLYPH_IMAGEMAGICK_CONVERT convert REQUIRED)

# codec_samples(NAME SCRIPT): runs SCRIPT into a folder of the build tree,
# made before codec_tests builds, which finds it as GLYPH_<NAME>_SAMPLES_DIR.
function(codec_samples name script)
  set(dir ${CMAKE_BINARY_DIR}/codec-samples/${name})
  set(path ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script})
  add_custom_command(
    OUTPUT ${dir}/made
    COMMAND sh ${path} ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/made
    DEPENDS ${path}
    COMMENT "Making the ${name} samples with ImageMagick"
    VERBATIM)
  add_custom_target(codec_${name}_samples DEPENDS ${dir}/made)
  codec_samples_for(codec_tests ${name})
endfunction()

# codec_samples_for(TARGET NAME): TARGET uses the NAME samples too.
function(codec_samples_for target name)
  add_dependencies(${target} codec_${name}_samples)
  string(TOUPPER ${name} upper)
  target_compile_definitions(${target} PRIVATE
      GLYPH_${upper}_SAMPLES_DIR="${CMAKE_BINARY_DIR}/codec-samples/${name}")
endfunction()

codec_samples(bitmap make_bitmap_samples.sh)
codec_samples(orientation make_orientation_samples.sh)
# The Windows loader's tests hold the system's decoder against the portable
# bitmap reader on the same bitmaps; their target is made further on.
if(WIN32)
  cmake_language(DEFER CALL codec_samples_for win32_tests bitmap)
endif()
