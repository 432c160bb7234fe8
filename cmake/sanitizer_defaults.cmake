# The sanitizer build's programs carry the leak sanitizer's suppressions and
# options in themselves (sanitizer_defaults.cpp.in): the suppressions are
# the lines of lsan_suppressions.txt that are not comments. Included at the
# end of the top CMakeLists.txt, when every executable is defined.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt zel_lsan_lines REGEX "^[^#]")
# A changed list configures the build again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt)
set(ZEL_LSAN_SUPPRESSIONS "")
foreach(line IN LISTS zel_lsan_lines)
  string(APPEND ZEL_LSAN_SUPPRESSIONS "        \"${line}\\n\"\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp.in ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)

# Adds the file to every executable of a folder and the folders below it.
function(zel_add_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    zel_add_sanitizer_defaults(${folder})
  endforeach()
endfunction()
zel_add_sanitizer_defaults(${PROJECT_SOURCE_DIR})
