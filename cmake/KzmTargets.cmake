# Each subsystem folder under src/ is one core library (QtCore only) built from
# its top-level sources, and optionally one widgets library built from its ui/
# folder. The aggregate targets kzm_core and kzm_ui link them all, so an area
# can be built and tested on its own while the program links everything.

set(KZM_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# The test scripts (and so CI) turn this on: a new warning in the project's
# own code then fails the build. Off by default, so a newer compiler's new
# warning never stops someone building a release from the sources.
option(KZM_WERROR "Treat warnings in KZM's own targets as errors" OFF)
if(KZM_WERROR)
  list(APPEND KZM_WARNINGS -Werror)
endif()

# Each library is also linked whole into a program of its own that uses
# nothing: every symbol of every object must then come from the library itself
# or from what it links. Code that reaches into a layer its library does not
# link (the profile calling into launch) fails the build there, even where no
# test happens to pull that object in.
macro(kzm_link_check target)
  set(_kzm_check_main ${PROJECT_BINARY_DIR}/kzm_link_check_main.cpp)
  if(NOT EXISTS ${_kzm_check_main})
    file(WRITE ${_kzm_check_main} "int main() { return 0; }\n")
  endif()
  add_executable(${target}_link_check ${_kzm_check_main})
  target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endmacro()

# A folder without sources yet still gives a linkable library.
macro(kzm_placeholder_source var tag)
  if(NOT ${var})
    set(_kzm_empty ${CMAKE_CURRENT_BINARY_DIR}/kzm_${tag}_empty.cpp)
    if(NOT EXISTS ${_kzm_empty})
      file(WRITE ${_kzm_empty} "namespace kzm { void ${tag}_placeholder() {} }\n")
    endif()
    set(${var} ${_kzm_empty})
  endif()
endmacro()

function(kzm_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  kzm_placeholder_source(srcs core_${name})
  add_library(kzm_core_${name} STATIC ${srcs})
  target_include_directories(kzm_core_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(kzm_core_${name} PRIVATE ${KZM_WARNINGS})
  target_link_libraries(kzm_core_${name} PUBLIC Qt6::Core ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KZM_CORE_LIBS kzm_core_${name})
  kzm_link_check(kzm_core_${name})
endfunction()

function(kzm_ui_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  kzm_placeholder_source(srcs ui_${name})
  add_library(kzm_ui_${name} STATIC ${srcs})
  target_include_directories(kzm_ui_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(kzm_ui_${name} PRIVATE ${KZM_WARNINGS})
  target_link_libraries(kzm_ui_${name} PUBLIC Qt6::Widgets kzm_core_${name} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KZM_UI_LIBS kzm_ui_${name})
  kzm_link_check(kzm_ui_${name})
endfunction()

# One test executable per area: tests/<area>/*.cpp.
function(kzm_test area)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  target_compile_options(test_${area} PRIVATE ${KZM_WARNINGS})
  if(ARG_GUI)
    target_link_libraries(test_${area} PRIVATE kzm_test_gui_main ${ARG_DEPS})
  else()
    target_link_libraries(test_${area} PRIVATE kzm_test_main ${ARG_DEPS})
  endif()
  gtest_discover_tests(test_${area}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  # The suites that show windows, boxes and focus run once more on Windows'
  # own platform plugin, where a window manager decides what is in front:
  # under Wine on a display of their own (scripts/test-windows gives it).
  if(ARG_GUI AND WIN32 AND CMAKE_CROSSCOMPILING)
    gtest_discover_tests(test_${area}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_SUFFIX "@windows"
      TEST_LIST test_${area}_on_windows_platform
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=windows" LABELS windows_platform TIMEOUT 300)
  endif()
endfunction()
