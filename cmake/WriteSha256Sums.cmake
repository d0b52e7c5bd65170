# Run by CPack after it made the packages (CPACK_POST_BUILD_SCRIPTS), which
# are still in its staging folder then: writes SHA256SUMS in the folder CPack
# moves them to (CPACK_PACKAGE_DIRECTORY), one "HASH  NAME" line per package
# as sha256sum writes it, so that "sha256sum -c SHA256SUMS" checks them where
# they lie.
# Lines of other files still there are kept (the package of another
# version), and a package made again replaces its own line.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(sums ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS)
  set(lines "")
  if(EXISTS ${sums})
    file(STRINGS ${sums} lines)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" literal_name "${name}")
    list(FILTER lines EXCLUDE REGEX "^[0-9a-f]+  ${literal_name}$")
  endif()
  # A line whose file is gone would make the check fail.
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-f]+  " "" listed "${line}")
    if(NOT EXISTS ${CPACK_PACKAGE_DIRECTORY}/${listed})
      list(REMOVE_ITEM lines "${line}")
    endif()
  endforeach()
  file(SHA256 ${package} hash)
  list(APPEND lines "${hash}  ${name}")
  list(SORT lines)
  list(JOIN lines "\n" text)
  file(WRITE ${sums} "${text}\n")
  message(STATUS "SHA256SUMS: ${name} in ${sums}")
endforeach()
